// Tests of the render windows, the off-screen window and the occlusion query, used directly.
#include "GLTestUtil.h"

#include <ZymTestSupport/TempFolder.h>
#include <ZymVizCoreGL/AOcclusionQueryTestGL.h>
#include <ZymVizCoreGL/AOffscreenRenderWindowGL.h>
#include <ZymVizCoreGL/AOpenGLInstance.h>
#include <ZymVizCoreGL/ARenderWindowGL.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AViewport.h>

#include <GL/glew.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <filesystem>
#include <vector>

namespace
{

using namespace ZymCore;
using ZymTestGL::DrawFlatScene;
using ZymTestGL::ImageMatchesGolden;
using ZymTestGL::TestWindow;

const AMath::ColourValue kBackground(0.0f, 0.0f, 1.0f, 1.0f);
const unsigned long kRed = 0x0000FF;
const unsigned long kGreen = 0x00FF00;
const unsigned long kBlue = 0xFF0000;

AOpenGLInstance& StartedInstance()
{
    AOpenGLInstance& instance = AOpenGLInstance::Instance();
    if (!instance.GetSharedContext())
        instance.Initialize();
    return instance;
}

void RenderFlatScene(ARenderTarget& target, int width, int height)
{
    target.OnSize(width, height);
    target.SetBkColor(kBackground);
    target.BeginRender();
    DrawFlatScene(target, width, height);
    target.EndRender();
}

struct PixelCase
{
    int x;
    int y;
    unsigned long colour;
};

// Pixels of the flat scene at 80 x 60, counted from the top left: the red square covers columns
// 0..39 of rows 0..29.
const PixelCase kFlatScenePixels[] = {
    {0, 0, kRed},    {39, 29, kRed}, {40, 29, kBlue},  {39, 30, kBlue},
    {79, 59, kBlue}, {0, 59, kBlue}, {70, 50, kGreen},
};

TEST(RenderWindowGL, DrawsIntoAnXWindowAndSavesTheFrameItShowed)
{
    ZYM_REQUIRE_DISPLAY();
    StartedInstance();
    // The screen's default visual: the window's context takes the window's own format.
    TestWindow x11(80, 60);
    ARenderWindowGL window(x11.Handle());
    ASSERT_TRUE(window.Initialize());
    RenderFlatScene(window, 80, 60);
    XSync(static_cast<Display*>(x11.Handle()->m_pDisplay), False);

    for (const PixelCase& pixel : kFlatScenePixels)
        EXPECT_EQ(window.GetPixel(pixel.x, pixel.y), pixel.colour) << pixel.x << ", " << pixel.y;
    EXPECT_EQ(window.GetPixel(80, 0), 0u);
    EXPECT_EQ(window.GetPixel(-1, 0), 0u);
    EXPECT_EQ(glXGetCurrentContext(), nullptr);

    // What the server now shows is no longer the frame; the saved image still is: the window keeps
    // no copy of it, so the save draws it once more and reads it before that frame's swap.
    x11.PaintOver();
    EXPECT_EQ(window.GetPixel(0, 0), 0u);
    int redraws = 0;
    window.SetRedraw(
        [&]
        {
            ++redraws;
            window.BeginRender();
            DrawFlatScene(window, 80, 60);
            // The frame drawn for a save is drawn whole, whatever input waits.
            EXPECT_FALSE(window.WaitForMouseMessage());
            window.EndRender();
        });
    ZymTest::TempFolder folder;
    window.SaveAsFile(folder.WFile("frame.png"));
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(ImageMatchesGolden(folder.File("frame.png"), "flat_scene.png"));
    XSync(static_cast<Display*>(x11.Handle()->m_pDisplay), False);
    EXPECT_EQ(window.GetPixel(0, 0), kRed);
    EXPECT_EQ(glXGetCurrentContext(), nullptr);

    // Inside a frame the save reads the frame drawn so far, without drawing another.
    window.BeginRender();
    DrawFlatScene(window, 80, 60);
    window.SaveAsFile(folder.WFile("inside.png"));
    window.EndRender();
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(ImageMatchesGolden(folder.File("inside.png"), "flat_scene.png"));

    // An empty viewport saves nothing.
    window.OnSize(0, 0);
    window.SaveAsFile(folder.WFile("empty.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("empty.png")));
    window.Destroy();
}

TEST(RenderWindowGL, AWindowInTheChosenVisualSavesTheSameFrame)
{
    ZYM_REQUIRE_DISPLAY();
    TestWindow x11(80, 60, StartedInstance().GetVisualId());
    ARenderWindowGL window(x11.Handle());
    ASSERT_TRUE(window.Initialize());
    window.SetRedraw([&] { RenderFlatScene(window, 80, 60); });
    RenderFlatScene(window, 80, 60);
    ZymTest::TempFolder folder;
    window.SaveAsFile(folder.WFile("frame.png"));
    for (const PixelCase& pixel : kFlatScenePixels)
        EXPECT_EQ(window.GetPixel(pixel.x, pixel.y), pixel.colour) << pixel.x << ", " << pixel.y;
    // Multisampling smooths the triangle's slanted edge and the outline.
    EXPECT_TRUE(ImageMatchesGolden(folder.File("frame.png"), "flat_scene_multisample.png"));
    window.Destroy();
}

TEST(RenderWindowGL, WaitsForPointerMotionWithLeftOrMiddleButtonAndForKeysAndWheelTurns)
{
    ZYM_REQUIRE_DISPLAY();
    // An event of the queue: a key press, a button press (4 to 7 are wheel turns) or a motion with
    // the button state.
    struct Event
    {
        enum Kind
        {
            Key,
            Button,
            Motion
        } kind;
        unsigned int detail;
    };
    const Event key{Event::Key, 0}, wheel{Event::Button, 4}, click{Event::Button, 1},
        plainMove{Event::Motion, 0}, rightDrag{Event::Motion, Button3Mask};
    struct Case
    {
        const char* name;
        std::vector<Event> queue; // in the order the window would receive them
        bool waiting;
    } cases[] = {
        {"left button motion", {{Event::Motion, Button1Mask}}, true},
        {"middle button motion", {{Event::Motion, Button2Mask}}, true},
        {"right button motion", {rightDrag}, false},
        {"motion without buttons", {plainMove}, false},
        {"key press", {key}, true},
        {"wheel turn", {wheel}, true},
        {"left click", {click}, false},
        {"key press behind plain moves", {plainMove, rightDrag, key}, true},
        {"wheel turn behind a plain move", {plainMove, {Event::Button, 5}}, true},
        {"plain moves and a click", {plainMove, plainMove, click}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestWindow x11(10, 10);
        ARenderWindowGL window(x11.Handle());
        EXPECT_FALSE(window.WaitForMouseMessage());
        // Each event goes to the head of the queue: the last to be received is put there first.
        for (auto event = c.queue.rbegin(); event != c.queue.rend(); ++event)
        {
            if (event->kind == Event::Key)
                x11.QueueKeyPress();
            else if (event->kind == Event::Button)
                x11.QueueButtonPress(event->detail);
            else
                x11.QueueMotion(event->detail);
        }
        EXPECT_EQ(window.WaitForMouseMessage(), c.waiting);
        // Nothing was taken from the queue.
        EXPECT_EQ(XEventsQueued(static_cast<Display*>(x11.Handle()->m_pDisplay), QueuedAlready),
                  static_cast<int>(c.queue.size()));
    }
}

TEST(OffscreenRenderWindowGL, ReadsPixelsFromTheTopRowDownAndGrowsWithTheViewport)
{
    ZYM_REQUIRE_DISPLAY();
    AOffscreenRenderWindowGL* offscreen = StartedInstance().GetOffscreenWindow();
    ASSERT_NE(offscreen, nullptr);
    // Larger than the 100 x 100 hidden window.
    RenderFlatScene(*offscreen, 160, 120);
    struct Case
    {
        int x;
        int y;
        unsigned long colour;
    } cases[] = {
        {0, 0, kRed},      {79, 59, kRed},  {80, 59, kBlue},    {79, 60, kBlue},
        {159, 119, kBlue}, {0, 119, kBlue}, {140, 100, kGreen}, {159, 0, kBlue},
        {160, 0, 0},       {0, 120, 0},     {-1, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offscreen->GetPixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
    EXPECT_EQ(glXGetCurrentContext(), nullptr);

    ZymTest::TempFolder folder;
    offscreen->SaveAsFile(folder.WFile("offscreen.png"));
    EXPECT_TRUE(ImageMatchesGolden(folder.File("offscreen.png"), "flat_scene_160x120.png"));

    // Back to the scene of the on-screen windows: the surface shrinks with the viewport.
    RenderFlatScene(*offscreen, 80, 60);
    offscreen->SaveAsFile(folder.WFile("small.png"));
    EXPECT_TRUE(ImageMatchesGolden(folder.File("small.png"), "flat_scene.png"));
}

// An orthographic view along the positive z axis (the view's depth grows away from the eye) from
// the origin, 200 x 200 pixels of one unit, depth from 1 to 100000.
struct QueryView
{
    QueryView() : viewport(0.0, 0.0, 200.0, 200.0)
    {
        viewport.SetExtents(200.0f);
        viewport.SetZoom(1.0f);
        viewport.UpdateProjectionMatrix();
    }
    ACamera camera;
    AViewport viewport;
};

AMath::AxisAlignedBox Box(float x, float y, float z, float half)
{
    return AMath::AxisAlignedBox(AMath::Vector3(x - half, y - half, z - half),
                                 AMath::Vector3(x + half, y + half, z + half));
}

TEST(OcclusionQueryTestGL, AnswersVisibleForBoxesInViewAndHiddenForBoxesBehindOthersOrOutOfView)
{
    ZYM_REQUIRE_DISPLAY();
    StartedInstance();
    QueryView view;
    AOcclusionQueryTestGL query(&view.camera, &view.viewport);
    EXPECT_FALSE(query.Test(Box(0, 0, 50, 10))) << "outside Begin and End";
    ASSERT_TRUE(query.Begin());
    EXPECT_TRUE(query.Test(Box(0, 0, 50, 10)));
    EXPECT_TRUE(query.Test(Box(-90, 90, 50, 5))) << "in a corner";
    EXPECT_FALSE(query.Test(Box(500, 0, 50, 10))) << "beside the view";
    EXPECT_FALSE(query.Test(Box(0, 0, 300000, 10))) << "beyond the far plane";

    // A filled wall at depth 100 over the left half hides what lies behind it there.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    glVertex3f(-100.0f, -100.0f, 100.0f);
    glVertex3f(0.0f, -100.0f, 100.0f);
    glVertex3f(0.0f, 100.0f, 100.0f);
    glVertex3f(-100.0f, 100.0f, 100.0f);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    EXPECT_FALSE(query.Test(Box(-50, 0, 300, 20))) << "behind the wall";
    EXPECT_TRUE(query.Test(Box(50, 0, 300, 20))) << "beside the wall";
    EXPECT_TRUE(query.Test(Box(-50, 0, 60, 20))) << "before the wall";
    query.End();
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_FALSE(query.Test(Box(0, 0, 50, 10))) << "after End";
}

} // namespace
