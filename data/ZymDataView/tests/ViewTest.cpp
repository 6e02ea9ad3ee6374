// The 3D view and its context: the draw counter as frames on a recording window, the scene kept in
// step with the document through its events, selection, and the editors across document changes.
#include "DataViewTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/ALoadDocumentEvent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataCore/AUpdateDocumentEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizData/AGroupSceneNode.h>

namespace ZymTest
{
namespace
{

// The value type SetTypedValue is given when a test writes a Vector3 into a box's "Translate"
// parameter.
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;

// A document of two listed boxes (100003 and 100004) and a view bound to it over a recording window.
class ViewTest : public CommandTest
{
public:
    // Both boxes exist before any test binds the view, so SetDocument finds them in the document
    // instead of hearing of them through add events. Several tests spell out the ids 100003 and
    // 100004, so elements added ahead of these boxes could break those expectations.
    ViewTest()
    {
        first = boxes.AddBox(AMath::Vector3::ZERO, true);
        second = boxes.AddBox(AMath::Vector3(200, 0, 0), true);
    }
    // The view goes while the document, the journal and the recording service still exist. As the
    // last member it would be destroyed first anyway; the explicit reset keeps that order if the
    // members are rearranged.
    ~ViewTest() override { view.reset(); }

    // Binds the document, then the window, and draws what binding requested.
    void Bind()
    {
        // Binding comes before there is a window, so its two draw requests wait in the counter.
        // Once Initialize has made the window, the single Draw turns them into one frame, and each
        // test that calls Bind starts from one frame and no pending request.
        view->SetDocument(&boxes.document);
        view->Initialize(nullptr);
        view->Draw();
    }
    ASceneManager& Scene() { return *view->GetSceneManager(); }
    std::string Ids(const std::shared_ptr<AElement>& element)
    {
        return std::to_string(long(element->GetId()));
    }

    // Declared ahead of the view, so a render service is there when Initialize looks for one;
    // without it Initialize fails with "Render Service is NULL!".
    ScopedRecordingService service;
    // Scripted editors keep a pointer to this and still write their "gone" entry as they are
    // destroyed, so it must outlive the view whose editor manager holds them.
    Journal journal;
    BoxDocument boxes;
    std::shared_ptr<ASceneNodeInstanceElement> first;
    std::shared_ptr<ASceneNodeInstanceElement> second;
    std::unique_ptr<AView3d> view{new AView3d()};
};

TEST_F(ViewTest, BindingRequestsOneDrawPerInstanceAndRendersThemInOneFrame)
{
    view->SetDocument(&boxes.document);
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), "100003 100004");
    EXPECT_EQ(view->GetDBView(), boxes.DBView().get());
    // One request for each of the two instances; Draw below renders once for both and sets the
    // counter back to 0.
    EXPECT_EQ(view->GetDrawCount(), 2);
    ASSERT_TRUE(view->Initialize(nullptr));
    view->Draw();
    EXPECT_EQ(Frames(*view), 1);
    EXPECT_EQ(view->GetDrawCount(), 0);
    // With the counter at 0 Draw renders nothing, so the frame count stays at 1.
    view->Draw();
    EXPECT_EQ(Frames(*view), 1);
    // Both boxes were drawn: each shows as meshes on the device.
    auto window = std::dynamic_pointer_cast<RecordingWindow>(view->GetRenderWindow());
    EXPECT_NE(window->Recorder().Log.find("Draw mesh"), std::string::npos);
}

// What an operation on a bound, drawn view leaves for the next Draw.
struct DrawCase
{
    std::string name;
    // Receives the fixture, its view and its document as arguments, so the lambdas in the table
    // need no captures.
    std::function<void(ViewTest&, AView3d&, BoxDocument&)> action;
    // Frames added after Bind's own, counted over the action and the Draw that follows it
    // together. An action that renders by itself therefore counts as well.
    int frames;
};

class DrawCounterCase : public ViewTest, public ::testing::WithParamInterface<DrawCase>
{
};

