// The 3D view over a real X window with the OpenGL renderer plug-in, loaded by id as the program does.
#include "DataViewTestUtil.h"
#include "GLTestUtil.h"

#include <ZymCoreImage/AImage.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymDataView/ASelectEditor.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AViewport.h>

#include <X11/Xlib.h>

#include <vector>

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

// The window keeps no copy of its frames: a save asked for after the view drew, with the screen
// painted over since, has the view draw the frame again and writes that, pixel for pixel what was
// shown, and the screen shows the frame again.
TEST(ViewGL, ASaveAfterDrawingWritesTheFrameThatWasShown)
{
    ZYM_REQUIRE_DISPLAY();
    ASSERT_NE(RegisterTestPlugin(L"ZymVizCoreGL", "ZymVizCoreGL"), nullptr);
    ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizCoreGL"));

    BoxDocument boxes;
    boxes.AddBox(AMath::Vector3::ZERO, true);
    const int width = 120, height = 90;
    ZymTestGL::TestWindow x11(width, height);
    Display* display = static_cast<Display*>(x11.Handle()->m_pDisplay);
    TempFolder folder;
    LogCapture log;
    {
        AView3d view;
        view.SetDocument(&boxes.document);
        ASSERT_TRUE(view.Initialize(x11.Handle()));
        view.OnSize(width, height);
        ARenderWindow& window = *view.GetRenderWindow();
        view.Redraw();
        XSync(display, False);
        // Every fourth pixel of every fourth row, as the screen shows the frame.
        std::vector<unsigned long> shown;
        for (int y = 0; y < height; y += 4)
            for (int x = 0; x < width; x += 4)
                shown.push_back(window.GetPixel(x, y));
        ASSERT_NE(shown.front(), 0u);

        x11.PaintOver();
        window.SaveAsFile(folder.WFile("frame.png"));
        XSync(display, False);
        EXPECT_EQ(view.GetDrawCount(), 0);
        EXPECT_EQ(window.GetPixel(0, 0), shown.front());

        AImage saved;
        ASSERT_TRUE(saved.LoadImage(folder.WFile("frame.png")));
        ASSERT_EQ(saved.Width(), width);
        ASSERT_EQ(saved.Height(), height);
        ASSERT_GE(saved.BPP(), 24);
        const int bytes = saved.BPP() / 8;
        const int stride = (width * bytes + 3) / 4 * 4;
        std::size_t at = 0;
        for (int y = 0; y < height; y += 4)
            for (int x = 0; x < width; x += 4)
            {
                // Rows bottom first, bytes blue, green, red.
                const unsigned char* pixel = saved.GetBits() + (height - 1 - y) * stride + x * bytes;
                const unsigned long colour =
                    pixel[2] | pixel[1] << 8 | static_cast<unsigned long>(pixel[0]) << 16;
                EXPECT_EQ(colour, shown[at++]) << x << ", " << y;
            }
        view.Destroy();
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
