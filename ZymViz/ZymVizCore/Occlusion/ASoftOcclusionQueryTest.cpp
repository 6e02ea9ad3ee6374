// The software occlusion test: the view frustum's side planes, box refinement and a visible centre.
#include <ZymVizCore/ASoftOcclusionQueryTest.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AFrustum.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>

namespace ZymCore
{

namespace
{

// Tests boxes and points against the view frustum, shrinks a box to its visible part and picks a
// visible point of it. The frustum's planes are taken once, on construction, so a test object
// describes the camera as it stood then and a moved camera needs a new one. Refine splits a box
// and calls itself on the pieces, with the shared depth counter as its limit.
const int MaxRefineDepth = 4;

} // namespace

ASoftOcclusionQueryTest::ASoftOcclusionQueryTest(const ACamera* camera, const AViewport* viewport)
    : AOcclusionQueryTest(camera, viewport), m_pFrustum(new AFrustum), m_Depth(0)
{
    if (AcAssert::Assert(camera && viewport, "Camera or viewport is NULL!", __FILE__, __LINE__))
        GrphUtil::ExtractPlanes(*m_pFrustum, *camera, *viewport);
}

// Copies the frustum itself rather than the pointer, so each object has its own planes.
ASoftOcclusionQueryTest::ASoftOcclusionQueryTest(const ASoftOcclusionQueryTest& other)
    : AOcclusionQueryTest(other), m_pFrustum(new AFrustum(*other.m_pFrustum)), m_Depth(other.m_Depth)
{
}

ASoftOcclusionQueryTest& ASoftOcclusionQueryTest::operator=(const ASoftOcclusionQueryTest& other)
{
    AOcclusionQueryTest::operator=(other);
    *m_pFrustum = *other.m_pFrustum;
    m_Depth = other.m_Depth;
    return *this;
}

ASoftOcclusionQueryTest::~ASoftOcclusionQueryTest() = default;

bool ASoftOcclusionQueryTest::Test(const AMath::AxisAlignedBox& box)
{
    return m_pFrustum->IsVisible(box);
}

// Replaces the box by the union of its visible octants. If none is visible the box is left as it
// was, not emptied.
void ASoftOcclusionQueryTest::Refine(AMath::AxisAlignedBox& box)
{
    // The outer call runs at depth 0 and splitting goes on through depth 4, so a box is split at
    // most five levels deep.
    if (box.isNull() || m_Depth > MaxRefineDepth)
        return;
    AMath::AxisAlignedBox octants[8];
    GrphUtil::SubBox8(box, octants);
    bool visible[8];
    bool any = false;
    for (int i = 0; i < 8; ++i)
    {
        visible[i] = Test(octants[i]);
        any = any || visible[i];
    }
    if (!any)
        return;
    // The octants were filled from the box beforehand, so it can now be emptied and rebuilt by
    // merging.
    box.setNull();
    for (int i = 0; i < 8; ++i)
    {
        if (!visible[i])
            continue;
        // Just the octants that pass this test are worth splitting further; the other visible ones
        // are merged whole.
        if (m_pFrustum->IsInterset(octants[i]))
        {
            ++m_Depth;
            Refine(octants[i]);
            --m_Depth;
        }
        box.merge(octants[i]);
    }
}

// Tries the centre, the corners, then some edge and face midpoints, and returns the first one
// visible.
AMath::Vector3 ASoftOcclusionQueryTest::GetBestCenter(const AMath::AxisAlignedBox& box)
{
    if (box.isNull())
        return AMath::Vector3::ZERO;
    const AMath::Vector3 centre = box.getCenter();
    if (m_pFrustum->IsVisible(centre))
        return centre;
    const AMath::Vector3& lo = box.getMinimum();
    const AMath::Vector3& hi = box.getMaximum();
    const AMath::Vector3 corners[8] = {
        {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z},
        {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
    };
    for (const AMath::Vector3& corner : corners)
        if (m_pFrustum->IsVisible(corner))
            return corner;
    AMath::Vector3 midpoint;
    // Corners 1, 3 and 6 each share an edge with corner 0, the minimum, and a face diagonal with
    // corner 4, the maximum. The midpoints are therefore three edge middles and three face
    // centres.
    for (int corner : {1, 3, 6})
    {
        midpoint = (corners[corner] + corners[0]) * 0.5;
        if (m_pFrustum->IsVisible(midpoint))
            return midpoint;
        midpoint = (corners[corner] + corners[4]) * 0.5;
        if (m_pFrustum->IsVisible(midpoint))
            return midpoint;
    }
    // With nothing visible this is the last point tried, the centre of the face at maximum z.
    return midpoint;
}

} // namespace ZymCore
