// AOcclusionQueryTestGL: the occlusion test answered by OpenGL samples-passed queries.
#pragma once

#include <ZymVizCore/AOcclusionQueryTest.h>

namespace ZymCore
{

class ACamera;
class ARenderWindow;
class AViewport;

// Draws each tested box's outline into the process's off-screen window, seen through the camera and
// viewport given at construction (both borrowed), and counts the samples that pass the depth test.
// Boxes are tested between Begin and End, within one frame of the off-screen window.
class AOcclusionQueryTestGL : public AOcclusionQueryTest
{
public:
    AOcclusionQueryTestGL(const ACamera* camera, const AViewport* viewport);
    AOcclusionQueryTestGL(const AOcclusionQueryTestGL& other) = default;
    AOcclusionQueryTestGL& operator=(const AOcclusionQueryTestGL& other) = default;
    ~AOcclusionQueryTestGL() override;

    // False, touching nothing, without query entry points or without the off-screen window.
    bool Begin() override;
    void End() override;
    // True when at least one sample of the box's outline passed; false outside Begin and End.
    bool Test(const AMath::AxisAlignedBox& box) override;

private:
    const ACamera* m_pCamera;
    const AViewport* m_pViewport;
    ARenderWindow* m_pTarget = nullptr;
};

} // namespace ZymCore
