// Plane side tests and normalisation.
#include <AMath/AxisAlignedBox.h>
#include <AMath/Plane.h>

#include <cmath>

namespace AMath
{

// Classifies points and boxes by the sign of their distance from the plane. A box is reduced to
// its centre and half size, and counts as on one side only when the centre lies farther away than
// the box reaches along the normal. Distance and reach both scale with the normal, so it need not
// have unit length.
Plane::Side Plane::getSide(const Vector3& point) const
{
    const double dist = getDistance(point);
    if (dist < 0.0)
        return NEGATIVE_SIDE;
    if (dist > 0.0)
        return POSITIVE_SIDE;
    return NO_SIDE;
}

Plane::Side Plane::getSide(const Vector3& centre, const Vector3& halfSize) const
{
    // The box reaches at most this far from its centre along the normal.
    const double reach = std::fabs(normal.x * halfSize.x) + std::fabs(normal.y * halfSize.y) +
                         std::fabs(normal.z * halfSize.z);
    const double dist = getDistance(centre);
    if (dist < -reach)
        return NEGATIVE_SIDE;
    if (dist > reach)
        return POSITIVE_SIDE;
    return BOTH_SIDE;
}

Plane::Side Plane::getSide(const AxisAlignedBox& box) const
{
    // Both special kinds must leave before the centre and half size are used, since these describe
    // a real volume only for a finite box.
    if (box.isNull())
        return NO_SIDE;
    if (box.isInfinite())
        return BOTH_SIDE;
    return getSide(box.getCenter(), box.getHalfSize());
}

double Plane::normalise()
{
    const double len = normal.length();
    if (len > 0.0)
    {
        // The constant is divided along with the normal, so the plane keeps the same points. A
        // zero normal leaves both unchanged and returns 0.
        normal /= len;
        d /= len;
    }
    return len;
}

} // namespace AMath
