// Vector3: a point or vector of three doubles with its arithmetic.
#pragma once

namespace Zymora
{
namespace API
{

// No operation tests its operands: a division by 0 gives infinities or NaNs.
struct Vector3
{
    double x, y, z;

    Vector3() : x(0.0), y(0.0), z(0.0) {}
    Vector3(double fx, double fy, double fz) : x(fx), y(fy), z(fz) {}
    Vector3(const Vector3& other) = default;
    Vector3& operator=(const Vector3& other);

    Vector3 operator-(const Vector3& v) const;
    Vector3 operator+(const Vector3& v) const;
    // Component by component, neither a dot nor a cross product.
    Vector3 operator*(const Vector3& v) const;
    Vector3 operator*(double s) const;
    Vector3 operator/(double s) const;

    double length() const;
    double distance(const Vector3& v) const;
    double dotProduct(const Vector3& v) const;
    // Scales to unit length when the length exceeds 1e-8, else leaves the vector as it is; gives the
    // length before the change.
    double normalize();
    Vector3 crossProduct(const Vector3& v) const;
    // The angle in radians, in [0, pi]; with a zero vector pi/2.
    double angleBetween(const Vector3& v) const;
};

} // namespace API
} // namespace Zymora
