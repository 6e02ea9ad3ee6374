// The move and rotate editors through the editor manager: picking, the arrow hover, the constrained
// drag, the one undo step per drag and what it regenerates.
#include "EditorViewFixture.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/AMoveEditor.h>
#include <ZymDataView/ARotateEditor.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizGeom/AAxesWidget.h>

#include <functional>
#include <limits>

namespace ZymTest
{
namespace
{

// The overlay nodes of both editors, in the order they add them.
const size_t GroupAt = 0;
const size_t AxesAt = 1;
const size_t DragLineAt = 2;
const size_t AxisLineAt = 3;

std::shared_ptr<AEditor> MakeMove()
{
    return std::make_shared<AMoveEditor>();
}
std::shared_ptr<AEditor> MakeRotate()
{
    return std::make_shared<ARotateEditor>();
}

struct EditorKind
{
    std::string name;
    std::function<std::shared_ptr<AEditor>()> make;
};

const EditorKind BothEditors[] = {{"Move", MakeMove}, {"Rotate", MakeRotate}};

// One drag with a box at the origin, whose widget sits at pixel (100, 100).
struct DragCase
{
    std::string name;
    bool alongX; // looking along x (z up the window) instead of from above
    double x0, y0, x1, y1;
    AMath::Vector3 offset;
};

const DragCase DragCases[] = {
    // Diagonal drags: only the arrow's own axis may follow.
    {"XArrow", false, 110, 100, 160, 50, AMath::Vector3(100, 0, 0)},
    {"YArrow", false, 100, 90, 150, 40, AMath::Vector3(0, 100, 0)},
    {"ZArrowOnTheVerticalPlane", true, 100, 90, 150, 40, AMath::Vector3(0, 0, 100)},
    {"AwayFromTheWidgetFreeOnTheGround", false, 60, 140, 110, 90, AMath::Vector3(100, 100, 0)},
};

struct DragWith
{
    std::string name;
    EditorKind editor;
    DragCase drag;
};

std::vector<DragWith> AllDrags()
{
    std::vector<DragWith> cases;
    for (const EditorKind& editor : BothEditors)
        for (const DragCase& drag : DragCases)
            cases.push_back({editor.name + "_" + drag.name, editor, drag});
    return cases;
}

class ConstrainedDrag : public EditorViewTest, public ::testing::WithParamInterface<DragWith>
{
};

TEST_P(ConstrainedDrag, MovesAlongTheArrowInOneUndoStep)
{
    const DragCase& c = GetParam().drag;
    if (c.alongX)
        LookAlongX();
    // Turned a quarter about z, the box still covers x and y from 0 to 100.
    const AMath::Vector3 start(100, 0, 0);
    auto box = AddBox(start);
    box->SetRotation(AMath::Vector3(0, 0, 90));
    box->Regenerate(8);
    SelectNodes({box});
    Push(GetParam().editor.make());

    EXPECT_EQ(Drag(c.x0, c.y0, c.x1, c.y1) & AEditor::DrawFlag, AEditor::DrawFlag);
    EXPECT_EQ(Text(box->GetTranslation()), Text(start + c.offset));
    EXPECT_EQ(Text(box->GetRotation()), "0.000 0.000 90.000");
    EXPECT_EQ(Steps(), 1u);
    // The node shows where the instance went.
    AModelContext context;
    EXPECT_EQ(Text(box->GetSceneNode(context)->GetTransform().getTrans()), Text(start + c.offset));
    Undo();
    EXPECT_EQ(Text(box->GetTranslation()), Text(start));
}

INSTANTIATE_TEST_SUITE_P(BothEditors, ConstrainedDrag, ::testing::ValuesIn(AllDrags()), CaseName());

class EitherEditor : public EditorViewTest, public ::testing::WithParamInterface<EditorKind>
{
};

TEST_P(EitherEditor, OnlyADragThatLeavesThePressPixelMoves)
{
    auto box = AddBox(AMath::Vector3::ZERO);
    SelectNodes({box});
    Push(GetParam().make());

    // Press and release on the same pixel, also after wandering off and back.
    Move(110, 100);
    Down(110, 100);
    Up(110, 100);
    Down(110, 100);
    Move(150, 100, AContextEvent::LeftButton);
    Move(110, 100, AContextEvent::LeftButton);
    Up(110, 100);
    // A release without a press on this editor: the hover point is no press point.
    Move(110, 100);
    Up(160, 100);

    EXPECT_EQ(Text(box->GetTranslation()), "0.000 0.000 0.000");
    EXPECT_EQ(Steps(), 0u);
    EXPECT_FALSE(OverlayNode<AGroupSceneNode>(GroupAt)->IsVisible());
    EXPECT_FALSE(OverlayNode<ALineNode>(DragLineAt)->IsVisible());
    EXPECT_EQ(Text(OverlayNode<AAxesWidget>(AxesAt)->GetTransform().getTrans()), "-0.100 -0.100 -0.100");
}

TEST_P(EitherEditor, SeveralInstancesMoveTogetherAndCanBeDraggedAgain)
{
    auto near = AddBox(AMath::Vector3(0, 0, 20));
    auto far = AddBox(AMath::Vector3(-150, -100, 0));
    SelectNodes({near, far});
    Push(GetParam().make());

    // The widget sits at the minimum corner of both boxes, pixel (25, 150), not at their centre (a box
    // node's bounds reach 0.1 beyond its faces).
    auto axes = OverlayNode<AAxesWidget>(AxesAt);
    ASSERT_NE(axes, nullptr);
    EXPECT_TRUE(axes->IsVisible());
    EXPECT_EQ(Text(axes->GetTransform().getTrans()), "-150.100 -100.100 -0.100");

    Drag(35, 150, 85, 150);
    EXPECT_EQ(Text(near->GetTranslation()), "100.000 0.000 20.000");
    EXPECT_EQ(Text(far->GetTranslation()), "-50.000 -100.000 0.000");
    EXPECT_EQ(Text(axes->GetTransform().getTrans()), "-50.100 -100.100 -0.100");

    // The same selection again, by the Y arrow of the widget in its new place (pixel 75, 150).
    Drag(75, 140, 75, 90);
    EXPECT_EQ(Text(near->GetTranslation()), "100.000 100.000 20.000");
    EXPECT_EQ(Text(far->GetTranslation()), "-50.000 0.000 0.000");
    EXPECT_EQ(Steps(), 2u);

    Undo();
    Undo();
    EXPECT_EQ(Text(near->GetTranslation()), "0.000 0.000 20.000");
    EXPECT_EQ(Text(far->GetTranslation()), "-150.000 -100.000 0.000");
}

TEST_P(EitherEditor, ANodeSelectedTwiceMovesOnceAndRegeneratesOnlyAtTheRelease)
{
    auto box = AddBox(AMath::Vector3::ZERO);
    auto other = AddBox(AMath::Vector3(-100, -100, 0));
    SelectNodes({box, other, box});
    Push(GetParam().make());
    EXPECT_EQ(OverlayNode<AGroupSceneNode>(GroupAt)->GetChildCount(), 2);

    // Widget at pixel (50, 150): the X arrow, dragged by 50 pixels.
    Move(60, 150);
    Down(60, 150);
    for (int x = 70; x <= 110; x += 10)
        Move(x, 150, AContextEvent::LeftButton);
    EXPECT_EQ(box->regenerations, 0);
    EXPECT_EQ(other->regenerations, 0);
    EXPECT_EQ(Text(box->GetTranslation()), "0.000 0.000 0.000");
    EXPECT_TRUE(OverlayNode<AGroupSceneNode>(GroupAt)->IsVisible());
    EXPECT_EQ(Text(OverlayNode<AGroupSceneNode>(GroupAt)->GetTransform().getTrans()), "100.000 0.000 0.000");

    Up(110, 150);
    EXPECT_EQ(Text(box->GetTranslation()), "100.000 0.000 0.000");
    EXPECT_EQ(Text(other->GetTranslation()), "0.000 -100.000 0.000");
    EXPECT_EQ(box->regenerations, 1);
    EXPECT_EQ(other->regenerations, 1);
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(LastStepItems(), 2);
}

TEST_P(EitherEditor, ThePickStageReplacesTheSelectionWithoutAnnouncingIt)
{
    auto first = AddBox(AMath::Vector3::ZERO);
    auto second = AddBox(AMath::Vector3(-100, -100, 0));
    int announced = 0;
    AEventHandle handle = ASelectElementEvent::RegisterObserver([&](ASelectElementEvent&) { ++announced; });
    // Nothing held: the editor picks. What is selected meanwhile is replaced by the pick.
    Push(GetParam().make());
    EXPECT_FALSE(OverlayNode<AAxesWidget>(AxesAt)->IsVisible());
    SelectNodes({second});

    // Over the first box (pixels 100 to 150 across, 50 to 100 down), then a Ctrl-click.
    EXPECT_EQ(Move(120, 80), AEditor::DrawFlag);
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::HighlightLayer), std::to_string(long(first->GetId())));
    EXPECT_EQ(Down(120, 80, AContextEvent::LeftButton | AContextEvent::Control), AEditor::DrawFlag);
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), std::to_string(long(first->GetId())));
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(OverlayNode<AAxesWidget>(AxesAt)->IsVisible());
    Up(120, 80);

    // Held now: the next press on the X arrow drags.
    Drag(110, 100, 160, 100);
    EXPECT_EQ(Text(first->GetTranslation()), "100.000 0.000 0.000");
    handle.Disconnect();
}