TEST_P(DrawCounterCase, FramesAtTheNextDraw)
{
    Bind();
    // Bind must have left exactly one frame, as that one is subtracted below: three requests take
    // the total from 1 to 2, which is 1 frame for the case.
    ASSERT_EQ(Frames(*view), 1);
    GetParam().action(*this, *view, boxes);
    view->Draw();
    EXPECT_EQ(Frames(*view) - 1, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DrawCounterCase,
    ::testing::Values(
        DrawCase{"Nothing", [](ViewTest&, AView3d&, BoxDocument&) {}, 0},
        DrawCase{"ThreeRequests",
                 [](ViewTest&, AView3d& v, BoxDocument&)
                 {
                     // Two requests go to the view and one through its context. All have to end up
                     // in the same counter, and the next Draw merges them into a single frame.
                     v.RequestDraw();
                     v.RequestDraw();
                     v.GetViewContext()->RequestDraw();
                 },
                 1},
        DrawCase{"RedrawAlwaysRenders", [](ViewTest&, AView3d& v, BoxDocument&) { v.Redraw(); }, 1},
        DrawCase{"Resize", [](ViewTest&, AView3d& v, BoxDocument&) { v.OnSize(300, 200); }, 1},
        DrawCase{"StandardView", [](ViewTest&, AView3d& v, BoxDocument&) { v.SetStdView(5); }, 1},
        DrawCase{"UpdateHintOne",
                 [](ViewTest& t, AView3d&, BoxDocument& b) { b.document.RegenElement(t.first, 1u); }, 0},
        DrawCase{"UpdateHintTransform",
                 [](ViewTest& t, AView3d&, BoxDocument& b) { b.document.RegenElement(t.first, 8u); }, 1},
        DrawCase{"UpdateDocument",
                 [](ViewTest&, AView3d&, BoxDocument& b) { AUpdateDocumentEvent(&b.document).Raise(); }, 1},
        DrawCase{"AddedInstance", [](ViewTest&, AView3d&, BoxDocument& b) { b.AddBox(); }, 1},
        DrawCase{"AddedType",
                 [](ViewTest&, AView3d&, BoxDocument& b)
                 {
                     // The type is added to the bound document itself, so the view is concerned by
                     // the event, but a type without an instance shows nothing and must not cost a
                     // frame. AddedInstance is the counterpart.
                     AUndoTransaction add(&b.document, L"Add");
                     add.Start();
                     b.document.AddElement(std::make_shared<BoxType>(), true);
                     add.Commit();
                 },
                 0},
        DrawCase{"OtherDocumentsEvents",
                 [](ViewTest& t, AView3d&, BoxDocument&)
                 {
                     // Observers are registered for an event class and not for one document, so
                     // the view also hears of this document's changes. Adding, regenerating,
                     // updating, removing and closing here must each be recognized as foreign and
                     // request no draw.
                     BoxDocument other;
                     auto box = other.AddBox();
                     other.document.RegenElement(box, 8u);
                     AUpdateDocumentEvent(&other.document).Raise();
                     AUndoTransaction remove(&other.document, L"Delete");
                     remove.Start();
                     other.document.RemoveElement(box->GetId(), true);
                     remove.Commit();
                     other.document.Close();
                 },
                 0}),
    CaseName());

TEST_F(ViewTest, ForeignEventsLeaveTheSceneAlone)
{
    // The OtherDocumentsEvents case only counts frames; here the contents are compared. Taking the
    // other document's Close for its own would empty the view's scene, and taking its added box
    // would lengthen the list.
    Bind();
    BoxDocument other;
    other.AddBox();
    other.document.Close();
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), "100003 100004");
    EXPECT_EQ(boxes.Listed(), "100003 100004");
}

TEST_F(ViewTest, DrawWithoutWindowReportsAndKeepsTheRequests)
{
    view->SetDocument(&boxes.document);
    // Capturing starts after the binding, so the exact comparison below covers Draw's message
    // alone.
    LogCapture log;
    view->Draw();
    EXPECT_TRUE(LoggedExactly(log, {"Render Target is NULL!"}, ZymCore::LOG_CRITICAL));
    // A Draw that fails for want of a window must not consume the requests: both remain, so the
    // first Draw after Initialize still shows the boxes.
    EXPECT_EQ(view->GetDrawCount(), 2);
}

