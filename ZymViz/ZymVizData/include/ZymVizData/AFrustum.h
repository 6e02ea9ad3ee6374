// AFrustum: the six planes of a view volume, used to cull and to refine picks.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/Plane.h>
#include <AMath/Vector3.h>

#include <array>

namespace ZymCore
{

// The planes are kept in the order left, right, top, bottom, near, far, with their normals pointing
// into the frustum.
class AFrustum
{
public:
    typedef std::array<AMath::Plane, 6> PlaneArray;

    AFrustum();
    AFrustum(const AFrustum& other);
    AFrustum& operator=(const AFrustum& other);

    // Indexes run from 0 to 5; another index is reported, SetPlane then changes nothing and GetPlane
    // answers a default plane.
    void SetPlane(int index, const AMath::Plane& plane);
    const AMath::Plane& GetPlane(int index) const;
    PlaneArray& GetPlanes() { return m_Planes; }
    const PlaneArray& SetPlanes() const { return m_Planes; }

    // Only the four side planes are tested: what lies before the near or beyond the far plane still
    // counts as visible. A null box is never visible, an infinite one always.
    bool IsVisible(const AMath::AxisAlignedBox& box) const;
    bool IsVisible(const AMath::Vector3& point) const;
    // Whether the box reaches both sides of at least one of the six planes.
    bool IsInterset(const AMath::AxisAlignedBox& box) const;

private:
    PlaneArray m_Planes;
};

} // namespace ZymCore
