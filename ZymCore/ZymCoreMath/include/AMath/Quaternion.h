// AMath::Quaternion: a rotation held as a quaternion stored w, x, y, z.
#pragma once

#include <AMath/Radian.h>
#include <AMath/Vector3.h>

namespace AMath
{

class Quaternion
{
public:
    double w, x, y, z;

    static const Quaternion ZERO;     // all four components 0
    static const Quaternion IDENTITY; // w 1, x y z 0

    // The default is the identity rotation.
    constexpr Quaternion() : w(1.0), x(0.0), y(0.0), z(0.0) {}
    constexpr Quaternion(double fw, double fx, double fy, double fz) : w(fw), x(fx), y(fy), z(fz) {}
    // The rotation by angle about axis (right-handed).
    Quaternion(const Radian& angle, const Vector3& axis) { FromAngleAxis(angle, axis); }

    bool operator==(const Quaternion& q) const { return w == q.w && x == q.x && y == q.y && z == q.z; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }

    // The rotation by angle about axis; the axis need not be of unit length. A zero axis gives the identity.
    void FromAngleAxis(const Radian& angle, const Vector3& axis);
    // Angle in 0..2 PI and unit axis of the rotation. A rotation by nothing (or the all-zero quaternion)
    // gives the angle 0 about UNIT_X.
    void ToAngleAxis(Radian& angle, Vector3& axis) const;

    // Hamilton product: (p * q) rotates by q first, then by p.
    Quaternion operator*(const Quaternion& q) const;
    // The vector rotated by this quaternion, which is taken to be of unit length.
    Vector3 operator*(const Vector3& v) const;

    double length() const;
    // Scales the quaternion to unit length and returns the length it had; the zero quaternion stays zero.
    double normalise();
};

} // namespace AMath