// The blocks build on one another: each leaves the view with the document, or the lack of one,
// that the next block starts from, so their order matters.
TEST_F(ViewTest, BindingFailuresReportAndKeepTheScene)
{
    view->SetDocument(&boxes.document);
    {
        LogCapture log;
        ADocument empty; // its database-view table holds no view
        view->SetDocument(&empty);
        EXPECT_TRUE(LoggedExactly(log, {"There is no DBView!"}, ZymCore::LOG_CRITICAL));
        // The new document is taken even though it has no database view, while the scene keeps the
        // nodes built from the previous one.
        EXPECT_EQ(view->GetDocument(), &empty);
        EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), "100003 100004");
        // The view holds a plain pointer to the local document, so it is unbound before that
        // document is destroyed at the end of the block. This also sets up the next block, where
        // there is no document to leave.
        view->SetDocument(nullptr);
    }
    {
        LogCapture log;
        view->SetDocument(nullptr);
        EXPECT_TRUE(LoggedExactly(log, {"SetDocument before initializing"}, ZymCore::LOG_CRITICAL));
        EXPECT_EQ(view->GetDocument(), nullptr);
    }
    {
        LogCapture log;
        view->SetDBView(100001);
        EXPECT_TRUE(LoggedExactly(log, {"Document is NULl!"}, ZymCore::LOG_CRITICAL));
    }
    {
        view->SetDocument(&boxes.document);
        LogCapture log;
        // This is the id of a box and not of a database view, so the lookup fails and the view
        // stays with the database view it had.
        view->SetDBView(100003);
        EXPECT_TRUE(LoggedExactly(log, {"DBView is NULL!"}, ZymCore::LOG_CRITICAL));
        EXPECT_EQ(view->GetDBView(), boxes.DBView().get());
    }
}

TEST_F(ViewTest, WithoutRenderServiceTheViewStillKeepsTheDocument)
{
    AView3d bare;
    {
        // Takes away the service the fixture registered, so that Initialize finds none.
        ARenderServiceManager::Instance().RemoveObject(L"RenderServiceGL");
        LogCapture log;
        EXPECT_TRUE(FailedWith(!bare.Initialize(nullptr), log, {"Render Service is NULL!"}));
        // A service is available again for the binding, but Initialize is not repeated. The scene
        // fills from the document all the same, and the render window checked after the block
        // stays null.
        ScopedRecordingService again;
        bare.SetDocument(&boxes.document);
        EXPECT_EQ(LayerIds(*bare.GetSceneManager(), ASceneManager::SceneLayer), "100003 100004");
    }
    EXPECT_EQ(bare.GetRenderWindow(), nullptr);
}

TEST_F(ViewTest, AnInstanceAddedWithoutDatabaseViewStillGetsItsNode)
{
    ADocument bare;
    auto type = std::make_shared<BoxType>();
    // Added with false and outside a transaction, as preparation; the additions in this file that
    // pass true stand between Start and Commit.
    bare.AddElement(type, false);
    {
        LogCapture log;
        view->SetDocument(&bare);
        EXPECT_TRUE(LoggedExactly(log, {"There is no DBView!"}));
    }
    auto box = std::make_shared<ASceneNodeInstanceElement>();
    // The instance gets its type before it is added, so it is complete when the view hears of it
    // and makes its node.
    box->SetTypeElementId(type->GetId());
    AUndoTransaction add(&bare, L"Add");
    add.Start();
    bare.AddElement(box, true);
    add.Commit();
    // The view was never bound to the fixture's document here, so the scene holds this one box and
    // nothing else.
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), Ids(box));
    EXPECT_EQ(view->GetDBView(), nullptr);
}

TEST_F(ViewTest, SelectKeepsInstancesRaisesAllIdsAndDraws)
{
    Bind();
    std::vector<std::set<AObjectId>> raised;
    AEventHandle handle = ASelectElementEvent::RegisterObserver([&](ASelectElementEvent& event)
                                                                { raised.push_back(event.GetElementIds()); });
    // One instance, one type and one id that no element has. Only the instance can become a
    // selected node, while the event must carry all three ids unfiltered.
    const std::set<AObjectId> ids{first->GetId(), boxes.typeId, 999999};
    view->Select(ids);
    // Disconnected before the second Select, whose event would otherwise be recorded too and make
    // the count of raised events 2.
    handle.Disconnect();
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), Ids(first));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], ids);
    // The test calls no Draw after Bind, so the second frame was rendered by Select itself.
    EXPECT_EQ(Frames(*view), 2);
    view->Select({});
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), "");
}

