// AMath::Matrix4: a 4x4 matrix of doubles, m[row][column] in row order, translation in the fourth column.
#pragma once

#include <AMath/Matrix3.h>
#include <AMath/Vector3.h>
#include <AMath/Vector4.h>

#include <cstddef>

namespace AMath
{

// Matrices act on column vectors: (A * B) * v applies B first. The 16 values lie in memory in row
// order, m[0][0], m[0][1], ..., m[3][3].
class Matrix4
{
public:
    double m[4][4];

    static const Matrix4 ZERO;
    static const Matrix4 IDENTITY;

    // The default matrix is the identity.
    constexpr Matrix4()
        : m{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}
    {
    }
    constexpr Matrix4(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                      double m13, double m20, double m21, double m22, double m23, double m30, double m31,
                      double m32, double m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
    {
    }
    // The 3x3 matrix widened: its entries in the upper left, no translation, m[3][3] = 1.
    explicit Matrix4(const Matrix3& m3);

    double* operator[](std::size_t row) { return m[row]; }
    const double* operator[](std::size_t row) const { return m[row]; }

    bool operator==(const Matrix4& o) const;
    bool operator!=(const Matrix4& o) const { return !(*this == o); }

    // this * o.
    Matrix4 concatenate(const Matrix4& o) const;
    Matrix4 operator*(const Matrix4& o) const { return concatenate(o); }
    // Row times vector: component r of the result is the sum over c of m[r][c] * v[c].
    Vector4 operator*(const Vector4& v) const;
    // The point (v, 1) transformed and divided by the resulting w; when that w is 0 the undivided
    // coordinates are returned.
    Vector3 operator*(const Vector3& v) const;

    Matrix4 transpose() const;
    // The inverse; a singular matrix (determinant 0) has none and gives ZERO.
    Matrix4 inverse() const;
    double determinant() const;

    // The translation column.
    Vector3 getTrans() const { return Vector3(m[0][3], m[1][3], m[2][3]); }
    void setTrans(const Vector3& v)
    {
        m[0][3] = v.x;
        m[1][3] = v.y;
        m[2][3] = v.z;
    }
    // The translation matrix of v, and the scale matrix of v.
    static Matrix4 getTrans(const Vector3& v);
    static Matrix4 getTrans(double x, double y, double z) { return getTrans(Vector3(x, y, z)); }
    static Matrix4 getScale(const Vector3& v);
};

} // namespace AMath
