// The camera editors through the editor manager: each gesture against the same camera operator calls
// made on a copy of the camera and viewport, the answers, the frames drawn and the zoom band.
#include "DataViewTestUtil.h"

#include <ZymDataView/ACameraEditorConstraiedObit.h>
#include <ZymDataView/ACameraEditorPan.h>
#include <ZymDataView/ACameraEditorRotate.h>
#include <ZymDataView/ACameraEditorWalk.h>
#include <ZymDataView/ACameraEditorZoom.h>
#include <ZymDataView/ACameraEditorZoomRect.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARectangleWidget.h>
#include <ZymVizCore/ASoftOcclusionQueryTest.h>
#include <ZymVizData/AViewport.h>

namespace ZymTest
{
namespace
{

// Feeds mouse and key events to a camera editor on the manager's stack and compares the view's
// camera and viewport with copies that were moved by direct camera operator calls. The copies are
// taken before the gesture, so both sides start from the same state. View matrices are compared as
// formatted text and the zoom by exact value. The table cases also check the last answer, the
// frames drawn and what stays in the overlay layer; further tests cover a zoom band whose editor
// is replaced, the choice of the orbit centre and the class names.
const uint32_t L = AContextEvent::LeftButton;
const uint32_t M = AContextEvent::MiddleButton;

// One input event: 'd' left press, 'u' left release, 'm' move, 'k' key down (x is the key code).
struct Input
{
    // Send treats a letter other than d, u and k as a move, so a mistyped kind does not fail by
    // itself.
    char kind;
    double x;
    double y;
    // The buttons held during the event, joined with | when there are two. A release carries 0 in
    // the tables, and key events ignore both this and y.
    uint32_t flags;
};

struct CameraCase
{
    std::string name;
    // A factory and not an editor, because the parameters are built when the suite is set up while
    // each test needs an editor without remembered points.
    std::function<std::shared_ptr<AEditor>()> make;
    // Sent in order as one gesture. Some points sit right at a limit: the zoom window from (100,
    // 100) to (103, 104) has a diagonal of exactly 5 pixels and must not fit, while (104, 104)
    // gives about 5.7 and must.
    std::vector<Input> inputs;
    int answer;                                     // of the last input
    int frames;                                     // drawn by the manager over all inputs
    // The amounts count from the editor's last stored point, which need not be the previous event.
    // In the zoom-window pan the press is at (100, 100), the band move at (120, 130) and the
    // middle-button move at (130, 125); the expected Pan(-30, 25) is measured from the press, so
    // drawing the band does not store the point.
    std::function<void(ACameraOperator&)> expected; // the same gesture made on the copy
    // The band is the node counted here. It is 1 while a band is shown and 0 after a normal
    // release, but a middle-button pan during the band leaves it at 1 even after the release.
    size_t overlay;                                 // nodes left in node layer 1
};

// Nothing is built until the returned function is called, and each call makes a new editor.
template <class Editor> std::function<std::shared_ptr<AEditor>()> Make()
{
    return [] { return std::make_shared<Editor>(); };
}

class CameraEditorTest : public SceneViewTest, public ::testing::WithParamInterface<CameraCase>
{
protected:
    // Passes on the handler's answer, so the caller can keep that of the last event.
    int Send(const Input& input)
    {
        switch (input.kind)
        {
        case 'd':
            return Down(input.x, input.y, input.flags);
        case 'u':
            return Up(input.x, input.y, input.flags);
        case 'k':
            // The key code travels in a double field; these codes are small whole numbers, so the
            // cast gives them back exactly.
            return KeyDown(static_cast<uint32_t>(input.x));
        default:
            return Move(input.x, input.y, input.flags);
        }
    }
};

TEST_P(CameraEditorTest, MovesTheCameraAsTheOperatorWould)
{
    const CameraCase& c = GetParam();
    ACamera camera(*Scene().GetCamera());
    AViewport viewport(*Window().GetViewport());
    ACameraOperator copy(&camera, &viewport);
    // Moves only the copies. The view's own camera is still untouched when the editor gets its
    // events.
    c.expected(copy);

    Manager().PushEditor(c.make());
    // Counted after the push, so a frame drawn by putting the editor on the stack is not charged
    // to the gesture.
    const int before = FramesDrawn();
    // No case expects -1, so an empty input list would fail the answer check.
    int answer = -1;
    for (const Input& input : c.inputs)
        answer = Send(input);

    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(FramesDrawn() - before, c.frames);
    EXPECT_EQ(FormatMatrix(Scene().GetCamera()->ViewMatrix()), FormatMatrix(camera.ViewMatrix()));
    EXPECT_EQ(Window().GetViewport()->GetZoom(), viewport.GetZoom());
    EXPECT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).size(), c.overlay);
    // No gesture may remove its editor, and that includes Escape in the walk editor.
    EXPECT_EQ(Manager().GetEditorCount(), 1u);
}