TEST_F(ViewTest, RemovalAndUndoKeepDatabaseViewSceneAndSelectionInStep)
{
    Bind();
    view->Select({first->GetId(), second->GetId()});
    AModelContext context;
    // Select fills only the selection layer, so a node is put into the highlight layer by hand.
    // The removal then has to clear the first box from both layers.
    Scene().AddSelectedNode(std::make_shared<ASelectedNode>(first->GetSceneNode(context)),
                            ASceneManager::HighlightLayer);
    {
        AUndoTransaction remove(&boxes.document, L"Delete");
        remove.Start();
        boxes.document.RemoveElement(first->GetId(), true);
        remove.Commit();
    }
    EXPECT_EQ(boxes.Listed(), Ids(second));
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), Ids(second));
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), Ids(second));
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::HighlightLayer), "");

    boxes.document.GetUndoManager()->Undo();
    EXPECT_EQ(boxes.Listed(), "100003 100004");
    // The restored node is appended behind the remaining one, so the scene's order changes from
    // first, second to second, first, while the database view's list reads as it did before the
    // removal.
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), Ids(second) + " " + Ids(first));
    // Undo brings back the element and its node but not its place in the selection.
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), Ids(second));

    boxes.document.GetUndoManager()->Redo();
    EXPECT_EQ(boxes.Listed(), Ids(second));
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), Ids(second));
}

// With the select and orbit editor commands of the document UI registered.
class ViewModeTest : public ViewTest
{
protected:
    // The commands are in place before the view is bound and given a default. The orbit command
    // 6001 is then run on top of the default 6000, so a test can tell a restart of the running
    // mode from a fall back to the default.
    void SetUp() override
    {
        ViewTest::SetUp();
        auto& commands = ACommandManager::Instance();
        commands.registerCommand(L"Select", new ScriptedEditorCommand(&journal));
        commands.mapCommand(6000, L"Select");
        commands.registerCommand(L"ConstrainedOrbit", new ScriptedEditorCommand(&journal));
        commands.mapCommand(6001, L"ConstrainedOrbit");
        Bind();
        view->GetEditorMgr()->SetDefaultCommand(6000);
        ACommandRoute::Instance().OnCommand(6001, view->GetViewContext());
        // Drops the entries written while the modes started, so tests compare only what their own
        // actions cause.
        journal.clear();
    }
};

TEST_F(ViewModeTest, ClosingEmptiesTheSceneAndSelectionAndRestartsTheMode)
{
    view->Select({first->GetId()});
    AModelContext context;
    Scene().AddSelectedNode(std::make_shared<ASelectedNode>(second->GetSceneNode(context)),
                            ASceneManager::HighlightLayer);
    auto widget = std::make_shared<AGroupSceneNode>();
    // A node in the overlay layer that stands for no element of the document: closing empties the
    // scene, selection and highlight layers but must leave this one.
    Scene().AddNode(widget, ASceneManager::OverlayLayer);
    boxes.document.Close();
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), "");
    EXPECT_EQ(Scene().GetNodes(ASceneManager::OverlayLayer).size(), 1u);
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), "");
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::HighlightLayer), "");
    // The running editor is aborted and destroyed before its command is loaded again. The new
    // editor is 6001 and not the default 6000, and it is the only one left.
    EXPECT_EQ(journal, Journal({"abort 6001", "gone 6001", "load ConstrainedOrbit", "start 6001"}));
    ASSERT_EQ(view->GetEditorMgr()->GetEditorCount(), 1u);

    // A reload of the same document rebinds its first database view.
    boxes.document.New();
    auto box = std::make_shared<ASceneNodeInstanceElement>();
    auto type = std::make_shared<BoxType>();
    boxes.document.AddElement(type, false);
    box->SetTypeElementId(type->GetId());
    boxes.document.AddElement(box, false);
    // The box is entered in the database view by hand before the load event is raised, because the
    // scene is filled from that list when the view rebinds.
    boxes.DBView()->AddInstance(box->GetId());
    box->Regenerate(14);
    ALoadDocumentEvent(&boxes.document).Raise();
    EXPECT_EQ(view->GetDBView(), boxes.DBView().get());
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), Ids(box));
}

// An editor that moves the first box inside an open undo step, which its end aborts.
class MovingEditor : public ScriptedEditor
{
public:
    // The number 77 identifies this editor in the journal, where its end shows as "gone 77".
    MovingEditor(Journal* journal, std::shared_ptr<AInstanceElement> box)
        : ScriptedEditor(journal, 77), m_Box(box)
    {
    }

protected:
    // The step is opened before the box moves, so that the move is recorded in it. It is never
    // committed, which leaves the document with an open transaction for as long as the editor
    // runs.
    int OnStart() override
    {
        m_Move.reset(new AUndoTransaction(GetViewContext()->GetDocument(), L"Move"));
        m_Move->Start();
        m_Box->SetTranslation(AMath::Vector3(50, 0, 0));
        return ScriptedEditor::OnStart();
    }
    // Destroying the uncommitted transaction takes the move back, so the box returns from (50, 0,
    // 0) to the origin. The document must still be alive at this point, which is why a view has to
    // end its editors before it lets go of the old document.
    int OnAbort() override
    {
        m_Move.reset();
        return ScriptedEditor::OnAbort();
    }

private:
    std::shared_ptr<AInstanceElement> m_Box;
    std::unique_ptr<AUndoTransaction> m_Move;
};

