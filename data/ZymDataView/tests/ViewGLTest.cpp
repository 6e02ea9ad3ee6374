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
        view3d->GetRenderWindow()->SetBkColor(AMath::ColourValue(0.0f, 0.0f, 1.0f, 1.0f));
        EXPECT_EQ(LayerIds(*view3d->GetSceneManager(), ASceneManager::SceneLayer), "100003");

        x11.PaintOver();
        view->Draw();
        XSync(display, False);
        EXPECT_EQ(view3d->GetDrawCount(), 0);
        EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(2, 2), 0xFF0000u);

        // Nothing requested: the window keeps what covers it.
        x11.PaintOver();
        view->Draw();
        XSync(display, False);
        EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(2, 2), 0u);
        view->Redraw();
        XSync(display, False);
        EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(2, 2), 0xFF0000u);
        view->Destroy();
    }
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
} // namespace ZymTest
