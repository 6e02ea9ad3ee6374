// The move editor's axes widget in a real OpenGL view: the arrow found under the cursor is the one
// drawn there.
#include "DataViewTestUtil.h"
#include "GLTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataView/AMoveEditor.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizGeom/AAxesWidget.h>

#include <X11/Xlib.h>

namespace ZymTest
{
namespace
{

std::string Channels(unsigned long pixel)
{
    return std::to_string(pixel & 0xFF) + " " + std::to_string((pixel >> 8) & 0xFF) + " " +
           std::to_string((pixel >> 16) & 0xFF);
}

bool IsOpaqueRed(unsigned long pixel)
{
    return (pixel & 0xFF) > 128 && (pixel >> 8 & 0xFF) < 64 && (pixel >> 16 & 0xFF) < 64;
}

// Seen from above, a box at the origin puts the widget's corner at pixel (100, 100) and its X arrow
// along row 100 to the right, 52 pixels long at this view scale. The box's top face hides the half of
// the shaft inside its outline, so the pixel found is on the other half: picking must place and size
// the widget as drawing does, arrows whole, or it finds another arrow, or none, there.
TEST(MoveEditorGL, HoveringADrawnPixelOfTheXArrowPicksItAndDrawsItOpaque)
{
    ZYM_REQUIRE_DISPLAY();
    ASSERT_NE(RegisterTestPlugin(L"ZymVizCoreGL", "ZymVizCoreGL"), nullptr);
    ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizCoreGL"));

    BoxDocument boxes;
    auto box = boxes.AddBox(AMath::Vector3::ZERO, true);
    ZymTestGL::TestWindow x11(200, 200);
    Display* display = static_cast<Display*>(x11.Handle()->m_pDisplay);
    LogCapture log;
    {
        AView3d view;
        view.SetDocument(&boxes.document);
        ASSERT_TRUE(view.Initialize(x11.Handle()));
        view.OnSize(200, 200);
        AViewport* viewport = view.GetRenderWindow()->GetViewport();
        viewport->SetExtents(20.0f);
        viewport->SetZoom(20.0f);
        viewport->UpdateProjectionMatrix();
        ACameraOperator(view.GetSceneManager()->GetCamera(), viewport)
            .InitializeCamera(AMath::Vector3(0, 0, 1000), AMath::Vector3::ZERO);
        AViewContext* context = view.GetViewContext().get();
        ARenderStateCommand::SetWorkplaneOn(false, context);
        AModelContext model;
        view.GetSceneManager()->AddSelectedNode(std::make_shared<ASelectedNode>(box->GetSceneNode(model)),
                                                ASceneManager::SelectionLayer);
        view.GetEditorMgr()->PushEditor(std::make_shared<AMoveEditor>());
        view.Redraw();
        XSync(display, False);

        // The translucent X arrow: the longest run of reddish pixels right of the corner, in the rows
        // just below the box (whose top face hides the arrow's other half, and whose selected outline
        // is drawn opaque red along row 100).
        auto translucentRed = [&](int x, int y)
        {
            const unsigned long pixel = view.GetRenderWindow()->GetPixel(x, y);
            const int r = pixel & 0xFF, g = pixel >> 8 & 0xFF, b = pixel >> 16 & 0xFF;
            return r > g + 20 && r > b + 20 && !IsOpaqueRed(pixel);
        };
        int row = -1, first = -1, last = -1;
        for (int y = 96; y <= 106; ++y)
        {
            int start = -1;
            for (int x = 100; x <= 190; ++x)
            {
                const bool red = translucentRed(x, y);
                if (red && start < 0)
                    start = x;
                if ((!red || x == 190) && start >= 0)
                {
                    const int end = red ? x : x - 1;
                    if (end - start > last - first)
                        row = y, first = start, last = end;
                    start = -1;
                }
            }
        }
        ASSERT_GE(row, 0) << "no translucent arrow drawn";
        EXPECT_GT(last - first, 30) << "row " << row << ": " << first << " to " << last;
        const int x = (first + last) / 2;
        const unsigned long translucent = view.GetRenderWindow()->GetPixel(x, row);
        EXPECT_FALSE(IsOpaqueRed(translucent)) << Channels(translucent);

        AContextEvent hover = MouseAt(x, row);
        EXPECT_EQ(view.GetEditorMgr()->OnMouseMove(hover), 8);
        XSync(display, False);
        const auto* axes = dynamic_cast<const AAxesWidget*>(
            std::next(view.GetSceneManager()->GetNodes(ASceneManager::OverlayLayer).begin())->get());
        ASSERT_NE(axes, nullptr);
        std::string transparent;
        for (const auto& arrow : axes->GetArrows())
            transparent +=
                std::dynamic_pointer_cast<AFaceStyle>(arrow->GetStyle(FaceStyleIndex))->IsTransparent() ? "T"
                                                                                                        : "-";
        EXPECT_EQ(transparent, "-TT");
        const unsigned long opaque = view.GetRenderWindow()->GetPixel(x, row);
        EXPECT_TRUE(IsOpaqueRed(opaque)) << Channels(opaque) << " after " << Channels(translucent);
        view.Destroy();
    }
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
}

} // namespace
} // namespace ZymTest
