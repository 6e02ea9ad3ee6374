// The built-in commands through the command route over three boxes: align, delete, undo and redo,
// the projection switch, fit, the render-state helpers and the selection commands.
#include "DataViewTestUtil.h"

#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataView/AAlignElementXCommand.h>
#include <ZymDataView/AAlignElementYCommand.h>
#include <ZymDataView/AChangeCameraTypeCommand.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/ADelElementCommand.h>
#include <ZymDataView/AFitCommand.h>
#include <ZymDataView/ARedoCommand.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymDataView/ASelectByClickCommand.h>
#include <ZymDataView/ASelectByRectCommand.h>
#include <ZymDataView/ASelectCommand.h>
#include <ZymDataView/ASelectEditor.h>
#include <ZymDataView/ASelectEditorByRect.h>
#include <ZymDataView/AUndoCommand.h>
#include <ZymDataView/FindInstanceElement.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/AViewport.h>

#include <sstream>

namespace ZymTest
{
namespace
{

// Runs the built-in commands on a scene of three boxes, mostly by numeric id through the command
// route, and checks the elements, scene layers, undo list, viewport and editor stack they leave.
// The fixture's set-up files each command under a name and maps an id to that name, so Run and
// Update need nothing but the id. Both hand the route the view's own context, which ties the
// command to this view and its selection. Tests that count undo steps or frames take the count
// first and compare the difference, because set-up leaves entries of its own.
enum Id : unsigned int
{
    SelectId = 6000,
    FitId = 6006,
    SelectByClickId = 6020,
    SelectByRectId = 6021,
    DeleteId = 6022,
    OrthoViewId = 6040,
    AlignYId = 6051,
    AlignXId = 6052,
    UndoId = 57643,
    RedoId = 57644
};

// Default stream formatting drops trailing zeros, so 5.0 gives 5 and a whole vector reads like (0,
// 5, 0); the expected strings in the cases depend on that. A negative zero would print as -0 and
// not match.
std::string Text(const AMath::Vector3& v)
{
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

// The three boxes' view with the built-in commands filed and mapped as the document UI does.
class BuiltinCommandTest : public SceneViewTest
{
public:
    // The manager is a single shared instance, yet each name must register successfully again in
    // each test. An id used by Run or Update has to be mapped here first.
    void SetUp() override
    {
        SceneViewTest::SetUp();
        File(L"Select", SelectId, new ASelectCommand());
        File(L"Fit", FitId, new AFitCommand());
        File(L"SelectByClick", SelectByClickId, new ASelectByClickCommand());
        File(L"SelectByRect", SelectByRectId, new ASelectByRectCommand());
        File(L"Delete", DeleteId, new ADelElementCommand());
        File(L"OrthoView", OrthoViewId, new AChangeCameraTypeCommand());
        File(L"AlignY", AlignYId, new AAlignElementYCommand());
        File(L"AlignX", AlignXId, new AAlignElementXCommand());
        File(L"Undo", UndoId, new AUndoCommand());
        File(L"Redo", RedoId, new ARedoCommand());
    }

    // The name is registered before the id is mapped to it. A failed assertion returns from this
    // helper only, so SetUp carries on with the next command, but the failure is fatal to the test
    // and its body is not run.
    static void File(const std::wstring& name, unsigned int id, ACommand* command)
    {
        ASSERT_TRUE(ACommandManager::Instance().registerCommand(name, command));
        ASSERT_TRUE(ACommandManager::Instance().mapCommand(id, name));
    }
    bool Run(unsigned int id) { return ACommandRoute::Instance().OnCommand(id, view->GetViewContext()); }
    RecordingCmdUI Update(unsigned int id)
    {
        // A new recorder for each call, so no state from an earlier update can show up in the
        // answer.
        RecordingCmdUI ui;
        ACommandRoute::Instance().OnUpdateCommandUI(id, &ui, view->GetViewContext());
        return ui;
    }
    // Places the boxes without recording the moves for undo.
    void Place(const std::vector<AMath::Vector3>& at)
    {
        // A named local, so it lasts until Place returns and covers each move below; an unnamed
        // temporary would end before the first one. The align tests rely on recording being on
        // again afterwards, as they expect one new step.
        AUndoSetter quiet(&document.document);
        // The list may be shorter than the boxes, and the rest then stay where they are. It must
        // not be longer, since the index is not checked.
        for (size_t i = 0; i < at.size(); ++i)
            boxes[i]->SetTranslation(at[i]);
    }
    // Joins the positions in box order with single spaces, whatever the order of selection; the
    // separator is left out only while the text is still empty.
    std::string Translations()
    {
        std::string text;
        for (const auto& box : boxes)
            text += (text.empty() ? "" : " ") + Text(box->GetTranslation());
        return text;
    }
    std::shared_ptr<ASceneNode> NodeOf(int box)
    {
        AModelContext context;
        return boxes[box]->GetSceneNode(context);
    }
    // The list is not empty after set-up, so a test compares with a count it took earlier, never
    // with zero.
    size_t UndoSteps() { return document.document.GetUndoManager()->GetUndoList().size(); }
    // The order matters to the align commands: box 0 is the first record and so the one the others
    // line up on.
    void SelectAll() { view->Select({boxes[0]->GetId(), boxes[1]->GetId(), boxes[2]->GetId()}); }
};

// The aligned text is in the form Translations gives, all three boxes in box order.
struct AlignCase
{
    std::string name;
    unsigned int id;
    std::string aligned;
};

class AlignTest : public BuiltinCommandTest, public ::testing::WithParamInterface<AlignCase>
{
};

// Two boxes have to move, yet the undo list may grow by one entry only, and a single undo must put
// both back.
TEST_P(AlignTest, LinesUpOnTheFirstInOneUndoStep)
{
    Place({{0, 5, 0}, {10, 20, 3}, {4, -2, 7}});
    const std::string placed = Translations();
    SelectAll();
    const size_t steps = UndoSteps();
    EXPECT_TRUE(Run(GetParam().id));
    EXPECT_EQ(Translations(), GetParam().aligned);
    // Fatal on failure, because the undo below would otherwise take back something other than the
    // alignment.
    ASSERT_EQ(UndoSteps(), steps + 1);
    // The nodes moved with the elements.
    EXPECT_EQ(Scene().GetNodes(ASceneManager::SceneLayer).back()->GetTransform(), NodeOf(2)->GetTransform());
    EXPECT_TRUE(Run(UndoId));
    EXPECT_EQ(Translations(), placed);
}

// From (0, 5, 0), (10, 20, 3) and (4, -2, 7), AlignX gives the later boxes the first one's y, 5,
// and keeps their x and z. AlignY gives them its x, 0, and keeps y and z. So each command is named
// after the direction of the resulting row, not the coordinate it changes.
INSTANTIATE_TEST_SUITE_P(Axes, AlignTest,
                         ::testing::Values(AlignCase{"AlignX", AlignXId, "(0, 5, 0) (10, 5, 3) (4, 5, 7)"},
                                           AlignCase{"AlignY", AlignYId, "(0, 5, 0) (0, 20, 3) (0, -2, 7)"}),
                         CaseName());

TEST_F(BuiltinCommandTest, AlignNeedsAnInstanceFirstAndSkipsOthersLater)
{
    Place({{0, 5, 0}, {10, 20, 3}, {4, -2, 7}});
    // A record of a node that names the box type, not an instance.
    auto typeNode = std::make_shared<AEntitySceneNode>();
    // The document does have an element of this id, so a lookup succeeds but finds something that
    // is not an instance.
    typeNode->SetId(long(document.typeId));
    auto typeRecord = std::make_shared<ASelectedNode>(typeNode);
    auto record = [&](int box) { return std::make_shared<ASelectedNode>(NodeOf(box)); };

    // The type record stands first, so there is no instance to line up on: the command must fail
    // with its message although two valid instances follow.
    Scene().SetSelectedNodes(ASceneManager::SelectedNodeList{typeRecord, record(0), record(1)},
                             ASceneManager::SelectionLayer);
    // Run directly rather than through the route, so the context has to be set by hand before
    // Execute.
    AAlignElementXCommand alignX;
    alignX.SetViewContext(Context());
    const size_t steps = UndoSteps();
    {
        // The inner scope ends this capture before the second half, which has a capture of its own
        // that must stay empty.
        LogCapture log;
        EXPECT_TRUE(FailedWith(!alignX.Execute(), log, {"Invalid Element Instace!"}));
    }
    EXPECT_EQ(UndoSteps(), steps);

    // Now box 2 leads with x = 4. The type record is passed over without a message and box 0 goes
    // from x = 0 to x = 4. Box 1 is not selected and keeps x = 10, which also shows that the
    // failed command above moved nothing.
    Scene().SetSelectedNodes(ASceneManager::SelectedNodeList{record(2), typeRecord, record(0)},
                             ASceneManager::SelectionLayer);
    AAlignElementYCommand alignY;
    alignY.SetViewContext(Context());
    LogCapture log;
    EXPECT_TRUE(alignY.Execute());
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(Translations(), "(4, 5, 0) (10, 20, 3) (4, -2, 7)");
}

TEST_F(BuiltinCommandTest, DeleteRemovesTheSelectionInOneStepThatUndoBringsBack)
{
    view->Select({boxes[0]->GetId(), boxes[2]->GetId()});
    // Sends the cursor to box 1, which is not deleted, before the command runs; the highlight
    // layer must be empty afterwards as well as the selection layer.
    Move(kCentreX[1], kCentreY);
    const size_t steps = UndoSteps();
    EXPECT_TRUE(Update(DeleteId).enabled);
    EXPECT_TRUE(Run(DeleteId));
    EXPECT_EQ(document.document.FindElement(boxes[0]->GetId()), nullptr);
    EXPECT_EQ(document.document.FindElement(boxes[2]->GetId()), nullptr);
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), IdOf(1));
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), "");
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::HighlightLayer), "");
    EXPECT_EQ(UndoSteps(), steps + 1);
    // The deletion emptied the selection, and the command needs at least one selected instance.
    EXPECT_EQ(Update(DeleteId).enabled, 0);

    EXPECT_TRUE(Run(UndoId));
    // Undo puts them back last removed first.
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), IdOf(1) + " " + IdOf(2) + " " + IdOf(0));
    // The two orders differ after the undo. Box 0 was removed before box 2, so box 2 returns first
    // and box 0 last, behind box 1 in the scene layer, while the document still lists them as 0,
    // 1, 2.
    EXPECT_EQ(document.Listed(), IdOf(0) + " " + IdOf(1) + " " + IdOf(2));
}

