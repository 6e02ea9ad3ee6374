// A renderer plug-in for the tests: its dynamic object files the render service "RenderServiceGL".
#include "BareWindow.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>

#include <memory>

namespace
{

using namespace ZymCore;

// Supplies a render service whose windows are bare test windows and whose other factories give
// null. A static object registers the plug-in when the library is loaded; OnLoad then files the
// service with the manager, and OnUnload removes it under the same name.
class TestRenderService : public ARenderService
{
public:
    std::shared_ptr<ARenderWindow> CreateRenderWindow(AWindowHandle window) override
    {
        return std::make_shared<ZymTest::BareWindow>(window);
    }
    std::shared_ptr<ARenderDevice> CreateRenderDevice() override { return nullptr; }
    std::shared_ptr<AOcclusionQueryTest> CreateOcclusionQueryTest(const ACamera*, const AViewport*) override
    {
        return nullptr;
    }
};

class TestRendererPlugin : public ADynamicObject
{
public:
    bool OnLoad() override
    {
        auto service = std::make_shared<TestRenderService>();
        service->SetName(L"RenderServiceGL");
        // A refused add, such as for a name already taken, becomes the result of OnLoad.
        return ARenderServiceManager::Instance().AddObject(service);
    }
    void OnUnload() override { ARenderServiceManager::Instance().RemoveObject(L"RenderServiceGL"); }
};

struct Registrar
{
    Registrar()
    {
        auto plugin = std::make_shared<TestRendererPlugin>();
        plugin->SetId(L"ZymVizCoreTestRenderer");
        ADllManager::Instance().RegisterDynamicObject(plugin);
    }
};

// Its constructor runs during the library's static initialisation, so no exported function has to
// be called to register the plug-in.
const Registrar s_Registrar;

} // namespace