TEST_P(EitherEditor, ARecordOfAnotherKindIsReportedAndSkipped)
{
    auto box = AddBox(AMath::Vector3::ZERO);
    auto stray = std::make_shared<AGroupSceneNode>();
    stray->SetId(5);
    Scene().AddSelectedNode(std::make_shared<ASelectedNode>(stray), ASceneManager::SelectionLayer);
    AModelContext context;
    Scene().AddSelectedNode(std::make_shared<ASelectedNode>(box->GetSceneNode(context)),
                            ASceneManager::SelectionLayer);
    LogCapture log;
    Push(GetParam().make());
    EXPECT_TRUE(LoggedExactly(log, {"EntityElement is NULL!"}, ZymCore::LOG_CRITICAL));
    Drag(110, 100, 160, 100);
    EXPECT_EQ(Text(box->GetTranslation()), "100.000 0.000 0.000");
}

TEST_P(EitherEditor, AbortingTakesTheGuidesAway)
{
    auto box = AddBox(AMath::Vector3::ZERO);
    SelectNodes({box});
    Push(GetParam().make());
    EXPECT_EQ(Overlay().size(), GetParam().name == "Rotate" ? 4u : 3u);
    Manager().ClearAllEditors();
    EXPECT_TRUE(Overlay().empty());
}