// For gestures that must leave the camera alone: the view is then compared with an unchanged copy.
void Nothing(ACameraOperator&) {}

// A drag from (100, 100) to (110, 104) becomes Pan(-10, 4): x is negated and y is not, while
// rotation takes the same drag as 10, 4. Zoom uses only the vertical move, ten units a pixel, so
// 97 - 100 = -3 gives Zoom(-30) whatever x does. Walk looks along the larger move alone: 3 and -3
// tie and give Look(0, -3), 4 and -3 give Look(4, 0). With both buttons held, the pan must happen
// once and not twice.
INSTANTIATE_TEST_SUITE_P(
    Gestures, CameraEditorTest,
    ::testing::Values(
        CameraCase{"PanLeftDrag",
                   Make<ACameraEditorPan>(),
                   {{'d', 100, 100, L}, {'m', 110, 104, L}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Pan(-10, 4); },
                   0},
        CameraCase{"PanMiddleDrag",
                   Make<ACameraEditorPan>(),
                   {{'m', 100, 100, 0}, {'m', 110, 104, M}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Pan(-10, 4); },
                   0},
        CameraCase{"PanBothButtonsPansOnce",
                   Make<ACameraEditorPan>(),
                   {{'d', 100, 100, L}, {'m', 110, 104, L | M}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Pan(-10, 4); },
                   0},
        CameraCase{"PanMoveWithoutButtonOnlyFollows",
                   Make<ACameraEditorPan>(),
                   {{'m', 100, 100, 0}, {'m', 150, 150, 0}, {'m', 153, 150, L}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Pan(-3, 0); },
                   0},
        CameraCase{"PanReleaseDraws",
                   Make<ACameraEditorPan>(),
                   {{'d', 100, 100, L}, {'u', 100, 100, 0}},
                   8,
                   1,
                   Nothing,
                   0},
        CameraCase{"RotateWithoutButtonsAnswersZero",
                   Make<ACameraEditorRotate>(),
                   {{'m', 100, 100, 0}},
                   0,
                   0,
                   Nothing,
                   0},
        CameraCase{"RotateLeftDragTurnsAboutTheOrigin",
                   Make<ACameraEditorRotate>(),
                   {{'m', 90, 90, 0}, {'d', 100, 100, L}, {'m', 110, 104, L}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.FreeRotation(10, 4, AMath::Vector3::ZERO); },
                   0},
        CameraCase{"ZoomVerticalDrag",
                   Make<ACameraEditorZoom>(),
                   {{'d', 100, 100, L}, {'m', 150, 97, L}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Zoom(-30); },
                   0},
        CameraCase{"ZoomHorizontalDragZoomsByZero",
                   Make<ACameraEditorZoom>(),
                   {{'d', 100, 100, L}, {'m', 150, 100, L}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Zoom(0); },
                   0},
        CameraCase{"ZoomMiddleDragPans",
                   Make<ACameraEditorZoom>(),
                   {{'m', 100, 100, 0}, {'m', 90, 120, M}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Pan(10, 20); },
                   0},
        CameraCase{"WalkLooksVerticallyOnATie",
                   Make<ACameraEditorWalk>(),
                   {{'d', 100, 100, L}, {'m', 103, 97, L}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Look(0, -3); },
                   0},
        CameraCase{"WalkLooksAlongTheDominantAxis",
                   Make<ACameraEditorWalk>(),
                   {{'d', 100, 100, L}, {'m', 104, 97, L}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Look(4, 0); },
                   0},
        CameraCase{"WalkKeyW",
                   Make<ACameraEditorWalk>(),
                   {{'k', 'W', 0, 0}},
                   8,
                   1,
                   [](ACameraOperator& o) { o.Walk('W', 10.0); },
                   0},
        CameraCase{"WalkArrowKeysTwice",
                   Make<ACameraEditorWalk>(),
                   {{'k', AContextEvent::KeyLeft, 0, 0}, {'k', AContextEvent::KeyDown, 0, 0}},
                   8,
                   2,
                   [](ACameraOperator& o)
                   {
                       // Each key is a step of its own with length 10.0 and draws its own frame,
                       // hence the two frames above; the copy takes the steps in the same order as
                       // the keys.
                       o.Walk(AContextEvent::KeyLeft, 10.0);
                       o.Walk(AContextEvent::KeyDown, 10.0);
                   },
                   0},
        CameraCase{
            "WalkOtherKeyDrawsNothing", Make<ACameraEditorWalk>(), {{'k', 'Q', 0, 0}}, 2, 0, Nothing, 0},
        CameraCase{"WalkEscapeKeepsTheEditor",
                   Make<ACameraEditorWalk>(),
                   {{'k', AContextEvent::KeyEscape, 0, 0}},
                   0,
                   0,
                   Nothing,
                   0},
        CameraCase{"ZoomRectBandFollowsTheCursor",
                   Make<ACameraEditorZoomRect>(),
                   {{'d', 100, 100, L}, {'m', 120, 130, L}, {'m', 140, 150, 0}},
                   8,
                   2,
                   Nothing,
                   1},
        CameraCase{"ZoomRectWithinFivePixelsOnlyRemovesTheBand",
                   Make<ACameraEditorZoomRect>(),
                   {{'d', 100, 100, L}, {'m', 103, 104, L}, {'u', 103, 104, 0}},
                   8,
                   2,
                   Nothing,
                   0},
        CameraCase{"ZoomRectBeyondFivePixelsFits",
                   Make<ACameraEditorZoomRect>(),
                   {{'d', 100, 100, L}, {'m', 104, 104, L}, {'u', 104, 104, 0}},
                   8,
                   2,
                   [](ACameraOperator& o)
                   { o.FitRectangle(AMath::Vector2(104, 104), AMath::Vector2(100, 100)); },
                   0},
        CameraCase{"ZoomRectMovesWithoutBandDrawNothing",
                   Make<ACameraEditorZoomRect>(),
                   {{'m', 100, 100, 0}, {'m', 300, 300, L}},
                   2,
                   0,
                   Nothing,
                   0},
        // The pan ends the band state but leaves the band; the release then removes nothing.
        CameraCase{"ZoomRectMiddlePanEndsTheBand",
                   Make<ACameraEditorZoomRect>(),
                   {{'d', 100, 100, L}, {'m', 120, 130, L}, {'m', 130, 125, M}},
                   2,
                   1,
                   [](ACameraOperator& o) { o.Pan(-30, 25); },
                   1},
        CameraCase{"ZoomRectReleaseAfterPanKeepsTheBand",
                   Make<ACameraEditorZoomRect>(),
                   {{'d', 100, 100, L}, {'m', 120, 130, L}, {'m', 130, 125, M}, {'u', 200, 200, 0}},
                   8,
                   2,
                   [](ACameraOperator& o) { o.Pan(-30, 25); },
                   1}),
    CaseName());

