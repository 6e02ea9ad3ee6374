// AMath::Vector4: a four-component vector of doubles (homogeneous points).
#pragma once

#include <AMath/Vector3.h>

#include <cstddef>

namespace AMath
{

class Vector4
{
public:
    double x, y, z, w;

    static const Vector4 ZERO;

    // The default vector is zero so that nothing stored from an untouched vector varies.
    constexpr Vector4() : x(0.0), y(0.0), z(0.0), w(0.0) {}
    constexpr Vector4(double fx, double fy, double fz, double fw) : x(fx), y(fy), z(fz), w(fw) {}
    constexpr Vector4(const Vector3& v, double fw) : x(v.x), y(v.y), z(v.z), w(fw) {}

    double operator[](std::size_t i) const { return (&x)[i]; }
    double& operator[](std::size_t i) { return (&x)[i]; }

    bool operator==(const Vector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4& v) const { return !(*this == v); }

    Vector4 operator+(const Vector4& v) const { return Vector4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vector4 operator-(const Vector4& v) const { return Vector4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vector4 operator-() const { return Vector4(-x, -y, -z, -w); }
    Vector4 operator*(double s) const { return Vector4(x * s, y * s, z * s, w * s); }
    Vector4 operator/(double s) const { return Vector4(x / s, y / s, z / s, w / s); }

    double dotProduct(const Vector4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }

    // The first three components.
    Vector3 xyz() const { return Vector3(x, y, z); }
};

} // namespace AMath
