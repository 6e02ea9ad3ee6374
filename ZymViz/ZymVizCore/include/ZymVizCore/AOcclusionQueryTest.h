// AOcclusionQueryTest: the interface that answers whether boxes can be seen from a camera.
#pragma once

#include <AMath/AxisAlignedBox.h>

namespace ZymCore
{

class ACamera;
class AViewport;

// Keeps neither the camera nor the viewport: implementations take what they need at construction.
// Boxes are tested between Begin and End.
class AOcclusionQueryTest
{
public:
    AOcclusionQueryTest(const ACamera* camera, const AViewport* viewport);
    AOcclusionQueryTest(const AOcclusionQueryTest& other) = default;
    AOcclusionQueryTest& operator=(const AOcclusionQueryTest& other) = default;
    // Virtual so that a test handed out by a render service can be deleted through this interface.
    virtual ~AOcclusionQueryTest();

    virtual bool Begin();
    virtual void End();
    virtual bool Test(const AMath::AxisAlignedBox& box) = 0;
};

} // namespace ZymCore
