// ASoftOcclusionQueryTest: answers occlusion tests in software with the view frustum's side planes.
#pragma once

#include <ZymVizCore/AOcclusionQueryTest.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

class AFrustum;

// The frustum is taken from the camera and viewport at construction and does not follow later camera
// changes. Only the four side planes decide visibility: the near and far planes play no part.
class ASoftOcclusionQueryTest : public AOcclusionQueryTest
{
public:
    ASoftOcclusionQueryTest(const ACamera* camera, const AViewport* viewport);
    // Copies own a frustum of their own.
    ASoftOcclusionQueryTest(const ASoftOcclusionQueryTest& other);
    ASoftOcclusionQueryTest& operator=(const ASoftOcclusionQueryTest& other);
    ~ASoftOcclusionQueryTest() override;

    bool Test(const AMath::AxisAlignedBox& box) override;
    // Shrinks the box to the merge of its visible octants, splitting octants that a frustum plane
    // cuts down to five levels deep. A box with no visible octant, or a null box, stays as it is.
    void Refine(AMath::AxisAlignedBox& box);
    // A point of the box inside the side planes: the centre, else the first visible corner, else the
    // first visible of six fixed edge and face midpoints, else the last of those. A null box gives
    // the origin.
    AMath::Vector3 GetBestCenter(const AMath::AxisAlignedBox& box);

    const AFrustum& GetFrustum() const { return *m_pFrustum; }

private:
    std::unique_ptr<AFrustum> m_pFrustum;
    int m_Depth;
};

} // namespace ZymCore
