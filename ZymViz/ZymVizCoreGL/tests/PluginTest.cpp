// Tests of the OpenGL renderer as the system reaches it: a plug-in loaded by id, its render service.
#include "GLTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizCore/AOcclusionQueryTest.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AViewport.h>

#include <X11/Xlib.h>

namespace
{

using namespace ZymCore;
using ZymTestGL::TestWindow;

const wchar_t* const kPluginId = L"ZymVizCoreGL";
const wchar_t* const kServiceName = L"RenderServiceGL";

// Registers the plug-in under its id, loads it, then looks its service up by name. The checks are
// EXPECT ones because the ASSERT macros of gtest return without a value and cannot stand in a
// function that has a result; a failed load therefore still goes on to the lookup.
std::shared_ptr<ARenderService> LoadedService()
{
    EXPECT_NE(ZymTest::RegisterTestPlugin(kPluginId, "ZymVizCoreGL"), nullptr);
    EXPECT_TRUE(ADllManager::Instance().LoadDll(kPluginId));
    return ARenderServiceManager::Instance().GetObject(kServiceName);
}

TEST(ZymVizCoreGLPlugin, LoadedByIdItFilesTheServiceThatDrawsIntoAnXWindow)
{
    ZYM_REQUIRE_DISPLAY();
    // Capturing begins before the load, so the two checks for an empty log also cover what is said
    // while the plug-in loads.
    ZymTest::LogCapture log;
    std::shared_ptr<ARenderService> service = LoadedService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetName(), kServiceName);
    EXPECT_TRUE(log.Messages().empty());

    TestWindow x11(80, 60);
    std::shared_ptr<ARenderWindow> window = service->CreateRenderWindow(x11.Handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSafeHwnd(), x11.Handle());
    EXPECT_EQ(window->GetDevice(), nullptr);
    ASSERT_TRUE(window->Initialize());
    ASSERT_NE(window->GetDevice(), nullptr);

    window->OnSize(80, 60);
    window->SetBkColor(AMath::ColourValue(0.0f, 0.0f, 1.0f, 1.0f));
    window->BeginRender();
    ZymTestGL::DrawFlatScene(*window, 80, 60);
    window->EndRender();
    // XSync flushes the drawing requests and waits until the X server has carried them out, so the
    // pixels read next belong to the finished frame. False keeps the queued events.
    XSync(static_cast<Display*>(x11.Handle()->m_pDisplay), False);
    EXPECT_EQ(window->GetPixel(10, 10), 0x0000FFu);
    EXPECT_EQ(window->GetPixel(70, 50), 0x00FF00u);
    EXPECT_EQ(window->GetPixel(60, 10), 0xFF0000u);

    ZymTest::TempFolder folder;
    window->SaveAsFile(folder.WFile("plugin.png"));
    EXPECT_TRUE(ZymTestGL::ImageMatchesGolden(folder.File("plugin.png"), "flat_scene.png"));
    window->Destroy();

    EXPECT_NE(service->CreateRenderDevice(), nullptr);
    ACamera camera;
    AViewport viewport(0.0, 0.0, 200.0, 200.0);
    std::shared_ptr<AOcclusionQueryTest> query = service->CreateOcclusionQueryTest(&camera, &viewport);
    ASSERT_NE(query, nullptr);
    ASSERT_TRUE(query->Begin());
    // The second box is the first one moved 2000 units along x, so position alone decides between
    // seen and not seen.
    EXPECT_TRUE(query->Test(AMath::AxisAlignedBox(AMath::Vector3(-5, -5, 50), AMath::Vector3(5, 5, 60))));
    EXPECT_FALSE(
        query->Test(AMath::AxisAlignedBox(AMath::Vector3(1995, -5, 50), AMath::Vector3(2005, 5, 60))));
    query->End();
    EXPECT_TRUE(log.Messages().empty());
}

TEST(ZymVizCoreGLPlugin, UnloadingRemovesTheServiceAndALoadFindingOneFiledKeepsIt)
{
    ZYM_REQUIRE_DISPLAY();
    ASSERT_NE(LoadedService(), nullptr);
    // The service returned above was a temporary, released at the end of its statement. The test
    // thus holds no pointer to an object whose code goes away with the library.
    ASSERT_TRUE(ADllManager::Instance().UnloadDll(kPluginId));
    EXPECT_EQ(ARenderServiceManager::Instance().GetObject(kServiceName), nullptr);

    // Another renderer took the name meanwhile: loading again files nothing and keeps it.
    class OtherService : public ARenderService
    {
    public:
        std::shared_ptr<ARenderWindow> CreateRenderWindow(AWindowHandle) override { return nullptr; }
        std::shared_ptr<ARenderDevice> CreateRenderDevice() override { return nullptr; }
        std::shared_ptr<AOcclusionQueryTest> CreateOcclusionQueryTest(const ACamera*,
                                                                      const AViewport*) override
        {
            return nullptr;
        }
    };
    auto other = std::make_shared<OtherService>();
    // The name is set before filing, since the lookup goes by name.
    other->SetName(kServiceName);
    ASSERT_TRUE(ARenderServiceManager::Instance().AddObject(other));
    EXPECT_EQ(LoadedService(), other);

    // Freeing the name and unloading the plug-in clears both, so the last load has to file a
    // service of its own instead of finding this one.
    ARenderServiceManager::Instance().RemoveObject(kServiceName);
    ASSERT_TRUE(ADllManager::Instance().UnloadDll(kPluginId));
    EXPECT_NE(LoadedService(), nullptr);
}

} // namespace