// The box type goes together with its last instance. One undo has to bring back the type and all
// three instances, so the removal of the type must belong to the same step.
TEST_F(BuiltinCommandTest, DeleteOfTheLastInstancesTakesTheTypeAndUndoRestoresAll)
{
    SelectAll();
    EXPECT_TRUE(Run(DeleteId));
    EXPECT_EQ(document.document.FindElement(document.typeId), nullptr);
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), "");
    EXPECT_TRUE(Run(UndoId));
    EXPECT_NE(document.document.FindElement(document.typeId), nullptr);
    EXPECT_EQ(Scene().GetNodes(ASceneManager::SceneLayer).size(), 3u);
}

// Set-up leaves undo steps behind, the last of which created box 2, so the first undo takes that
// box away and the redo returns it.
TEST_F(BuiltinCommandTest, UndoAndRedoAreEnabledByTheirLists)
{
    EXPECT_EQ(Update(UndoId).enabled, 1);
    EXPECT_EQ(Update(RedoId).enabled, 0);
    EXPECT_TRUE(Run(UndoId));
    EXPECT_EQ(document.document.FindElement(boxes[2]->GetId()), nullptr);
    EXPECT_EQ(Update(RedoId).enabled, 1);
    EXPECT_TRUE(Run(RedoId));
    EXPECT_NE(document.document.FindElement(boxes[2]->GetId()), nullptr);
    EXPECT_EQ(Update(RedoId).enabled, 0);
    document.document.GetUndoManager()->Clear();
    EXPECT_EQ(Update(UndoId).enabled, 0);
    EXPECT_FALSE(Run(UndoId));
    // Without a view nothing is enabled.
    RecordingCmdUI ui;
    // Update passes the view's context, so the case without one calls the route directly with a
    // recorder of its own.
    ACommandRoute::Instance().OnUpdateCommandUI(UndoId, &ui, nullptr);
    EXPECT_EQ(ui.enabled, 0);
}

