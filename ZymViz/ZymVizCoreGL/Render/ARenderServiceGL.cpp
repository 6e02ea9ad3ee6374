// ARenderServiceGL: the factories of the OpenGL renderer.
#include <ZymVizCoreGL/ARenderServiceGL.h>

#include <ZymVizCoreGL/AOcclusionQueryTestGL.h>
#include <ZymVizCoreGL/ARenderDeviceGL.h>
#include <ZymVizCoreGL/ARenderWindowGL.h>

namespace ZymCore
{

// Hands out the OpenGL versions of the window, the device and the occlusion test behind their base
// types. Each call makes a new object that the returned shared pointer owns; nothing is cached
// here, and the arguments go straight to the constructors.
ARenderServiceGL::~ARenderServiceGL() {}

std::shared_ptr<ARenderWindow> ARenderServiceGL::CreateRenderWindow(AWindowHandle window)
{
    return std::make_shared<ARenderWindowGL>(window);
}

std::shared_ptr<ARenderDevice> ARenderServiceGL::CreateRenderDevice()
{
    return std::make_shared<ARenderDeviceGL>();
}

std::shared_ptr<AOcclusionQueryTest> ARenderServiceGL::CreateOcclusionQueryTest(const ACamera* camera,
                                                                                const AViewport* viewport)
{
    return std::make_shared<AOcclusionQueryTestGL>(camera, viewport);
}

} // namespace ZymCore
