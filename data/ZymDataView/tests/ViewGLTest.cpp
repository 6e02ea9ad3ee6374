// The 3D view over a real X window with the OpenGL renderer plug-in, loaded by id as the program does.
#include "DataViewTestUtil.h"
#include "GLTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymDataView/ASelectEditor.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AViewport.h>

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
        // The frame's background, which the black paint does not match.
        const unsigned long background = view3d->GetRenderWindow()->GetPixel(2, 2);
        EXPECT_NE(background, 0u);

        // Nothing requested: the window keeps what covers it.
        x11.PaintOver();
        view->Draw();
        XSync(display, False);
        EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(2, 2), 0u);
        view->Redraw();
        XSync(display, False);
        EXPECT_EQ(view3d->GetRenderWindow()->GetPixel(2, 2), background);
        view->Destroy();
    }
    EXPECT_TRUE(log.Messages().empty());
}

// The channels of a 0x00BBGGRR pixel, as text "r g b".
std::string Channels(unsigned long pixel)
{
    return std::to_string(pixel & 0xFF) + " " + std::to_string((pixel >> 8) & 0xFF) + " " +
           std::to_string((pixel >> 16) & 0xFF);
}

// Picking and drawing must agree on rows and on the viewport's size: a box off the window's centre
// is pre-selected by hovering over one of its drawn pixels, which turns green, then red once clicked.
TEST(ViewGL, HoverAndClickOverADrawnBoxTurnItsPixelGreenThenRed)
{
    ZYM_REQUIRE_DISPLAY();
    ASSERT_NE(RegisterTestPlugin(L"ZymVizCoreGL", "ZymVizCoreGL"), nullptr);
    ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizCoreGL"));

    BoxDocument boxes;
    auto box = boxes.AddBox(AMath::Vector3(-110, -20, 0), true);
    ZymTestGL::TestWindow x11(120, 90);
    Display* display = static_cast<Display*>(x11.Handle()->m_pDisplay);
    LogCapture log;
    {
        AView3d view;
        view.SetDocument(&boxes.document);
        ASSERT_TRUE(view.Initialize(x11.Handle()));
        view.OnSize(120, 90);
        view.GetRenderWindow()->GetViewport()->SetZoom(5.0f);
        view.GetRenderWindow()->GetViewport()->UpdateProjectionMatrix();
        AViewContext* context = view.GetViewContext().get();
        // Faces are picked, so the pre-selection and the selection are drawn as filled faces.
        ASSERT_TRUE(ARenderStateCommand::SetSelectFilter(1, context));
        ARenderStateCommand::SetWorkplaneOn(false, context);
        view.GetEditorMgr()->PushEditor(std::make_shared<ASelectEditor>());

        // A point of the top face near its right edge and in its upper half: a pick that read rows
        // from the bottom, or took another viewport size, would miss the box there.
        const AMath::Vector2 point = context->SceneToScreen(AMath::Vector3(-15, 55, 100));
        const int x = int(point.x), y = int(point.y);
        ASSERT_EQ(x, 52);
        ASSERT_EQ(y, 18);
        const std::string grey = Channels(view.GetRenderWindow()->GetPixel(x, y));

        AContextEvent hover = MouseAt(x, y);
        EXPECT_EQ(view.GetEditorMgr()->OnMouseMove(hover), 8);
        XSync(display, False);
        EXPECT_EQ(SelectedIds(*view.GetSceneManager(), ASceneManager::HighlightLayer),
                  std::to_string(long(box->GetId())));
        const unsigned long green = view.GetRenderWindow()->GetPixel(x, y);
        EXPECT_TRUE((green >> 8 & 0xFF) > 128 && (green & 0xFF) < 64 && (green >> 16 & 0xFF) < 64)
            << Channels(green) << " after " << grey;

        AContextEvent click = MouseAt(x, y, AContextEvent::LeftButton);
        EXPECT_EQ(view.GetEditorMgr()->OnLButtonDown(click), 8);
        XSync(display, False);
        const unsigned long red = view.GetRenderWindow()->GetPixel(x, y);
        EXPECT_TRUE((red & 0xFF) > 128 && (red >> 8 & 0xFF) < 64 && (red >> 16 & 0xFF) < 64) << Channels(red);
        // The same pixel mirrored top to bottom shows the background of its row, as far right does.
        EXPECT_EQ(view.GetRenderWindow()->GetPixel(x, 89 - y), view.GetRenderWindow()->GetPixel(115, 89 - y));
        view.Destroy();
    }
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
} // namespace ZymTest
