// Placement in a 3D view over a real X window with the OpenGL renderer plug-in: what the preview and
// the placed instance look like where the cursor is.
#include "DataViewTestUtil.h"
#include "GLTestUtil.h"
#include "PlaceEditorTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataView/APlaceEditor.h>
#include <ZymDataView/APlaceEditorManager.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestPlugin.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/AViewport.h>

#include <X11/Xlib.h>

#include <cmath>

namespace ZymTest
{
namespace
{

// The lowest byte comes first, so a pixel of 0x102030 reads "48 32 16". The colour check below
// takes red, green and blue from the same byte order, so both must change together.
std::string Channels(unsigned long pixel)
{
    return std::to_string(pixel & 0xFF) + " " + std::to_string((pixel >> 8) & 0xFF) + " " +
           std::to_string((pixel >> 16) & 0xFF);
}

// Picking the ground and drawing must agree: the preview of a 40 x 20 x 30 box covers the pixel over
// its top face once the cursor moved to its corner, and a click there places the instance whose node
// projects back onto the clicked pixel.
TEST(PlaceEditorGL, ThePreviewIsDrawnUnderTheCursorAndTheInstanceLandsOnTheClickedPixel)
{
    ZYM_REQUIRE_DISPLAY();
    ASSERT_NE(RegisterTestPlugin(L"ZymVizCoreGL", "ZymVizCoreGL"), nullptr);
    ASSERT_TRUE(ADllManager::Instance().LoadDll(L"ZymVizCoreGL"));

    // These objects are declared before the inner scope so that the scripts, files, document and X
    // window outlive the view. The log is read after that scope and so also covers the view's
    // teardown.
    ScopedTestScripts scripts;
    TempFolder folder;
    ASSERT_TRUE(SaveModel(folder.WFile("box.zsmm"), BoxModel(L"Box", 40)));
    BoxDocument boxes;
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
        // The workplane is off before the first drawing, so it plays no part in the background
        // pixel compared later.
        ARenderStateCommand::SetWorkplaneOn(false, context);
        view.Redraw();
        // XSync returns once the X server has handled the requests sent so far, so the pixels read
        // afterwards do not race the drawing.
        XSync(display, False);

        const int x = 40, y = 55;
        // The cursor pixel is turned into a point on the plane z = 0. With the box's corner there,
        // adding (20, 10, 30) gives the middle of the top face of a 40 x 20 x 30 box, which is the
        // pixel sampled.
        const AMath::Vector3 corner = context->ScreenToScene(x, y, AMath::Plane(AMath::Vector3::UNIT_Z, 0.0));
        const AMath::Vector2 top = context->SceneToScreen(corner + AMath::Vector3(20, 10, 30));
        const int tx = int(top.x), ty = int(top.y);
        // Screen y grows downwards, so ty < y means the sample lies above the cursor. It must also
        // be inside the 120 x 90 window, or the pixel read would mean nothing.
        ASSERT_TRUE(tx > x && ty < y && tx < 120 && ty >= 0) << tx << " " << ty;
        // This has to be read before placement starts, while no preview covers the pixel.
        const unsigned long background = view.GetRenderWindow()->GetPixel(tx, ty);

        ASSERT_TRUE(APlaceEditorManager::Instance().LoadComponentByEditor(&view, folder.WFile("box.zsmm")));
        AContextEvent move = MouseAt(x, y);
        EXPECT_EQ(view.GetEditorMgr()->OnMouseMove(move), 8);
        XSync(display, False);
        const unsigned long preview = view.GetRenderWindow()->GetPixel(tx, ty);
        const int r = preview & 0xFF, g = (preview >> 8) & 0xFF, b = (preview >> 16) & 0xFF;
        // Red and green must both exceed blue by more than 40. A shaded (200, 180, 90) passes,
        // while a grey (150, 150, 150) fails however bright it is.
        EXPECT_TRUE(preview != background && r > b + 40 && g > b + 40)
            << Channels(preview) << " over " << Channels(background);

        AContextEvent click = MouseAt(x, y, AContextEvent::LeftButton);
        EXPECT_EQ(view.GetEditorMgr()->OnLButtonDown(click), 8);
        auto* editor = dynamic_cast<APlaceEditor*>(view.GetEditorMgr()->TopEditor().get());
        ASSERT_NE(editor, nullptr);
        std::shared_ptr<AInstanceElement> placed;
        // The last match wins, so of several instances in the document the one with the highest id
        // is measured.
        for (long id = 100001; id <= long(boxes.document.GetId()); ++id)
            if (auto instance =
                    std::dynamic_pointer_cast<AGeometryInstanceElement>(boxes.document.FindElement(id)))
                placed = instance;
        ASSERT_NE(placed, nullptr);
        AModelContext modelContext;
        const AMath::Vector3 origin =
            placed->GetSceneNode(modelContext)->GetTransform() * AMath::Vector3::ZERO;
        // The way back from scene to screen may be off by less than one pixel, since it passes
        // through rounded matrix arithmetic.
        const AMath::Vector2 landed = context->SceneToScreen(origin);
        EXPECT_LT(std::fabs(landed.x - x), 1.0) << landed.x;
        EXPECT_LT(std::fabs(landed.y - y), 1.0) << landed.y;
        view.Destroy();
    }
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
} // namespace ZymTest