INSTANTIATE_TEST_SUITE_P(Editors, EitherEditor, ::testing::ValuesIn(BothEditors), CaseName());

TEST_F(EditorViewTest, MoveEditorRestartsOnARightReleaseAndListsNoParameters)
{
    auto box = AddBox(AMath::Vector3::ZERO);
    SelectNodes({box});
    auto move = std::make_shared<AMoveEditor>();
    Push(move);
    auto set = std::make_shared<AParameterItemSet>();
    move->ListParameters(set, 1);
    EXPECT_EQ(set->GetSize(), 0);

    EXPECT_EQ(RightUp(50, 50), AEditor::DrawFlag);
    EXPECT_EQ(Manager().TopEditor(), move);
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), "");
    ASSERT_EQ(Overlay().size(), 3u);
    for (const auto& node : Overlay())
        EXPECT_FALSE(node->IsVisible());
    // Picking again: a press where nothing is stays in the pick stage and moves nothing.
    Move(20, 20);
    Drag(20, 20, 60, 20);
    EXPECT_EQ(Text(box->GetTranslation()), "0.000 0.000 0.000");
    EXPECT_EQ(Steps(), 0u);
}

// The rotate editor's axis line, its right release, and what its commit regenerates.
class RotateEditorTest : public EditorViewTest
{
protected:
    void SetUp() override
    {
        EditorViewTest::SetUp();
        auto& commands = ACommandManager::Instance();
        commands.registerCommand(L"Select", new ScriptedEditorCommand(&journal));
        commands.mapCommand(6000, L"Select");
        Manager().SetDefaultCommand(6000);
        box = AddBox(AMath::Vector3::ZERO);
        SelectNodes({box});
        rotate = std::make_shared<ARotateEditor>();
        Push(rotate);
    }
    // The editors write to the journal as they go.
    void TearDown() override
    {
        view.reset();
        EditorViewTest::TearDown();
    }
    Journal journal;
    std::shared_ptr<CountingBox> box;
    std::shared_ptr<ARotateEditor> rotate;
};