TEST_F(ViewTest, AnEditorWithAnOpenStepIsEndedBeforeItsDocumentIsRebound)
{
    // Held by pointer so that the test can destroy it while the view lives on.
    auto owned = std::make_unique<BoxDocument>();
    auto box = owned->AddBox(AMath::Vector3::ZERO, true);
    view->SetDocument(&owned->document);
    // Counted after the box was added, so an equal count at the end shows that the aborted move
    // left no undo step behind.
    const size_t steps = owned->document.GetUndoManager()->GetUndoList().size();
    view->GetEditorMgr()->PushEditor(std::make_shared<MovingEditor>(&journal, box));
    EXPECT_EQ(box->GetTranslation(), AMath::Vector3(50, 0, 0));

    view->Select({box->GetId()});
    ASSERT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), Ids(box));

    // The selection names nodes of the old document: it goes with the editors.
    view->SetDocument(&boxes.document);
    EXPECT_EQ(SelectedIds(Scene(), ASceneManager::SelectionLayer), "");
    EXPECT_EQ(view->GetEditorMgr()->GetEditorCount(), 0u);
    // The editor was destroyed and not merely aborted, so nothing keeps its transaction on the old
    // document.
    EXPECT_EQ(journal.back(), "gone 77");
    EXPECT_EQ(box->GetTranslation(), AMath::Vector3::ZERO);
    EXPECT_EQ(owned->document.GetUndoManager()->GetUndoList().size(), steps);
    EXPECT_FALSE(owned->document.GetUndoManager()->HasOpenTransaction());
    // The old document goes before the view is destroyed; the view must no longer reach into it
    // for its nodes, editors or events.
    owned.reset();
    view->Destroy();
}

TEST_F(ViewTest, ModifyParameterOnTheOneSelectedInstanceIsOneUndoStep)
{
    Bind();
    view->GetEditorMgr()->PushEditor(std::make_shared<ScriptedEditor>(&journal, 1));
    AEditor* editor = view->GetViewContext()->GetEditor();
    ASSERT_NE(editor, nullptr);
    std::shared_ptr<AParameterItem> item = first->GetParameter(L"Translate");
    ASSERT_NE(item, nullptr);
    // This changes only the item's value. The box moves when the editor applies the item, as the
    // unchanged translation further down shows.
    item->SetTypedValue<Vector3Value>(AMath::Vector3(10, 20, 30));

    // Not exactly one selected: nothing happens.
    const size_t added = boxes.document.GetUndoManager()->GetUndoList().size();
    // Refused twice, first with nothing selected and then with two instances selected. Neither
    // attempt may add an undo step or move the box.
    EXPECT_FALSE(editor->OnChangeParameter(item, 1));
    view->Select({first->GetId(), second->GetId()});
    EXPECT_FALSE(editor->OnChangeParameter(item, 1));
    EXPECT_EQ(boxes.document.GetUndoManager()->GetUndoList().size(), added);
    EXPECT_EQ(first->GetTranslation(), AMath::Vector3::ZERO);

    view->Select({first->GetId()});
    auto set = std::make_shared<AParameterItemSet>();
    editor->ListParameters(set, 1);
    EXPECT_NE(set->FindParameter(L"Translate"), nullptr);
    auto typeSet = std::make_shared<AParameterItemSet>();
    // The last argument chooses whose parameters are listed: with 1 the list contains the
    // instance's "Translate", with 2 it has "Name" but no "Translate".
    editor->ListParameters(typeSet, 2);
    EXPECT_EQ(typeSet->FindParameter(L"Translate"), nullptr);
    EXPECT_NE(typeSet->FindParameter(L"Name"), nullptr);

    const size_t steps = boxes.document.GetUndoManager()->GetUndoList().size();
    EXPECT_TRUE(editor->OnChangeParameter(item, 1));
    EXPECT_EQ(first->GetTranslation(), AMath::Vector3(10, 20, 30));
    EXPECT_EQ(boxes.document.GetUndoManager()->GetUndoList().size(), steps + 1);
    // A single Undo restores the origin, so the whole change lies in the one step that was added.
    boxes.document.GetUndoManager()->Undo();
    EXPECT_EQ(first->GetTranslation(), AMath::Vector3::ZERO);
}

