// AMath::Matrix3: a 3x3 matrix of doubles, m[row][column] in row order, acting on column vectors.
#pragma once

#include <AMath/Radian.h>
#include <AMath/Vector3.h>

#include <cstddef>

namespace AMath
{

class Matrix3
{
public:
    double m[3][3];

    static const Matrix3 ZERO;
    static const Matrix3 IDENTITY;

    // The default matrix is the identity.
    constexpr Matrix3() : m{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}
    constexpr Matrix3(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                      double m21, double m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {
    }

    double* operator[](std::size_t row) { return m[row]; }
    const double* operator[](std::size_t row) const { return m[row]; }

    bool operator==(const Matrix3& o) const;
    bool operator!=(const Matrix3& o) const { return !(*this == o); }

    Matrix3 operator*(const Matrix3& o) const;
    // Matrix times column vector.
    Vector3 operator*(const Vector3& v) const;

    // Becomes the right-handed rotation by angle about axis; the axis need not be of unit length.
    // A zero axis gives the identity.
    void FromAxisAngle(const Vector3& axis, const Radian& angle);

    // Becomes Rx(x) * Ry(y) * Rz(z): applied to a vector, the turn about Z comes first, then Y, then X.
    void FromEulerAnglesXYZ(const Radian& x, const Radian& y, const Radian& z);
    // The angles that FromEulerAnglesXYZ takes to build this rotation, y in -PI/2..PI/2. Returns false
    // at y = +-PI/2, where only the sum or difference of x and z is fixed; z is then given as 0.
    bool ToEulerAnglesXYZ(Radian& x, Radian& y, Radian& z) const;
};

} // namespace AMath
