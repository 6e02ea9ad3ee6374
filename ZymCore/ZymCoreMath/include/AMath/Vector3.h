// AMath::Vector3: a three-component vector of doubles for points, directions and sizes.
#pragma once

#include <cstddef>

namespace AMath
{

class Vector3
{
public:
    double x, y, z;

    static const Vector3 ZERO;
    static const Vector3 UNIT_X;
    static const Vector3 UNIT_Y;
    static const Vector3 UNIT_Z;
    static const Vector3 NEGATIVE_UNIT_X;
    static const Vector3 NEGATIVE_UNIT_Y;
    static const Vector3 NEGATIVE_UNIT_Z;
    static const Vector3 UNIT_SCALE;

    // The default vector is zero so that nothing stored from an untouched vector varies.
    constexpr Vector3() : x(0.0), y(0.0), z(0.0) {}
    constexpr Vector3(double fx, double fy, double fz) : x(fx), y(fy), z(fz) {}

    double operator[](std::size_t i) const { return (&x)[i]; }
    double& operator[](std::size_t i) { return (&x)[i]; }

    bool operator==(const Vector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3& v) const { return !(*this == v); }

    Vector3 operator+(const Vector3& v) const { return Vector3(x + v.x, y + v.y, z + v.z); }
    Vector3 operator-(const Vector3& v) const { return Vector3(x - v.x, y - v.y, z - v.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(double s) const { return Vector3(x * s, y * s, z * s); }
    Vector3 operator/(double s) const { return Vector3(x / s, y / s, z / s); }
    // Component-wise product and quotient (scales and sizes).
    Vector3 operator*(const Vector3& v) const { return Vector3(x * v.x, y * v.y, z * v.z); }
    Vector3 operator/(const Vector3& v) const { return Vector3(x / v.x, y / v.y, z / v.z); }

    Vector3& operator+=(const Vector3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    double dotProduct(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Right-handed: UNIT_X crossProduct UNIT_Y is UNIT_Z.
    Vector3 crossProduct(const Vector3& v) const
    {
        return Vector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }

    double squaredLength() const { return x * x + y * y + z * z; }
    double length() const;
    double squaredDistance(const Vector3& v) const { return (*this - v).squaredLength(); }
    double distance(const Vector3& v) const { return (*this - v).length(); }

    // Scales the vector to unit length and returns the length it had; a zero vector stays zero.
    double normalise();
    Vector3 normalisedCopy() const
    {
        Vector3 v(*this);
        v.normalise();
        return v;
    }

    // Keep the smaller (makeFloor) or larger (makeCeil) value of each component.
    void makeFloor(const Vector3& v)
    {
        if (v.x < x)
            x = v.x;
        if (v.y < y)
            y = v.y;
        if (v.z < z)
            z = v.z;
    }
    void makeCeil(const Vector3& v)
    {
        if (v.x > x)
            x = v.x;
        if (v.y > y)
            y = v.y;
        if (v.z > z)
            z = v.z;
    }
};

inline Vector3 operator*(double s, const Vector3& v)
{
    return v * s;
}

} // namespace AMath
