// AMath::Ray: a half line from an origin along a direction, used for picking.
#pragma once

#include <AMath/Vector3.h>

#include <utility>

namespace AMath
{

class AxisAlignedBox;
class Plane;

class Ray
{
public:
    // The default ray starts at the origin and runs along UNIT_Z.
    constexpr Ray() : mOrigin(0.0, 0.0, 0.0), mDirection(0.0, 0.0, 1.0) {}
    constexpr Ray(const Vector3& origin, const Vector3& direction) : mOrigin(origin), mDirection(direction) {}

    const Vector3& getOrigin() const { return mOrigin; }
    void setOrigin(const Vector3& origin) { mOrigin = origin; }
    const Vector3& getDirection() const { return mDirection; }
    void setDirection(const Vector3& direction) { mDirection = direction; }

    // origin + direction * t.
    Vector3 getPoint(double t) const { return mOrigin + mDirection * t; }

    // Math::intersects with this ray: whether it is met, and the ray parameter of the meeting point.
    std::pair<bool, double> intersects(const Plane& plane) const;
    std::pair<bool, double> intersects(const AxisAlignedBox& box) const;

private:
    Vector3 mOrigin;
    Vector3 mDirection;
};

} // namespace AMath
