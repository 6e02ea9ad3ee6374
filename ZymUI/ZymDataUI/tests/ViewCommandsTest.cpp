// The filed view commands at work through the command route on a view over a recording window.
#include "DataViewTestUtil.h"

#include <ZymDataUI/AuCmdUI.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizData/AViewport.h>

namespace ZymTest
{
namespace
{

typedef ACommandIds C;

// Three listed boxes in a 400 x 400 view that has drawn once. The command manager keeps what the
// library filed when it loaded.
class ViewCommandsTest : public ::testing::Test
{
protected:
    ViewCommandsTest() : view(new AView3d())
    {
        // The boxes start at x = -180, -50 and 80.
        for (int i = 0; i < 3; ++i)
            document.AddBox(AMath::Vector3(-180 + 130 * i, -50, 0), true);
        view->SetDocument(&document.document);
        view->Initialize(nullptr);
        view->OnSize(400, 400);
        view->Draw();
    }

    AViewContext* Context() { return view->GetViewContext().get(); }
    // Answers whether the route handled the id.
    bool Run(int id) { return ACommandRoute::Instance().OnCommand(id, view->GetViewContext()); }
    // Expects the route to answer the update even when there is no view, which is passed as a null
    // context. What the command set is read from the returned copy.
    RecordingCmdUI Update(int id, bool withView = true)
    {
        RecordingCmdUI ui;
        EXPECT_TRUE(ACommandRoute::Instance().OnUpdateCommandUI(
            id, &ui, withView ? view->GetViewContext() : std::shared_ptr<AViewContext>()));
        return ui;
    }

