// ADymObjectCoreGL: starting OpenGL and filing the render service when the plug-in loads.
#include <ZymVizCoreGL/ADymObjectCoreGL.h>

#include <ZymVizCoreGL/AOpenGLInstance.h>
#include <ZymVizCoreGL/ARenderServiceGL.h>

#include <ZymVizCore/ARenderServiceManager.h>

namespace ZymCore
{

namespace
{
// Creates the OpenGL render service when the plug-in loads and files it with the service manager
// under one fixed name; unloading removes it by that same name. Loading also starts the shared
// OpenGL instance, unless that already has a hidden window.
const wchar_t* const kServiceName = L"RenderServiceGL";
}

ADymObjectCoreGL::ADymObjectCoreGL()
{
    SetId(L"ZymVizCoreGL");
}

ADymObjectCoreGL::~ADymObjectCoreGL() {}

bool ADymObjectCoreGL::OnLoad()
{
    auto service = std::make_shared<ARenderServiceGL>();
    service->SetName(kServiceName);
    AOpenGLInstance& instance = AOpenGLInstance::Instance();
    if (!instance.GetHiddenWindow())
        instance.Initialize();
    return ARenderServiceManager::Instance().AddObject(service);
}

void ADymObjectCoreGL::OnUnload()
{
    ARenderServiceManager::Instance().RemoveObject(kServiceName);
}

} // namespace ZymCore
