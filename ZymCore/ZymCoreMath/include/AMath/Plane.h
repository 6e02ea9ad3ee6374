// AMath::Plane: the plane normal . p + d = 0, with the side the normal points to as its positive side.
#pragma once

#include <AMath/Vector3.h>

namespace AMath
{

class AxisAlignedBox;

class Plane
{
public:
    enum Side
    {
        NO_SIDE,
        POSITIVE_SIDE,
        NEGATIVE_SIDE,
        BOTH_SIDE
    };

    Vector3 normal;
    double d;

    // The default plane has a zero normal and d 0.
    constexpr Plane() : normal(), d(0.0) {}
    constexpr Plane(const Vector3& n, double constant) : normal(n), d(constant) {}
    // The plane with normal n through point: d = -n . point.
    Plane(const Vector3& n, const Vector3& point) : normal(n), d(-n.dotProduct(point)) {}

    bool operator==(const Plane& p) const { return normal == p.normal && d == p.d; }
    bool operator!=(const Plane& p) const { return !(*this == p); }

    // normal . p + d: the signed distance when the normal has unit length.
    double getDistance(const Vector3& p) const { return normal.dotProduct(p) + d; }

    // POSITIVE_SIDE or NEGATIVE_SIDE by the sign of getDistance; NO_SIDE for a point on the plane.
    Side getSide(const Vector3& point) const;
    // The side of the box with this centre and half size: BOTH_SIDE when it reaches both sides
    // (touching the plane counts).
    Side getSide(const Vector3& centre, const Vector3& halfSize) const;
    // As above for a box: NO_SIDE for a null box, BOTH_SIDE for an infinite one.
    Side getSide(const AxisAlignedBox& box) const;

    // Scales normal and d so that the normal has unit length; returns the normal's previous length.
    // A zero normal leaves the plane as it is.
    double normalise();
};

} // namespace AMath