TEST_F(RotateEditorTest, HoveringAnArrowShowsItsAxisLine)
{
    auto line = OverlayNode<ALineNode>(AxisLineAt);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsVisible());

    EXPECT_EQ(Move(100, 90), AEditor::DrawFlag);
    EXPECT_TRUE(line->IsVisible());
    EXPECT_FALSE(line->IsShowText());
    auto axes = OverlayNode<AAxesWidget>(AxesAt);
    const AMath::Vector3 centre = axes->GetTransform().getTrans();
    EXPECT_EQ(Text(line->GetStartPt()), Text(centre - AMath::Vector3(0, 1000, 0)));
    EXPECT_EQ(Text(line->GetEndPt()), Text(centre + AMath::Vector3(0, 1000, 0)));
    auto yArrow = *std::next(axes->GetArrows().begin());
    const auto arrowStyle = std::dynamic_pointer_cast<AFaceStyle>(yArrow->GetStyle(FaceStyleIndex));
    EXPECT_FALSE(arrowStyle->IsTransparent());
    EXPECT_EQ(line->GetStyle(LineStyleIndex)->GetColor(), arrowStyle->GetColor());
    EXPECT_EQ(line->GetStyle(LineStyleIndex)->GetColor(), AMath::ColourValue(0.0f, 1.0f, 0.0f, 0.3f));

    Move(30, 30);
    EXPECT_FALSE(line->IsVisible());
    EXPECT_TRUE(arrowStyle->IsTransparent());
}

TEST_F(RotateEditorTest, ACommitRegeneratesWhatIsConnectedAndTellsTheView)
{
    // A box placed against the moved one follows it when the document regenerates.
    auto follower = std::make_shared<CountingBox>();
    follower->SetTypeElementId(boxes.typeId);
    follower->SetTranslation(AMath::Vector3(-100, -100, 0));
    follower->AddConnectReference(L"P", box->GetId());
    boxes.document.AddElement(follower, true);
    boxes.document.GetUndoManager()->Clear();
    follower->regenerations = 0;

    std::vector<long> updated;
    AEventHandle handle = AUpdateElementEvent::RegisterObserver(
        [&](AUpdateElementEvent& event) { updated.push_back(long(event.GetElement()->GetId())); });
    Drag(110, 100, 160, 100);
    handle.Disconnect();

    EXPECT_EQ(Text(box->GetTranslation()), "100.000 0.000 0.000");
    EXPECT_EQ(box->regenerations, 1);
    EXPECT_EQ(follower->regenerations, 1);
    EXPECT_EQ(updated, std::vector<long>{long(box->GetId())});
}

