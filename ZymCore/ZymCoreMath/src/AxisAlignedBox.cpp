// AxisAlignedBox: extents, merging and transformation of boxes.
#include <AMath/AxisAlignedBox.h>
#include <AMath/Matrix4.h>

#include <limits>

namespace AMath
{

namespace
{

// Keeps an axis-aligned box as two corners plus an extent state: null, finite or infinite.
// setNull, setInfinite and setExtents write corners and state together, and the other operations
// mostly branch on the state first, because the corners describe a real region only when it is
// finite. Boxes grow through merge, are refitted by transform and are tested for overlap by
// intersects.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Vector3 kNegInfCorner(-kInf, -kInf, -kInf);
constexpr Vector3 kPosInfCorner(kInf, kInf, kInf);

} // namespace

const AxisAlignedBox AxisAlignedBox::BOX_NULL;
const AxisAlignedBox AxisAlignedBox::BOX_INFINITE(kNegInfCorner, kPosInfCorner, EXTENT_INFINITE);

AxisAlignedBox::AxisAlignedBox(Extent extent) : AxisAlignedBox()
{
    switch (extent)
    {
    case EXTENT_NULL:
        setNull();
        break;
    case EXTENT_FINITE:
        setExtents(Vector3::ZERO, Vector3::ZERO);
        break;
    case EXTENT_INFINITE:
        setInfinite();
        break;
    }
}

AxisAlignedBox::AxisAlignedBox(const Vector3& corner1, const Vector3& corner2) : AxisAlignedBox()
{
    setExtents(corner1, corner2);
}

bool AxisAlignedBox::operator==(const AxisAlignedBox& box) const
{
    if (mExtent != box.mExtent)
        return false;
    // Two null or two infinite boxes are equal whatever their corners hold.
    if (mExtent != EXTENT_FINITE)
        return true;
    return mMinimum == box.mMinimum && mMaximum == box.mMaximum;
}

void AxisAlignedBox::setNull()
{
    mMinimum = Vector3::ZERO;
    mMaximum = Vector3::ZERO;
    mExtent = EXTENT_NULL;
}

void AxisAlignedBox::setInfinite()
{
    mMinimum = kNegInfCorner;
    mMaximum = kPosInfCorner;
    mExtent = EXTENT_INFINITE;
}

void AxisAlignedBox::setExtents(const Vector3& corner1, const Vector3& corner2)
{
    // The corners may come in any order, as each component is sorted on its own: (3, 0, 5) and (1,
    // 2, 4) give minimum (1, 0, 4) and maximum (3, 2, 5).
    mMinimum = corner1;
    mMinimum.makeFloor(corner2);
    mMaximum = corner1;
    mMaximum.makeCeil(corner2);
    mExtent = EXTENT_FINITE;
}

Vector3 AxisAlignedBox::getCenter() const
{
    // For an infinite box the sum below would be -inf + inf, which is NaN.
    if (mExtent != EXTENT_FINITE)
        return Vector3::ZERO;
    return (mMinimum + mMaximum) * 0.5;
}

Vector3 AxisAlignedBox::getSize() const
{
    switch (mExtent)
    {
    case EXTENT_FINITE:
        return mMaximum - mMinimum;
    case EXTENT_INFINITE:
        return kPosInfCorner;
    default:
        return Vector3::ZERO;
    }
}

Vector3 AxisAlignedBox::getHalfSize() const
{
    return getSize() * 0.5;
}

std::array<Vector3, 8> AxisAlignedBox::getAllCorners() const
{
    const Vector3& lo = mMinimum;
    const Vector3& hi = mMaximum;
    return {Vector3(lo.x, lo.y, lo.z), Vector3(lo.x, hi.y, lo.z), Vector3(hi.x, hi.y, lo.z),
            Vector3(hi.x, lo.y, lo.z), Vector3(hi.x, hi.y, hi.z), Vector3(lo.x, hi.y, hi.z),
            Vector3(lo.x, lo.y, hi.z), Vector3(hi.x, lo.y, hi.z)};
}

void AxisAlignedBox::merge(const AxisAlignedBox& box)
{
    if (box.mExtent == EXTENT_NULL || mExtent == EXTENT_INFINITE)
        return;
    if (box.mExtent == EXTENT_INFINITE)
    {
        setInfinite();
        return;
    }
    if (mExtent == EXTENT_NULL)
    {
        // The corners are replaced, not widened: setNull leaves them at zero, so widening would
        // pull the origin into the box.
        setExtents(box.mMinimum, box.mMaximum);
        return;
    }
    mMinimum.makeFloor(box.mMinimum);
    mMaximum.makeCeil(box.mMaximum);
}

void AxisAlignedBox::merge(const Vector3& point)
{
    switch (mExtent)
    {
    case EXTENT_NULL:
        // The first point gives a finite box of zero size, which later points widen.
        setExtents(point, point);
        break;
    case EXTENT_FINITE:
        mMinimum.makeFloor(point);
        mMaximum.makeCeil(point);
        break;
    case EXTENT_INFINITE:
        break;
    }
}

void AxisAlignedBox::transform(const Matrix4& matrix)
{
    // Infinite corners times a zero matrix entry would give NaN.
    if (mExtent != EXTENT_FINITE)
        return;
    const std::array<Vector3, 8> corners = getAllCorners();
    // Both bounds start from a moved corner, since starting from zero would always include the
    // origin. The result encloses the moved box and can be larger than it: -1..1 in x and y turned
    // 45 degrees about Z becomes about -1.414..1.414, so repeated turns keep enlarging it.
    const Vector3 first = matrix * corners[0];
    Vector3 lo = first;
    Vector3 hi = first;
    for (std::size_t i = 1; i < corners.size(); ++i)
    {
        const Vector3 p = matrix * corners[i];
        lo.makeFloor(p);
        hi.makeCeil(p);
    }
    mMinimum = lo;
    mMaximum = hi;
}

bool AxisAlignedBox::intersects(const AxisAlignedBox& box) const
{
    if (mExtent == EXTENT_NULL || box.mExtent == EXTENT_NULL)
        return false;
    if (mExtent == EXTENT_INFINITE || box.mExtent == EXTENT_INFINITE)
        return true;
    // A gap on one axis is enough to separate the boxes. The comparisons are strict, so touching
    // counts: 0..1 and 1..2 intersect.
    for (int i = 0; i < 3; ++i)
        if (mMaximum[i] < box.mMinimum[i] || mMinimum[i] > box.mMaximum[i])
            return false;
    return true;
}

} // namespace AMath