TEST_F(BuiltinCommandTest, OrthoViewTogglesTheProjectionAndShowsChecked)
{
    AViewport& viewport = *Window().GetViewport();
    // Set explicitly, so that the toggle starts from a known projection and not from the
    // viewport's default.
    viewport.SetType(AViewport::PT_PERSPECTIVE);
    EXPECT_EQ(Update(OrthoViewId).checked, 0);
    Run(OrthoViewId);
    EXPECT_EQ(viewport.GetType(), AViewport::PT_ORTHOGRAPHIC);
    EXPECT_EQ(Update(OrthoViewId).checked, 1);
    Run(OrthoViewId);
    EXPECT_EQ(viewport.GetType(), AViewport::PT_PERSPECTIVE);
    // From the raw value 5 the toggle has to end in perspective, so the command must cope with a
    // stored type other than the two it switches between.
    viewport.SetType(static_cast<AViewport::ProjectionType>(5));
    Run(OrthoViewId);
    EXPECT_EQ(viewport.GetType(), AViewport::PT_PERSPECTIVE);
}

TEST_F(BuiltinCommandTest, FitLooksAtTheSceneBox)
{
    // Camera and viewport are copied before the command runs; copied later, they would already
    // contain its fit and the operator would fit them a second time.
    ACamera camera(*Scene().GetCamera());
    AViewport viewport(*Window().GetViewport());
    ACameraOperator(&camera, &viewport).FitAll(Scene().GetBBox());
    Run(FitId);
    EXPECT_EQ(FormatMatrix(Scene().GetCamera()->ViewMatrix()), FormatMatrix(camera.ViewMatrix()));
    EXPECT_EQ(Window().GetViewport()->GetZoom(), viewport.GetZoom());
}