// A view that is not a 3D view.
class FlatView : public AView
{
public:
    void Destroy() override {}
    void SetStdView(unsigned int) override {}
    void Select(const std::set<AObjectId>&) override {}
};

TEST_F(ViewTest, ContextAnswersThroughItsView)
{
    FlatView flat;
    auto context = flat.GetViewContext();
    {
        LogCapture log;
        EXPECT_EQ(context->GetRenderWindow(), nullptr);
        EXPECT_EQ(context->GetSceneManager(), nullptr);
        // One message for each of the two calls above; both return null for a view that is not an
        // AView3d.
        EXPECT_TRUE(LoggedExactly(log, {"Failed to caset to View3d", "Failed to caset to View3d"},
                                  ZymCore::LOG_CRITICAL));
    }
    EXPECT_EQ(context->FindElement(100003), nullptr);
    EXPECT_EQ(context->GetEditor(), nullptr);
    EXPECT_EQ(context->GetEditorMgr(), flat.GetEditorMgr());
    std::unique_ptr<AView> created(AView::CreateView());
    EXPECT_NE(dynamic_cast<AView3d*>(created.get()), nullptr);

    Bind();
    auto bound = view->GetViewContext();
    EXPECT_EQ(bound->FindElement(first->GetId()), first);
    EXPECT_EQ(bound->GetDocument(), &boxes.document);
    // Gives the view a known size of 200 by 100, so that pixel (60, 40) lies inside it.
    view->OnSize(200, 100);
    const AMath::Plane ground(AMath::Vector3::UNIT_Z, AMath::Vector3::ZERO);
    // A round trip: the pixel is projected onto the plane z = 0, and that point projected back
    // must give (60, 40) again within 1e-6. This checks both conversions against each other
    // without fixing the camera's position.
    const AMath::Vector3 point = bound->ScreenToScene(60, 40, ground);
    EXPECT_NEAR(point.z, 0.0, 1e-6);
    const AMath::Vector2 pixel = bound->SceneToScreen(point);
    EXPECT_NEAR(pixel.x, 60.0, 1e-6);
    EXPECT_NEAR(pixel.y, 40.0, 1e-6);
}

TEST_F(ViewTest, StandardViewBeforeAWindowMovesTheCameraOnly)
{
    // A copy of the direction, so the comparison below is with the camera as it was before
    // SetStdView.
    const AMath::Vector3 before = Scene().GetCamera()->Direction();
    LogCapture log;
    view->SetStdView(1);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_NE(Scene().GetCamera()->Direction(), before);
    // No document is bound, so no instance has asked for a draw and the single request comes from
    // SetStdView. It waits for a window without any message.
    EXPECT_EQ(view->GetDrawCount(), 1);
}

TEST_F(ViewTest, DestroyStopsTheEventsAndClearsTheEditors)
{
    Bind();
    // An editor that draws as it is aborted draws before the window goes.
    auto editor = std::make_shared<ScriptedEditor>(&journal, 3);
    editor->answers["abort"] = 8;
    view->GetEditorMgr()->PushEditor(editor);
    // Gives up the test's own reference, so the editor manager's is the last one and "gone 3" is
    // written during Destroy.
    editor.reset();
    view->Destroy();
    EXPECT_EQ(view->GetDocument(), nullptr);
    EXPECT_EQ(view->GetEditorMgr()->GetEditorCount(), 0u);
    EXPECT_EQ(journal, Journal({"start 3", "abort 3", "gone 3"}));
    // The reference stays usable because the view still hands out its window after Destroy.
    const std::string& device =
        std::dynamic_pointer_cast<RecordingWindow>(view->GetRenderWindow())->Recorder().Log;
    // One frame from Bind and one drawn by the editor as it was aborted.
    EXPECT_EQ(Frames(*view), 2);
    // The last finished frame must come before the first "Destroy" in the device's log. If no
    // frame had been logged, rfind would give npos, the largest value, and the comparison would
    // fail.
    EXPECT_LT(device.rfind("EndRender"), device.find("Destroy"));
    // The document lives on and gains a third box, but the view no longer listens: its scene keeps
    // the two nodes it had, which Destroy does not remove.
    boxes.AddBox();
    EXPECT_EQ(LayerIds(Scene(), ASceneManager::SceneLayer), "100003 100004");
}

} // namespace
} // namespace ZymTest