// Another command replacing the zoom-window editor takes its band with it, also one a pan left behind.
struct BandLeftCase
{
    std::string name;
    // Presses and moves only: the test sends anything that is not a press as a move, so a release
    // listed here would not be one.
    std::vector<Input> inputs;
};

class ZoomRectReplacedTest : public SceneViewTest, public ::testing::WithParamInterface<BandLeftCase>
{
};

TEST_P(ZoomRectReplacedTest, RemovesTheBandAndDrawsTheViewWithoutIt)
{
    Manager().PushEditor(std::make_shared<ACameraEditorZoomRect>());
    for (const Input& input : GetParam().inputs)
        input.kind == 'd' ? Down(input.x, input.y, input.flags) : Move(input.x, input.y, input.flags);
    // Without a band at this point the later check for an empty layer would pass without proving
    // anything.
    ASSERT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).size(), 1u);
    const int frames = Frames(*view);

    // Replacing an editor means clearing the stack and pushing the next one. The two calls
    // together must remove the band and draw exactly one frame; the test does not tell which of
    // them does it.
    Manager().ClearAllEditors();
    Manager().PushEditor(std::make_shared<ACameraEditorPan>());
    EXPECT_TRUE(Scene().GetNodes(ASceneManager::OverlayLayer).empty());
    EXPECT_EQ(Frames(*view), frames + 1);
}

// In the second case the pan has already ended the band state, so a release would no longer remove
// the band and the replacement has to.
INSTANTIATE_TEST_SUITE_P(Bands, ZoomRectReplacedTest,
                         ::testing::Values(BandLeftCase{"MidBand", {{'d', 100, 100, L}, {'m', 120, 130, L}}},
                                           BandLeftCase{
                                               "AfterAMiddlePan",
                                               {{'d', 100, 100, L}, {'m', 120, 130, L}, {'m', 130, 125, M}}}),
                         CaseName());

