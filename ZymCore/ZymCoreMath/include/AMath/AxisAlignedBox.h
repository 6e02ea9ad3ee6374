// AMath::AxisAlignedBox: a box with faces parallel to the axes, which may also be null (empty) or infinite.
#pragma once

#include <AMath/Vector3.h>

#include <array>

namespace AMath
{

class Matrix4;

// The corners of a null box are zero and those of an infinite box are -infinity and +infinity, so
// that what is read or stored from such a box never depends on its history.
class AxisAlignedBox
{
public:
    enum Extent
    {
        EXTENT_NULL,
        EXTENT_FINITE,
        EXTENT_INFINITE
    };

    static const AxisAlignedBox BOX_NULL;
    static const AxisAlignedBox BOX_INFINITE;

    // The default box is null.
    constexpr AxisAlignedBox() : mMinimum(), mMaximum(), mExtent(EXTENT_NULL) {}
    // A null, infinite or (from the zero point to itself) finite box.
    explicit AxisAlignedBox(Extent extent);
    // The finite box with these two opposite corners, in any order.
    AxisAlignedBox(const Vector3& corner1, const Vector3& corner2);

    bool operator==(const AxisAlignedBox& box) const;
    bool operator!=(const AxisAlignedBox& box) const { return !(*this == box); }

    Extent getExtent() const { return mExtent; }
    bool isNull() const { return mExtent == EXTENT_NULL; }
    bool isFinite() const { return mExtent == EXTENT_FINITE; }
    bool isInfinite() const { return mExtent == EXTENT_INFINITE; }
    void setNull();
    void setInfinite();

    const Vector3& getMinimum() const { return mMinimum; }
    const Vector3& getMaximum() const { return mMaximum; }
    // Makes the box finite with these two opposite corners, in any order.
    void setExtents(const Vector3& corner1, const Vector3& corner2);

    // Centre, size (maximum minus minimum) and half size. A null box gives zero vectors; an infinite box
    // a zero centre and infinite sizes.
    Vector3 getCenter() const;
    Vector3 getSize() const;
    Vector3 getHalfSize() const;

    // The eight corners: 0 (min x, min y, min z), 1 (min x, max y, min z), 2 (max x, max y, min z),
    // 3 (max x, min y, min z), 4 (max x, max y, max z), 5 (min x, max y, max z), 6 (min x, min y, max z),
    // 7 (max x, min y, max z).
    std::array<Vector3, 8> getAllCorners() const;

    // Grows to enclose the other box: a null box adds nothing, an infinite box makes this one infinite,
    // and a null box takes the other's extent.
    void merge(const AxisAlignedBox& box);
    // Grows to enclose the point; a null box becomes the box of that point alone.
    void merge(const Vector3& point);

    // Becomes the axis-aligned box around the eight corners transformed by the matrix (Matrix4 * Vector3).
    // Null and infinite boxes stay as they are.
    void transform(const Matrix4& matrix);

    // Whether the two boxes share a point (touching counts); null boxes share none.
    bool intersects(const AxisAlignedBox& box) const;

private:
    constexpr AxisAlignedBox(const Vector3& minimum, const Vector3& maximum, Extent extent)
        : mMinimum(minimum), mMaximum(maximum), mExtent(extent)
    {
    }

    Vector3 mMinimum;
    Vector3 mMaximum;
    Extent mExtent;
};

} // namespace AMath
