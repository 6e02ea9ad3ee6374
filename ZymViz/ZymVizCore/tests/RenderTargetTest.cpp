// Render targets, contexts and the render service registry.
#include "BareWindow.h"
#include "VizCoreTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymVizCore/AContextBase.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>

#include <gtest/gtest.h>

using namespace ZymCore;
using ZymTest::BareWindow;
using ZymTest::RecordingWindow;

namespace
{

// Makes the protected matrix operations of the base reachable.
class ProbeContext : public AContextBase
{
public:
    using AContextBase::AContextBase;
    using AContextBase::LoadMatrix;
    using AContextBase::MultiMatrix;
    using AContextBase::PopMatrix;
    using AContextBase::PushMatrix;
};

// The smallest service that the registry can file. The name is set at construction because the
// manager looks services up by it; each factory gives null, so a test with this stub can check
// only filing and lookup, not what a service creates.
class StubService : public ARenderService
{
public:
    explicit StubService(const std::wstring& name) { SetName(name); }
    std::shared_ptr<ARenderWindow> CreateRenderWindow(AWindowHandle) override { return nullptr; }
    std::shared_ptr<ARenderDevice> CreateRenderDevice() override { return nullptr; }
    std::shared_ptr<AOcclusionQueryTest> CreateOcclusionQueryTest(const ACamera*, const AViewport*) override
    {
        return nullptr;
    }
};

} // namespace

TEST(RenderTarget, StartsWithTheDefaultsAndCopiesShareViewportAndDevice)
{
    RecordingWindow window;
    ARenderWindow& target = window;
    // A bare window is asked here, not the recording one. FormatColour turns the colour into text,
    // so a failed check prints readable components.
    EXPECT_EQ(ZymTest::FormatColour(BareWindow().GetBkColor()), "(0, 0, 0, 0)");
    EXPECT_EQ(target.GetRenderState().m_DisplayStyle, 21);
    EXPECT_EQ(target.GetRenderState().m_SelectFilter, 15);
    EXPECT_EQ(target.GetRenderState().m_SelectMethod, 0);
    EXPECT_TRUE(target.GetRenderState().m_WorkplaneOn);
    ASSERT_NE(target.GetViewport(), nullptr);
    EXPECT_EQ(target.GetViewport()->GetX(), 0.0);
    EXPECT_EQ(target.GetViewport()->GetY(), 0.0);
    EXPECT_EQ(target.GetViewport()->GetWidth(), 100.0);
    EXPECT_EQ(target.GetViewport()->GetHeight(), 100.0);
    // Only the recording window hands itself a device in its constructor; a bare window starts
    // without one, so code that takes a device from a window must allow for null.
    EXPECT_EQ(BareWindow().GetDevice(), nullptr);

    // A copy points to the same viewport and device objects but has a render state of its own:
    // writing 1 into the copy's filter leaves the 15 of the original.
    RecordingWindow copy(window);
    EXPECT_EQ(copy.GetViewport(), window.GetViewport());
    EXPECT_EQ(copy.GetDevice(), window.GetDevice());
    copy.GetRenderState().m_SelectFilter = 1;
    EXPECT_EQ(window.GetRenderState().m_SelectFilter, 15);
}