    ScopedRecordingService service;
    BoxDocument document;
    std::unique_ptr<AView3d> view;
};

TEST_F(ViewCommandsTest, ADisplayStyleCommandTogglesItsBitAndShowsIt)
{
    // 5 is 4 + 1, and the edge command flips the 4: the style goes from 5 to 1 and back to 5, and
    // the bit for 1 is never touched.
    ARenderStateCommand::SetDisplayStyle(5, Context());
    EXPECT_EQ(Update(C::VizEdgeId).checked, 1);
    EXPECT_TRUE(Run(C::VizEdgeId));
    EXPECT_EQ(ARenderStateCommand::GetDisplayStyle(Context()), 1);
    EXPECT_EQ(Update(C::VizEdgeId).checked, 0);
    EXPECT_TRUE(Run(C::VizEdgeId));
    EXPECT_EQ(ARenderStateCommand::GetDisplayStyle(Context()), 5);
    EXPECT_EQ(Update(C::VizEdgeId).checked, 1);
}

TEST_F(ViewCommandsTest, APickFilterIsCheckedOnlyForItsExactValue)
{
    // The filter holds one value, so choosing the node takes the check away from the face.
    EXPECT_TRUE(Run(C::SelectFaceId));
    EXPECT_EQ(ARenderStateCommand::GetSelectFilter(Context()), 1);
    EXPECT_EQ(Update(C::SelectNodeId).checked, 0);
    EXPECT_EQ(Update(C::SelectFaceId).checked, 1);
    EXPECT_TRUE(Run(C::SelectNodeId));
    EXPECT_EQ(Update(C::SelectFaceId).checked, 0);
    EXPECT_EQ(Update(C::SelectNodeId).checked, 1);
}

TEST_F(ViewCommandsTest, TheWorkplaneTwiceIsAsBeforeAndDrawnTwice)
{
    // The state at the start is read and not assumed; the checks below only ask for a change and a
    // return.
    const bool shown = ARenderStateCommand::IsWorkplaneOn(Context());
    const int frames = Frames(*view);
    EXPECT_TRUE(Run(C::ShowWorkplaneId));
    EXPECT_NE(ARenderStateCommand::IsWorkplaneOn(Context()), shown);
    EXPECT_EQ(Update(C::ShowWorkplaneId).checked, shown ? 0 : 1);
    EXPECT_TRUE(Run(C::ShowWorkplaneId));
    EXPECT_EQ(ARenderStateCommand::IsWorkplaneOn(Context()), shown);
    // One frame for each of the two runs, so neither left the change undrawn and neither drew
    // twice.
    EXPECT_EQ(Frames(*view), frames + 2);
}

TEST_F(ViewCommandsTest, FitLooksAtTheScene)
{
    EXPECT_TRUE(Run(C::LeftViewId));
    // A zoom that fitting has to change; the last check confirms that the fitted zoom is a
    // different one.
    view->GetRenderWindow()->GetViewport()->SetZoom(0.25f);
    // Copies of the camera and the viewport, taken after the left view and the zoom are set.
    // FitAll works out the expected result on them while the view stays as it is until the command
    // runs.
    ACamera camera(*view->GetSceneManager()->GetCamera());
    AViewport viewport(*view->GetRenderWindow()->GetViewport());
    ACameraOperator(&camera, &viewport).FitAll(view->GetSceneManager()->GetBBox());
    EXPECT_TRUE(Run(C::FitId));
    EXPECT_EQ(FormatMatrix(view->GetSceneManager()->GetCamera()->ViewMatrix()),
              FormatMatrix(camera.ViewMatrix()));
    EXPECT_EQ(view->GetRenderWindow()->GetViewport()->GetZoom(), viewport.GetZoom());
    EXPECT_NE(viewport.GetZoom(), 0.25f);
}

TEST_F(ViewCommandsTest, ElementEditorsNeedNoSelectionButDeleteDoes)
{
    // Nothing is selected in this test, yet the three editors can start; only deleting is
    // disabled.
    for (int id : {C::MoveId, C::RotateId, C::CopyId})
        EXPECT_EQ(Update(id).enabled, 1) << id;
    EXPECT_EQ(Update(C::DeleteId).enabled, 0);
    EXPECT_TRUE(Run(C::MoveId));
    // The command leaves an editor in charge of the view, and its menu item stays checked while
    // that editor is current.
    EXPECT_NE(Context()->GetEditor(), nullptr);
    EXPECT_EQ(Update(C::MoveId).checked, 1);
}

TEST_F(ViewCommandsTest, NoneIsEnabledWithoutAView)
{
    // Goes through whatever the manager holds, so a newly filed command is covered without being
    // named here.
    for (const auto& entry : ACommandManager::Instance().GetCommandIds())
    {
        const RecordingCmdUI ui = Update(static_cast<int>(entry.first), false);
        EXPECT_EQ(ui.enabled, 0) << entry.first;
    }
    // Guards against an empty or partly filled list, for which the loop would pass. Filing or
    // removing a command means changing this number.
    EXPECT_EQ(ACommandManager::Instance().GetCommandIds().size(), 36u);
}

TEST_F(ViewCommandsTest, UndoAndRedoAnswerToTheClassicNumbers)
{
    // Both numbers must find the same command object, not just two that behave alike.
    ASSERT_EQ(ACommandManager::Instance().findCommand(57643u),
              ACommandManager::Instance().findCommand(C::Undo));
    ASSERT_EQ(ACommandManager::Instance().findCommand(57644u),
              ACommandManager::Instance().findCommand(C::Redo));
    const AObjectId added = document.AddBox(AMath::Vector3(0, 200, 0), true)->GetId();
    // Nothing has been undone yet, so redo is off. It comes on after the undo, which takes the
    // added box out of the document.
    EXPECT_EQ(Update(57644).enabled, 0);
    EXPECT_TRUE(Run(57643));
    EXPECT_EQ(document.document.FindElement(added), nullptr);
    EXPECT_EQ(Update(57644).enabled, 1);
    EXPECT_TRUE(Run(57644));
    EXPECT_NE(document.document.FindElement(added), nullptr);
}

TEST(CmdUITest, SetsTheWxItemsStates)
{
    wxUpdateUIEvent event(C::VizEdgeId);
    AuCmdUI ui(event);
    // The event keeps "was set" apart from the value. Disabling must therefore mark the enabled
    // state as set and store false; unmarked, wxWidgets would leave the item as it was.
    ui.Enable(false);
    ui.SetCheck(1);
    EXPECT_TRUE(event.GetSetEnabled());
    EXPECT_FALSE(event.GetEnabled());
    EXPECT_TRUE(event.GetSetChecked());
    EXPECT_TRUE(event.GetChecked());
}

} // namespace
} // namespace ZymTest
