// AFrustum: the six planes of a view volume and the visibility tests against them.
#include <ZymVizData/AFrustum.h>

#include <AMath/Math.h>
#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

namespace
{

// Visibility looks at planes 0 to 3 alone; a box or point beyond plane 4 or 5 still counts as
// visible.
const int kSidePlanes = 4;

bool IsPlaneIndex(int index)
{
    return AcAssert::Assert(index >= 0 && index < 6, "Frustum plane index out of range!", __FILE__, __LINE__);
}

} // namespace

AFrustum::AFrustum() {}

AFrustum::AFrustum(const AFrustum& other) = default;

AFrustum& AFrustum::operator=(const AFrustum& other) = default;

void AFrustum::SetPlane(int index, const AMath::Plane& plane)
{
    if (IsPlaneIndex(index))
        m_Planes[index] = plane;
}

const AMath::Plane& AFrustum::GetPlane(int index) const
{
    // Gives a bad index something to refer to that outlives the call.
    static const AMath::Plane s_NoPlane;
    return IsPlaneIndex(index) ? m_Planes[index] : s_NoPlane;
}

bool AFrustum::IsVisible(const AMath::AxisAlignedBox& box) const
{
    // Null and infinite boxes are settled first, as neither has a finite centre and half size to
    // test.
    if (box.isNull())
        return false;
    if (box.isInfinite())
        return true;
    const AMath::Vector3 centre = box.getCenter();
    const AMath::Vector3 halfSize = box.getHalfSize();
    // One plane with the whole box on its negative side rules it out, so plane normals must point
    // into the volume. A box outside near a corner can still pass.
    for (int i = 0; i < kSidePlanes; ++i)
        if (m_Planes[i].getSide(centre, halfSize) == AMath::Plane::NEGATIVE_SIDE)
            return false;
    return true;
}

bool AFrustum::IsVisible(const AMath::Vector3& point) const
{
    // A point exactly on a plane counts as visible.
    for (int i = 0; i < kSidePlanes; ++i)
        if (m_Planes[i].getSide(point) == AMath::Plane::NEGATIVE_SIDE)
            return false;
    return true;
}

bool AFrustum::IsInterset(const AMath::AxisAlignedBox& box) const
{
    for (const AMath::Plane& plane : m_Planes)
        if (AMath::Math::intersects(plane, box))
            return true;
    return false;
}

} // namespace ZymCore