// What each render-state change or view command leaves drawn.
struct FrameCase
{
    std::string name;
    // Gets both the fixture and the context: the helper cases use the context, while the cases
    // that run a mapped command call Run on the fixture.
    std::function<void(BuiltinCommandTest&, AViewContext*)> action;
    int frames;
};

class CommandFrameTest : public BuiltinCommandTest, public ::testing::WithParamInterface<FrameCase>
{
};

// The frame counter keeps running, so only the difference across the action is compared, and it
// must match exactly: one redraw too many fails as well.
TEST_P(CommandFrameTest, DrawsOnlyWhatIsSeen)
{
    const int before = FramesDrawn();
    GetParam().action(*this, Context());
    EXPECT_EQ(FramesDrawn() - before, GetParam().frames);
}

// The select filter and select method leave the picture as it is and must draw nothing. The
// display style, workplane, camera and projection changes must each draw one frame.
INSTANTIATE_TEST_SUITE_P(
    Changes, CommandFrameTest,
    ::testing::Values(
        FrameCase{"SelectFilter",
                  [](BuiltinCommandTest&, AViewContext* c)
                  { EXPECT_TRUE(ARenderStateCommand::SetSelectFilter(2, c)); },
                  0},
        FrameCase{"SelectMethod",
                  [](BuiltinCommandTest&, AViewContext* c)
                  { EXPECT_TRUE(ARenderStateCommand::SetSelectMethod(1, c)); },
                  0},
        FrameCase{"DisplayStyle",
                  [](BuiltinCommandTest&, AViewContext* c) { ARenderStateCommand::SetDisplayStyle(5, c); },
                  1},
        FrameCase{"Workplane",
                  [](BuiltinCommandTest&, AViewContext* c) { ARenderStateCommand::SetWorkplaneOn(false, c); },
                  1},
        FrameCase{"StandardView",
                  [](BuiltinCommandTest&, AViewContext* c)
                  { EXPECT_TRUE(ARenderStateCommand::SetStdCamera(7, c)); },
                  1},
        FrameCase{"Fit", [](BuiltinCommandTest& t, AViewContext*) { EXPECT_TRUE(t.Run(FitId)); }, 1},
        FrameCase{"OrthoView", [](BuiltinCommandTest& t, AViewContext*) { EXPECT_TRUE(t.Run(OrthoViewId)); },
                  1}),
    CaseName());

TEST_F(BuiltinCommandTest, RenderStateHelpersKeepWhatTheyAreGiven)
{
    EXPECT_EQ(ARenderStateCommand::GetSelectFilter(Context()), 15);
    EXPECT_TRUE(ARenderStateCommand::SetSelectFilter(4, Context()));
    EXPECT_EQ(ARenderStateCommand::GetSelectFilter(Context()), 4);
    EXPECT_EQ(Window().GetRenderState().m_SelectFilter, 4);
    // The database view's state records it as its pick mask.
    EXPECT_EQ(document.DBView()->GetViewState().GetPickMode(), 4);
    // Changing the select filter must leave the display mode alone; it still reads 15 although the
    // pick mode is now 4.
    EXPECT_EQ(document.DBView()->GetViewState().GetDisplayMode(), 15);

    // 21 is binary 10101; clearing the bit of value 4 leaves 10001, the 17 expected below.
    ARenderStateCommand::SetDisplayStyle(21 & ~4, Context());
    EXPECT_EQ(ARenderStateCommand::GetDisplayStyle(Context()), 17);
    ARenderStateCommand::SetWorkplaneOn(false, Context());
    EXPECT_FALSE(ARenderStateCommand::IsWorkplaneOn(Context()));

    ACamera camera(*Scene().GetCamera());
    AViewport viewport(*Window().GetViewport());
    ACameraOperator(&camera, &viewport).SetStdView(5);
    ARenderStateCommand::SetStdCamera(5, Context());
    EXPECT_EQ(FormatMatrix(Scene().GetCamera()->ViewMatrix()), FormatMatrix(camera.ViewMatrix()));
}

