// ARenderServiceGL: the OpenGL renderer's factory of render windows, devices and occlusion tests.
#pragma once

#include <ZymVizCore/ARenderService.h>

namespace ZymCore
{

// Filed as "RenderServiceGL" by the plug-in's dynamic object.
class ARenderServiceGL : public ARenderService
{
public:
    ARenderServiceGL() {}
    ~ARenderServiceGL() override;

    // A render window over the handle, not yet initialised.
    std::shared_ptr<ARenderWindow> CreateRenderWindow(AWindowHandle window) override;
    std::shared_ptr<ARenderDevice> CreateRenderDevice() override;
    std::shared_ptr<AOcclusionQueryTest> CreateOcclusionQueryTest(const ACamera* camera,
                                                                  const AViewport* viewport) override;
};

} // namespace ZymCore