TEST(RenderTarget, OnSizeResetsTheViewportAndRecomputesItsProjection)
{
    RecordingWindow window;
    // The reference is taken before the resize, so the checks below hold only if OnSize changes
    // the existing viewport in place. Whoever shares that viewport sees the new size too.
    AViewport& viewport = *window.GetViewport();
    window.OnSize(640, 480);
    EXPECT_EQ(viewport.GetWidth(), 640.0);
    EXPECT_EQ(viewport.GetHeight(), 480.0);
    // A second viewport of the same rectangle computes the reference matrix, so the test proves
    // that OnSize recomputed the projection without spelling out its elements.
    AViewport expected(0.0, 0.0, 640.0, 480.0);
    EXPECT_EQ(ZymTest::FormatMatrix(viewport.ProjectionMatrix()),
              ZymTest::FormatMatrix(expected.UpdateProjectionMatrix()));

    // An empty window must be accepted as well: the sizes become 0 and the projection equals that
    // of a viewport built empty.
    window.OnSize(0, 0);
    EXPECT_EQ(viewport.GetWidth(), 0.0);
    EXPECT_EQ(viewport.GetHeight(), 0.0);
    AViewport empty(0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(ZymTest::FormatMatrix(viewport.ProjectionMatrix()),
              ZymTest::FormatMatrix(empty.UpdateProjectionMatrix()));
    EXPECT_FALSE(BareWindow().WaitForMouseMessage());
}

TEST(RenderWindow, KeepsTheBorrowedPlatformRecord)
{
    // Declared before the window so that it outlives it; the window hands back this very address
    // and does not copy the record.
    AWindowRecord record;
    record.m_Window = 0x2a;
    BareWindow window(&record);
    EXPECT_EQ(window.GetSafeHwnd(), &record);
    EXPECT_EQ(window.GetSafeHwnd()->m_Window, 0x2aul);
}

TEST(ContextBase, TakesThePickFilterOnceAndKeepsItsOwnWorldMatrix)
{
    RecordingWindow window;
    // The filter is 2 when the context is built and 4 afterwards. The context must still report 2,
    // so a later change in the window does not reach its pick filter.
    window.GetRenderState().m_SelectFilter = 2;
    window.GetViewport()->SetZoom(3.0f);
    ProbeContext context(&window, nullptr);
    window.GetRenderState().m_SelectFilter = 4;
    EXPECT_EQ(context.GetRenderPass(), 1u);
    EXPECT_EQ(context.GetRenderFilter(), 15u);
    EXPECT_EQ(context.GetPickFilter(), 2u);
    EXPECT_EQ(context.GetDisplayStyle(), 21u);
    EXPECT_EQ(context.GetViewport(), window.GetViewport());
    // Zoom 3 is expected to give a scale of 0.3 on each axis. Comparing text rounded to six
    // significant digits keeps float noise out of the check.
    EXPECT_EQ(ZymTest::FormatMatrix(context.GetViewScale()),
              ZymTest::FormatMatrix(AMath::Matrix4::getScale(AMath::Vector3(0.3, 0.3, 0.3))));

    const AMath::Matrix4 move = AMath::Matrix4::getTrans(AMath::Vector3(1, 2, 3));
    const AMath::Matrix4 scale = AMath::Matrix4::getScale(AMath::Vector3(2, 2, 2));
    // The caller owns the storage for a saved matrix: PushMatrix writes the current one into it
    // and PopMatrix takes it back, so every push needs its own variable until the matching pop.
    AMath::Matrix4 saved;
    context.LoadMatrix(move);
    context.PushMatrix(saved);
    context.MultiMatrix(scale);
    // The new factor goes on the right: move * scale, not scale * move. Swapping them would also
    // scale the translation, from (1, 2, 3) to (2, 4, 6).
    EXPECT_EQ(ZymTest::FormatMatrix(context.WorldMatrix()), ZymTest::FormatMatrix(move * scale));
    // Copied while move * scale is in force. The pop that follows returns the original to move,
    // and the copy keeps the product.
    ProbeContext copy(context);
    context.PopMatrix(saved);
    EXPECT_EQ(ZymTest::FormatMatrix(context.WorldMatrix()), ZymTest::FormatMatrix(move));
    EXPECT_EQ(ZymTest::FormatMatrix(copy.WorldMatrix()), ZymTest::FormatMatrix(move * scale));
    EXPECT_EQ(window.Recorder().Log, "") << "the base context never drives the device";
}

TEST(RenderServiceManager, FilesOneServiceANameAndForgetsRemovedOnes)
{
    // The manager is one instance for the whole process, so the test has to remove what it files
    // or the name would stay taken for later tests.
    ARenderServiceManager& manager = ARenderServiceManager::Instance();
    auto first = std::make_shared<StubService>(L"Stub");
    auto second = std::make_shared<StubService>(L"Stub");
    ASSERT_TRUE(manager.AddObject(first));
    // A name already taken is refused and the first service stays; the lookup below tells the two
    // apart by pointer, as their names are equal.
    EXPECT_FALSE(manager.AddObject(second));
    EXPECT_EQ(manager.GetObject(L"Stub"), first);
    EXPECT_FALSE(manager.GetObject(L"stub"));
    // Read after the successful add, so it includes the stub; removing an unknown name must leave
    // it unchanged.
    const int count = manager.size();
    manager.RemoveObject(L"Missing");
    EXPECT_EQ(manager.size(), count);
    manager.RemoveObject(L"Stub");
    EXPECT_FALSE(manager.GetObject(L"Stub"));
}

TEST(RenderServiceManager, FindsTheServiceARendererPluginFiled)
{
    ADllManager& plugins = ADllManager::Instance();
    // The first string is the library file, the second the id by which it is loaded and unloaded.
    // The plug-in sets the same id on its dynamic object.
    ASSERT_TRUE(plugins.RegisterDll(
        std::make_shared<ADllObject>(L"ZymVizCoreTestRenderer.dll", L"ZymVizCoreTestRenderer")));
    ASSERT_TRUE(plugins.LoadDll(L"ZymVizCoreTestRenderer"));

    // Loading alone must have filed the service, through the plug-in's OnLoad; the test itself
    // never adds it.
    std::shared_ptr<ARenderService> service = ARenderServiceManager::Instance().GetObject(L"RenderServiceGL");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->GetName(), L"RenderServiceGL");
    AWindowRecord record;
    std::shared_ptr<ARenderWindow> window = service->CreateRenderWindow(&record);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetSafeHwnd(), &record);
    EXPECT_TRUE(window->Initialize());

    EXPECT_TRUE(plugins.UnloadDll(L"ZymVizCoreTestRenderer"));
    // OnUnload takes the service out under the name it was filed with, so the lookup comes back
    // empty.
    EXPECT_FALSE(ARenderServiceManager::Instance().GetObject(L"RenderServiceGL"));
}