TEST_F(BuiltinCommandTest, RenderStateHelpersWithoutAWindowAreNeutral)
{
    // A view with no render window: the setter fails with a message and the getter answers 0.
    AView3d bare;
    LogCapture log;
    EXPECT_TRUE(FailedWith(!ARenderStateCommand::SetSelectMethod(1, bare.GetViewContext().get()), log,
                           {"Render Target is NULL!"}));
    EXPECT_EQ(ARenderStateCommand::GetSelectMethod(bare.GetViewContext().get()), 0);
    LogCapture nullLog;
    EXPECT_TRUE(
        FailedWith(!ARenderStateCommand::SetSelectFilter(2, nullptr), nullLog, {"ViewContext is NULL!"}));
    // Without a context the filter reads 15, the same value a new window has in the test above.
    EXPECT_EQ(ARenderStateCommand::GetSelectFilter(nullptr), 15);
}

// Which editor a sequence of selection commands leaves on top, and which commands show checked.
struct SelectCase
{
    std::string name;
    // Must not be empty, because the last id is also the one the top editor is expected to carry.
    std::vector<unsigned int> run;
    bool band;           // the top editor is the band editor, else the click editor
    std::string checked; // of Select, SelectByClick, SelectByRect
};

class SelectCommandTest : public BuiltinCommandTest, public ::testing::WithParamInterface<SelectCase>
{
};

TEST_P(SelectCommandTest, TheLastExplicitChoiceDecidesWhatSelectStarts)
{
    for (unsigned int id : GetParam().run)
        EXPECT_TRUE(Run(id));
    std::shared_ptr<AEditor> top = Manager().TopEditor();
    ASSERT_NE(top, nullptr);
    // Each selection command replaces the editor before it, so even three in a row leave one on
    // the stack.
    EXPECT_EQ(Manager().GetEditorCount(), 1u);
    // The editor carries the id of the command that was run, also when Select starts the band
    // editor chosen earlier by SelectByRect.
    EXPECT_EQ(top->GetId(), GetParam().run.back());
    if (GetParam().band)
        EXPECT_NE(std::dynamic_pointer_cast<ASelectEditorByRect>(top), nullptr);
    else
        EXPECT_NE(std::dynamic_pointer_cast<ASelectEditor>(top), nullptr);
    std::string checked;
    // Builds one digit for each command in this fixed order, so 101 means Select and SelectByRect
    // are checked and SelectByClick is not.
    for (unsigned int id : {SelectId, SelectByClickId, SelectByRectId})
        checked += std::to_string(Update(id).checked);
    EXPECT_EQ(checked, GetParam().checked);
}

// Select is checked with either editor on top, so the first digit is 1 in each case. After ByRect
// and then Select the band editor is started again, giving 101; an explicit ByClick between them
// turns the choice back to clicking, giving 110.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SelectCommandTest,
    ::testing::Values(
        SelectCase{"SelectAlone", {SelectId}, false, "110"},
        SelectCase{"ByRectThenSelect", {SelectByRectId, SelectId}, true, "101"},
        SelectCase{"ByRectThenByClickThenSelect", {SelectByRectId, SelectByClickId, SelectId}, false, "110"},
        SelectCase{"ByRect", {SelectByRectId}, true, "101"}),
    CaseName());

TEST_F(BuiltinCommandTest, SelectCommandsWithoutAViewAreNotChecked)
{
    ASelectCommand select;
    ASelectByRectCommand byRect;
    LogCapture log;
    // The second IsChecked runs only if the first answered false, so finding the message twice
    // proves that both were asked.
    EXPECT_TRUE(FailedWith(!select.IsChecked() && !byRect.IsChecked(), log,
                           {"ViewContext is NULL!", "ViewContext is NULL!"}));
    // With an empty stack nothing is checked.
    select.SetViewContext(Context());
    EXPECT_FALSE(select.IsChecked());
}

// Covers the three empty answers: an element of another class, an id no element has, and no
// document. A hit must be the very element the document holds, as the pointers are compared.
TEST_F(BuiltinCommandTest, FindInstanceElementAnswersInstancesOnly)
{
    EXPECT_EQ(FindInstanceElement(&document.document, boxes[1]->GetId()), boxes[1]);
    EXPECT_EQ(FindInstanceElement(&document.document, document.typeId), nullptr);
    EXPECT_EQ(FindInstanceElement(&document.document, 999999), nullptr);
    EXPECT_EQ(FindInstanceElement(nullptr, boxes[1]->GetId()), nullptr);
}

} // namespace
} // namespace ZymTest