TEST_F(RotateEditorTest, ARightReleaseEndsTheEditorKeepingTheSelection)
{
    Drag(110, 100, 160, 100);
    journal.clear();
    EXPECT_EQ(RightUp(10, 10), AEditor::FinishFlag);
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), std::to_string(long(box->GetId())));
    EXPECT_TRUE(Overlay().empty());
    ASSERT_NE(Manager().TopEditor(), nullptr);
    EXPECT_NE(Manager().TopEditor(), rotate);
    EXPECT_EQ(journal, Journal({"load Select", "start 6000"}));
}

// Pointer events at no window position, in the middle of a drag on the X arrow of a selected box.
struct OffWindowCase
{
    std::string name;
    std::function<int(AEditorMgr&, AContextEvent&)> send;
    double x, y;
    uint32_t flags;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

int SendMove(AEditorMgr& manager, AContextEvent& event)
{
    return manager.OnMouseMove(event);
}
int SendWheel(AEditorMgr& manager, AContextEvent& event)
{
    event.wheelDelta = AContextEvent::WheelNotch;
    return manager.OnMouseWheel(event);
}
int SendDown(AEditorMgr& manager, AContextEvent& event)
{
    return manager.OnLButtonDown(event);
}
int SendUp(AEditorMgr& manager, AContextEvent& event)
{
    return manager.OnLButtonUp(event);
}
int SendRightDown(AEditorMgr& manager, AContextEvent& event)
{
    return manager.OnRButtonDown(event);
}
int SendRightUp(AEditorMgr& manager, AContextEvent& event)
{
    return manager.OnRButtonUp(event);
}

const OffWindowCase OffWindowCases[] = {
    {"WheelAtNaN", SendWheel, NaN, 100, 0},
    {"WheelAtInfinity", SendWheel, 100, Inf, 0},
    {"MiddleDragToNaN", SendMove, NaN, NaN, AContextEvent::MiddleButton},
    {"LeftDragToInfinity", SendMove, -Inf, 100, AContextEvent::LeftButton},
    {"ReleaseAtNaN", SendUp, NaN, 100, 0},
    {"ReleaseFarBeyondAnyWindow", SendUp, 1e300, 100, 0},
    {"PressAtNaN", SendDown, 100, NaN, AContextEvent::LeftButton},
    {"RightPressAtNaN", SendRightDown, NaN, 0, 0},
    {"RightReleaseAtNaN", SendRightUp, NaN, 0, 0},
};

class OffWindowPointer : public EditorViewTest, public ::testing::WithParamInterface<OffWindowCase>
{
};

TEST_P(OffWindowPointer, ReachesNoEditorAndLeavesCameraAndDocumentAlone)
{
    auto box = AddBox(AMath::Vector3::ZERO);
    SelectNodes({box});
    Push(std::make_shared<AMoveEditor>());
    Move(110, 100);
    Down(110, 100);
    const AMath::Matrix4 camera = Scene().GetCamera()->ViewMatrix();

    const OffWindowCase& c = GetParam();
    AContextEvent event = MouseAt(c.x, c.y, c.flags);
    EXPECT_EQ(c.send(Manager(), event), 0);
    EXPECT_EQ(Scene().GetCamera()->ViewMatrix(), camera);
    EXPECT_EQ(Text(box->GetTranslation()), "0.000 0.000 0.000");
    EXPECT_EQ(Steps(), 0u);

    // The drag goes on as if the event had not come.
    Move(160, 100, AContextEvent::LeftButton);
    Up(160, 100);
    EXPECT_EQ(Text(box->GetTranslation()), "100.000 0.000 0.000");
    EXPECT_EQ(Steps(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MoveEditor, OffWindowPointer, ::testing::ValuesIn(OffWindowCases), CaseName());

} // namespace
} // namespace ZymTest
