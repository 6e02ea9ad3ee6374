// The 3D view over a real X window with the OpenGL renderer plug-in, loaded by id as the program does.
#include "DataViewTestUtil.h"
#include "GLTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>

#include <X11/Xlib.h>

namespace ZymTest
{
namespace
{

TEST(ViewGL, DrawsAOneBoxDocumentIntoAnXWindowOnlyWhenAsked)
{
    ZYM_REQUIRE_DISPLAY();
    ASSERT_NE(RegisterTestPlugin(L"ZymVizCoreGL", "ZymVizCoreGL"), nullptr);
    ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizCoreGL"));
    ASSERT_NE(ARenderServiceManager::Instance().GetObject(L"RenderServiceGL"), nullptr);

    BoxDocument boxes;
    boxes.AddBox(AMath::Vector3::ZERO, true);
    ZymTestGL::TestWindow x11(120, 90);
    Display* display = static_cast<Display*>(x11.Handle()->m_pDisplay);
    LogCapture log;
    {
        std::unique_ptr<AView> view(AView::CreateView());
        auto* view3d = dynamic_cast<AView3d*>(view.get());
        ASSERT_NE(view3d, nullptr);
        view->SetDocument(&boxes.document);
        ASSERT_TRUE(view->Initialize(x11.Handle()));
        ASSERT_NE(view3d->GetRenderWindow(), nullptr);
        EXPECT_EQ(view3d->GetRenderWindow()->GetSafeHwnd(), x11.Handle());
        view->OnSize(120, 90);
        EXPECT_EQ(LayerIds(*view3d->GetSceneManager(), ASceneManager::SceneLayer), "100003");

        x11.PaintOver();
        view->Draw();
        XSync(display, False);
        EXPECT_EQ(view3d->GetDrawCount(), 0);
        // The background fills the left edge and the box, in front of it, the middle of the same row
        // (the background is a vertical gradient).
        const unsigned int background = view3d->GetRenderWindow()->GetPixel(2, 45);
        const unsigned int middle = view3d->GetRenderWindow()->GetPixel(60, 45);
        EXPECT_NE(background, 0u);
        EXPECT_NE(middle, 0u);
        EXPECT_NE(middle, background);

        // Nothing requested: the window keeps what covers it.
        x11.PaintOver();
        view->Draw();
        XSync(display, False);
        EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(2, 45), 0u);
        view->Redraw();
        XSync(display, False);
        EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(2, 45), background);
        EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(60, 45), middle);
        view->Destroy();
    }
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
} // namespace ZymTest
