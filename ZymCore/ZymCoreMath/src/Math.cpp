// Angle helpers and the plane, ray and box intersection tests.
#include <AMath/AxisAlignedBox.h>
#include <AMath/Math.h>
#include <AMath/Plane.h>
#include <AMath/Ray.h>

#include <cmath>
#include <limits>

namespace AMath
{

double Radian::valueDegrees() const
{
    return Math::AngleUnitsToDegrees(mRad);
}

Radian Math::ACos(double value)
{
    if (value >= 1.0)
        return Radian(0.0);
    if (value <= -1.0)
        return Radian(PI);
    return Radian(std::acos(value));
}

bool Math::intersects(const Plane& plane, const AxisAlignedBox& box)
{
    return plane.getSide(box) == Plane::BOTH_SIDE;
}

namespace
{

// A ray with an infinite or NaN coordinate meets nothing: its comparisons would all be false, and a
// slab test that compares nothing reports a hit at 0.
bool IsFiniteRay(const Ray& ray)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(ray.getOrigin()[i]) || !std::isfinite(ray.getDirection()[i]))
            return false;
    return true;
}

} // namespace

std::pair<bool, double> Math::intersects(const Ray& ray, const Plane& plane)
{
    if (!IsFiniteRay(ray))
        return {false, 0.0};
    const double denom = plane.normal.dotProduct(ray.getDirection());
    if (std::fabs(denom) < std::numeric_limits<double>::epsilon())
        return {false, 0.0};
    const double t = -plane.getDistance(ray.getOrigin()) / denom;
    return {t >= 0.0, t};
}

std::pair<bool, double> Math::intersects(const Ray& ray, const AxisAlignedBox& box)
{
    if (box.isNull() || !IsFiniteRay(ray))
        return {false, 0.0};
    if (box.isInfinite())
        return {true, 0.0};

    // Slab test: clip the parameter range [0, inf) against the three pairs of faces.
    const Vector3& origin = ray.getOrigin();
    const Vector3& dir = ray.getDirection();
    const Vector3& lo = box.getMinimum();
    const Vector3& hi = box.getMaximum();
    double tNear = 0.0;
    double tFar = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i)
    {
        if (dir[i] == 0.0)
        {
            if (origin[i] < lo[i] || origin[i] > hi[i])
                return {false, 0.0};
            continue;
        }
        double t1 = (lo[i] - origin[i]) / dir[i];
        double t2 = (hi[i] - origin[i]) / dir[i];
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tNear)
            tNear = t1;
        if (t2 < tFar)
            tFar = t2;
        if (tNear > tFar)
            return {false, 0.0};
    }
    return {true, tNear};
}

std::pair<bool, double> Ray::intersects(const Plane& plane) const
{
    return Math::intersects(*this, plane);
}

std::pair<bool, double> Ray::intersects(const AxisAlignedBox& box) const
{
    return Math::intersects(*this, box);
}

} // namespace AMath