// The orbit centre is chosen once per press from the scene box and the view frustum.
class OrbitEditorTest : public SceneViewTest
{
protected:
    // Works the centre out with the same occlusion test on the camera as it stands, so it has to
    // be called before the gesture turns the view. The box is narrowed only when Test answers
    // true; otherwise the centre comes from the whole scene box.
    AMath::Vector3 ExpectedCentre()
    {
        // A local copy, so refining it leaves the scene's own box alone.
        AMath::AxisAlignedBox box = Scene().GetBBox();
        ASoftOcclusionQueryTest test(Scene().GetCamera(), Window().GetViewport());
        if (test.Test(box))
            test.Refine(box);
        return test.GetBestCenter(box);
    }
    // Returns the concrete type, so a test can read the orbit centre of the same editor that the
    // manager sends events to.
    std::shared_ptr<ACameraEditorConstraiedObit> Push()
    {
        auto orbit = std::make_shared<ACameraEditorConstraiedObit>();
        Manager().PushEditor(orbit);
        return orbit;
    }
};

TEST_F(OrbitEditorTest, OrbitsAboutTheBestCentreOfTheVisibleSceneBox)
{
    // Pan first, so that part of the scene is out of view and the refined centre differs from the
    // box centre.
    ACameraOperator(Scene().GetCamera(), Window().GetViewport()).Pan(250, 0);
    auto orbit = Push();
    // The centre stays at the origin until the first press; pushing the editor does not choose it.
    EXPECT_EQ(orbit->GetOrbitCenter(), AMath::Vector3::ZERO);
    const AMath::Vector3 centre = ExpectedCentre();
    // Makes sure the pan had its effect. If the two centres were equal, an editor that simply took
    // the middle of the box would pass as well.
    EXPECT_NE(centre, Scene().GetBBox().getCenter());

    ACamera camera(*Scene().GetCamera());
    AViewport viewport(*Window().GetViewport());
    // The amounts are the drag from (100, 100) to (110, 104), with neither sign turned, about the
    // centre worked out before the press.
    ACameraOperator(&camera, &viewport).Rotation(10, 4, centre);

    // The press only picks the centre, and the camera turns on the move. The default flags of Down
    // are used here, while the move has to name the left button itself.
    EXPECT_EQ(Down(100, 100), 2);
    EXPECT_EQ(orbit->GetOrbitCenter(), centre);
    EXPECT_EQ(Move(110, 104, AContextEvent::LeftButton), 8);
    EXPECT_EQ(FormatMatrix(Scene().GetCamera()->ViewMatrix()), FormatMatrix(camera.ViewMatrix()));
    EXPECT_EQ(Up(110, 104), 8);
}

TEST_F(OrbitEditorTest, AnEmptySceneStillGivesTheCentreOfItsBox)
{
    for (auto& box : boxes)
        document.document.RemoveElement(box->GetId(), true);
    ASSERT_TRUE(Scene().GetNodes(ASceneManager::SceneLayer).empty());
    auto orbit = Push();
    Down(120, 80);
    // The expected centre is computed after the press this time, which works because a press does
    // not move the camera.
    EXPECT_EQ(orbit->GetOrbitCenter(), ExpectedCentre());
}

// The names are compared letter by letter, including the spelling Constraied. Five are read
// through the virtual call on an object, the walk editor's through its static class id.
TEST_F(SceneViewTest, CameraEditorsCarryTheirClassNames)
{
    EXPECT_EQ(ACameraEditorPan().GetRuntimeClassId().GetName(), L"ACameraEditorPan");
    EXPECT_EQ(ACameraEditorRotate().GetRuntimeClassId().GetName(), L"ACameraEditorRotate");
    EXPECT_EQ(ACameraEditorConstraiedObit().GetRuntimeClassId().GetName(), L"ACameraEditorConstraiedObit");
    EXPECT_EQ(ACameraEditorZoom().GetRuntimeClassId().GetName(), L"ACameraEditorZoom");
    EXPECT_EQ(ACameraEditorZoomRect().GetRuntimeClassId().GetName(), L"ACameraEditorZoomRect");
    EXPECT_EQ(ACameraEditorWalk::GetClassId().GetName(), L"ACameraEditorWalk");
}

} // namespace
} // namespace ZymTest
