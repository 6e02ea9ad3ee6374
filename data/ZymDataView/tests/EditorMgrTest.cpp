// The editor manager: dispatch of input to the top editor, the result flags, Escape, the return to
// the resting mode, and the camera gestures every editor inherits.
#include "DataViewTestUtil.h"

#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCore/ACameraOperator.h>

#include <algorithm>

namespace ZymTest
{
namespace
{

// A view over a recording window, its manager, and a journal that outlives both.
class EditorMgrTest : public CommandTest
{
protected:
    // Passes a null window handle, so the view runs over the recording service. That service is
    // the first member and therefore exists before the view is built.
    EditorMgrTest() : view(new AView3d()) { view->Initialize(nullptr); }
    // Editors still on the stack write to the journal as they go, so the view must end while the
    // journal and the recording service are alive.
    ~EditorMgrTest() override { view.reset(); }

    AEditorMgr& Manager() { return *view->GetEditorMgr(); }
    std::shared_ptr<ScriptedEditor> Editor(unsigned int id)
    {
        // The editor keeps working with the address of the journal, so it must not outlive this
        // fixture.
        return std::make_shared<ScriptedEditor>(&journal, id);
    }
    bool Journaled(const std::string& entry) const
    {
        // Matches a whole entry, so "finish 7" is not found in "finish 70".
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }

    // Members are destroyed in reverse order, so the view must stay below the service and the
    // journal it depends on.
    ScopedRecordingService service;
    Journal journal;
    std::unique_ptr<AView3d> view;
};

enum class Op
{
    LButtonDown,
    LButtonUp,
    MouseMove,
    RButtonDown,
    RButtonUp,
    MouseWheel,
    KeyDown,
    Char,
    KeyUp
};

// Takes the event by value, so whatever a handler changes in it stays in this copy and does not
// reach the caller.
int Send(AEditorMgr& manager, Op op, AContextEvent event)
{
    switch (op)
    {
    case Op::LButtonDown:
        return manager.OnLButtonDown(event);
    case Op::LButtonUp:
        return manager.OnLButtonUp(event);
    case Op::MouseMove:
        return manager.OnMouseMove(event);
    case Op::RButtonDown:
        return manager.OnRButtonDown(event);
    case Op::RButtonUp:
        return manager.OnRButtonUp(event);
    case Op::MouseWheel:
        return manager.OnMouseWheel(event);
    case Op::KeyDown:
        return manager.OnKeyDown(event);
    case Op::Char:
        return manager.OnChar(event);
    case Op::KeyUp:
        return manager.OnKeyUp(event);
    }
    // Reached only with a value outside the enum. No case expects -1, so such a call fails its
    // test.
    return -1;
}

struct DispatchCase
{
    std::string name;
    Op op;
    std::string event; // the scripted editor's name of the handler
    // A sum of flags, as the tables here use them: 1 aborts, 2 handled, 4 finishes, 8 draws. So 12
    // asks to finish and draw, and 10 is handled and draw.
    int answer;
    bool finishes;
    bool draws;
    // What the manager hands back to its caller. It equals the answer except for Char and KeyUp,
    // where the manager returns 0 whatever the editor said.
    int returns;
};

class DispatchTest : public EditorMgrTest, public ::testing::WithParamInterface<DispatchCase>
{
};

TEST_P(DispatchTest, ActsOnTheAnswer)
{
    const DispatchCase& c = GetParam();
    auto editor = Editor(7);
    editor->answers[c.event] = c.answer;
    Manager().PushEditor(editor);
    // From here the test holds no reference, so the editor lives only as long as the manager keeps
    // it.
    editor.reset();
    // Pushing must not draw. Frames accumulate, so the count checked below belongs to the one
    // event alone.
    ASSERT_EQ(Frames(*view), 0);

    // The same key event serves mouse operations too, since the scripted editor picks its answer
    // by handler name. It must not be Escape, which the manager treats separately.
    AContextEvent event = Key('A');
    EXPECT_EQ(Send(Manager(), c.op, event), c.returns);
    EXPECT_EQ(Journaled(c.event + " 7"), true);
    EXPECT_EQ(Journaled("finish 7"), c.finishes);
    // No default command is set here, so nothing takes the place of a finished editor and the
    // count drops to 0.
    EXPECT_EQ(Manager().GetEditorCount(), c.finishes ? 0u : 1u);
    EXPECT_EQ(Frames(*view), c.draws ? 1 : 0);
}

// The rows pin which handlers honour which flags. Button events finish on the flag, so 6 (4 + 2)
// ends the editor. KeyDown finishes only when the answer is exactly 4, so 12 merely draws there.
// Move and wheel ignore the finish flag but still draw on flag 8, as the move row with 12 shows.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchTest,
    ::testing::Values(DispatchCase{"LeftDownFinishAndDraw", Op::LButtonDown, "ldown", 12, true, true, 12},
                      DispatchCase{"LeftUpFinishAndDraw", Op::LButtonUp, "lup", 12, true, true, 12},
                      DispatchCase{"LeftUpFinish", Op::LButtonUp, "lup", 4, true, false, 4},
                      DispatchCase{"LeftDownAbortBitIgnored", Op::LButtonDown, "ldown", 1, false, false, 1},
                      DispatchCase{"MoveNeverFinishes", Op::MouseMove, "move", 12, false, true, 12},
                      DispatchCase{"RightDownFinish", Op::RButtonDown, "rdown", 6, true, false, 6},
                      DispatchCase{"RightUpDraw", Op::RButtonUp, "rup", 10, false, true, 10},
                      DispatchCase{"WheelNeverFinishes", Op::MouseWheel, "wheel", 4, false, false, 4},
                      DispatchCase{"KeyDownFinishOnlyExactly", Op::KeyDown, "key", 12, false, true, 12},
                      DispatchCase{"KeyDownFinish", Op::KeyDown, "key", 4, true, false, 4},
                      DispatchCase{"CharFinishAnswersZero", Op::Char, "char", 4, true, false, 0},
                      DispatchCase{"CharDrawAnswersZero", Op::Char, "char", 10, false, true, 0},
                      DispatchCase{"KeyUpFinishAnswersZero", Op::KeyUp, "keyup", 4, true, false, 0}),
    CaseName());

// Escape is the key sent because it has its own path in the manager, which must also cope with
// having no editor to ask.
TEST_F(EditorMgrTest, EventsOnAnEmptyStackDoNothing)
{
    for (Op op : {Op::LButtonDown, Op::LButtonUp, Op::MouseMove, Op::RButtonDown, Op::RButtonUp,
                  Op::MouseWheel, Op::KeyDown, Op::Char, Op::KeyUp})
        EXPECT_EQ(Send(Manager(), op, Key(AContextEvent::KeyEscape)), 0);
    EXPECT_EQ(Manager().GetLastCommandId(), AEditorMgr::NoCommand);
    EXPECT_EQ(Manager().GetCurCommandId(), AEditorMgr::NoCommand);
    EXPECT_TRUE(journal.empty());
}

struct EscapeCase
{
    std::string name;
    int answer;
    bool clears;
};

class EscapeTest : public EditorMgrTest, public ::testing::WithParamInterface<EscapeCase>
{
};

// Only an answer of exactly 2 keeps the editors. An answer of 10 contains the handled flag but
// still clears the stack, and its draw flag is dropped. An answer of 4 leads to an abort rather
// than a finish. The manager returns 0 in each case.
TEST_P(EscapeTest, EndsEditingUnlessTheEditorKeepsIt)
{
    // A second editor below the top one shows that Escape clears the whole stack and not just the
    // editor that was asked.
    Manager().PushEditor(Editor(1));
    auto top = Editor(2);
    top->answers["key"] = GetParam().answer;
    Manager().PushEditor(top);
    top.reset();
    AContextEvent escape = Key(AContextEvent::KeyEscape);
    EXPECT_EQ(Manager().OnKeyDown(escape), 0);
    EXPECT_EQ(Manager().GetEditorCount(), GetParam().clears ? 0u : 2u);
    EXPECT_EQ(Journaled("abort 1"), GetParam().clears);
    EXPECT_FALSE(Journaled("finish 2"));
    EXPECT_EQ(Frames(*view), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, EscapeTest,
                         ::testing::Values(EscapeCase{"Handled", 2, false}, EscapeCase{"Nothing", 0, true},
                                           EscapeCase{"Finish", 4, true},
                                           EscapeCase{"DrawAndHandled", 10, true}),
                         CaseName());

TEST_F(EditorMgrTest, AnEditorRefusingToStartIsAbortedWithoutItsDraw)
{
    Manager().PushEditor(Editor(3));
    auto editor = Editor(5);
    // 9 is 8 + 1: the abort flag refuses the start, and the draw flag beside it must have no
    // effect.
    editor->answers["start"] = 9;
    Manager().PushEditor(editor);
    editor.reset();
    // The editor below is neither aborted nor restarted. "gone 5" is present because the test
    // dropped its own reference before comparing.
    EXPECT_EQ(journal, Journal({"start 3", "start 5", "abort 5", "gone 5"}));
    EXPECT_EQ(Manager().GetEditorCount(), 1u);
    EXPECT_EQ(Manager().TopEditor()->GetId(), 3u);
    // The refused editor still counts as the last command, although it never became the current
    // one for good.
    EXPECT_EQ(Manager().GetLastCommandId(), 5u);
    EXPECT_EQ(Frames(*view), 0);
    // Only the answer of OnAbort draws.
    auto drawing = Editor(6);
    // Here the start answer has no draw flag and the abort answer is 8, so the single frame can
    // come only from the abort.
    drawing->answers["start"] = 1;
    drawing->answers["abort"] = 8;
    Manager().PushEditor(drawing);
    EXPECT_EQ(Frames(*view), 1);
}

TEST_F(EditorMgrTest, PushRefusesNullEditorsAndContextlessManagers)
{
    {
        // The inner block ends this capture before the next one starts, so each check sees only
        // its own message.
        LogCapture log;
        Manager().PushEditor(nullptr);
        EXPECT_TRUE(LoggedExactly(log, {"Editor is NULL!"}, ZymCore::LOG_CRITICAL));
    }
    // A manager made on its own has no view context, so it must refuse even a valid editor and
    // stay empty.
    AEditorMgr bare;
    LogCapture log;
    bare.PushEditor(Editor(1));
    EXPECT_TRUE(LoggedExactly(log, {"View Context is NULL"}, ZymCore::LOG_CRITICAL));
    EXPECT_EQ(bare.GetEditorCount(), 0u);
    EXPECT_EQ(bare.GetCurCommandId(), AEditorMgr::NoCommand);
}

TEST_F(EditorMgrTest, ClearAllAbortsFromTheTopDown)
{
    for (unsigned int id : {1u, 2u, 3u})
        Manager().PushEditor(Editor(id));
    EXPECT_EQ(Manager().GetCurCommandId(), 3u);
    // Drops the three start entries, leaving only what the clearing writes.
    journal.clear();
    Manager().ClearAllEditors();
    // The editors were pushed as temporaries, so the manager holds the sole references and each
    // one is gone right after its own abort, before the next is aborted.
    EXPECT_EQ(journal, Journal({"abort 3", "gone 3", "abort 2", "gone 2", "abort 1", "gone 1"}));
    EXPECT_EQ(Manager().GetLastCommandId(), 1u);
    EXPECT_EQ(Manager().GetCurCommandId(), AEditorMgr::NoCommand);
    // Clearing an empty stack must leave the last command id alone; it stays 1, the id aborted
    // last.
    Manager().ClearAllEditors();
    EXPECT_EQ(Manager().GetLastCommandId(), 1u);
}

TEST_F(EditorMgrTest, RestartAndResumeRunNothingRightAfterConstruction)
{
    // With an empty stack, no last command and no default, finishing has nothing to end and
    // nothing to run.
    Manager().FinishEditor();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Manager().GetEditorCount(), 0u);

    auto editor = Editor(4);
    // 6 is 4 + 2. The journal below has no finish entry, so the finish flag is not acted on when
    // an editor starts.
    editor->answers["start"] = 6;
    Manager().PushEditor(editor);
    // Restart runs the start handler again, yet its result is 2 and not the 6 that handler
    // answers.
    EXPECT_EQ(editor->Restart(), 2);
    EXPECT_EQ(journal, Journal({"start 4", "restart 4", "start 4"}));
}

// Two editor commands and a default; finishing returns to the mode before.
class RestingModeTest : public EditorMgrTest
{
protected:
    void SetUp() override
    {
        EditorMgrTest::SetUp();
        auto& commands = ACommandManager::Instance();
        commands.registerCommand(L"Select", new ScriptedEditorCommand(&journal));
        commands.mapCommand(6000, L"Select");
        commands.registerCommand(L"ConstrainedOrbit", new ScriptedEditorCommand(&journal));
        commands.mapCommand(6001, L"ConstrainedOrbit");
        commands.registerCommand(L"Pan", new ScriptedEditorCommand(&journal));
        commands.mapCommand(6002, L"Pan");
        // This only stores the id. The command runs later, when an editor finishes and the last
        // command cannot be run.
        Manager().SetDefaultCommand(6000);
    }
    // Sends the id along the command route, so the editor that starts carries the command's id.
    void Route(unsigned int id) { ACommandRoute::Instance().OnCommand(id, view->GetViewContext()); }
};

TEST_F(RestingModeTest, FinishingRunsTheLastCommandAgain)
{
    Route(6001);
    Route(6002);
    // Starting 6002 aborted the editor of 6001, which made 6001 the last command, the one to
    // return to.
    EXPECT_EQ(Manager().GetLastCommandId(), 6001u);
    // A raw pointer on purpose: a shared one held here would delay "gone 6002" past the comparison
    // below.
    AEditor* pan = Manager().TopEditor().get();
    static_cast<ScriptedEditor*>(pan)->answers["lup"] = 12;
    journal.clear();
    AContextEvent up = MouseAt(1, 1);
    EXPECT_EQ(Manager().OnLButtonUp(up), 12);
    // The finished editor is gone only after 6001 has started, because the manager holds it until
    // it has acted on the answer of its handler.
    EXPECT_EQ(journal,
              Journal({"lup 6002", "finish 6002", "load ConstrainedOrbit", "start 6001", "gone 6002"}));
    ASSERT_EQ(Manager().GetEditorCount(), 1u);
    EXPECT_EQ(Manager().TopEditor()->GetId(), 6001u);
    EXPECT_EQ(Manager().GetCurCommandId(), 6001u);
    EXPECT_EQ(Frames(*view), 1);
}

TEST_F(RestingModeTest, WithoutARunnableLastCommandTheDefaultRuns)
{
    // A placement-like editor pushed without a command leaves the last id at 0 when aborted.
    Manager().PushEditor(Editor(0));
    // Aborting runs no command. Only finishing returns to a resting mode, so the stack is empty
    // after this.
    Manager().AbortEditor();
    EXPECT_EQ(Manager().GetLastCommandId(), 0u);
    Manager().PushEditor(Editor(9));
    journal.clear();
    Manager().FinishEditor();
    // Called from outside a handler, FinishEditor releases the editor at once: "gone 9" comes
    // before the default is loaded.
    EXPECT_EQ(journal, Journal({"finish 9", "gone 9", "load Select", "start 6000"}));

    // A last id that names no command falls back to the default too.
    Manager().PushEditor(Editor(42));
    Manager().AbortEditor();
    Manager().PushEditor(Editor(43));
    journal.clear();
    Manager().FinishEditor();
    // Editor 6000 from the first half is still on the stack, so the default command aborts it
    // before it starts a new one under the same id.
    EXPECT_EQ(journal,
              Journal({"finish 43", "gone 43", "load Select", "abort 6000", "gone 6000", "start 6000"}));
}

// An editor that ends itself (or every editor) in its own handler stays alive until the manager
// has acted on its answer.
struct SelfEndCase
{
    std::string name;
    // Run inside the editor's own button handler, while the manager is still waiting for its
    // answer.
    std::function<void(AEditorMgr&)> action;
};

class SelfEndTest : public EditorMgrTest, public ::testing::WithParamInterface<SelfEndCase>
{
};

TEST_P(SelfEndTest, EditorOutlivesItsHandler)
{
    auto editor = Editor(7);
    AEditorMgr* manager = &Manager();
    editor->actions["lup"] = [this, manager]()
    {
        GetParam().action(*manager);
        // Marks the end of the handler body. An editor destroyed by the action would write its
        // "gone" entry before this one.
        journal.push_back("handler ends");
    };
    // The answer asks to finish an editor that has already left the stack. That must end nothing
    // more, but the draw flag still gives one frame.
    editor->answers["lup"] = 12;
    manager->PushEditor(editor);
    editor.reset();
    AContextEvent up = MouseAt(2, 2);
    EXPECT_EQ(manager->OnLButtonUp(up), 12);
    auto ends = std::find(journal.begin(), journal.end(), "handler ends");
    auto gone = std::find(journal.begin(), journal.end(), "gone 7");
    ASSERT_NE(gone, journal.end());
    // Positions in the journal stand for time: the handler must end before the editor is
    // destroyed.
    EXPECT_LT(ends, gone);
    EXPECT_EQ(manager->GetEditorCount(), 0u);
    EXPECT_EQ(Frames(*view), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, SelfEndTest,
                         ::testing::Values(SelfEndCase{"ClearAll",
                                                       [](AEditorMgr& m) { m.ClearAllEditors(); }},
                                           SelfEndCase{"Abort", [](AEditorMgr& m) { m.AbortEditor(); }},
                                           SelfEndCase{"Finish", [](AEditorMgr& m) { m.FinishEditor(); }}),
                         CaseName());

// Camera gestures through the manager against the same operation made directly on a twin view.
class CameraGestureTest : public EditorMgrTest
{
protected:
    // Initialized just like the view under test, so both cameras start out equal.
    CameraGestureTest() { twin.Initialize(nullptr); }

    ACameraOperator TwinOperator()
    {
        return ACameraOperator(twin.GetSceneManager()->GetCamera(), twin.GetRenderWindow()->GetViewport());
    }
    void ExpectSameCamera()
    {
        // The zoom is compared separately because it is kept by the viewport and not in the view
        // matrix.
        const ACamera& camera = *view->GetSceneManager()->GetCamera();
        const ACamera& expected = *twin.GetSceneManager()->GetCamera();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(camera.ViewMatrix()[r][c], expected.ViewMatrix()[r][c], 1e-9) << r << "," << c;
        EXPECT_FLOAT_EQ(view->GetRenderWindow()->GetViewport()->GetZoom(),
                        twin.GetRenderWindow()->GetViewport()->GetZoom());
    }

    AView3d twin;
};

TEST_F(CameraGestureTest, MiddleDragPansByWholePixelsTruncated)
{
    auto editor = Editor(1);
    // Lets the scripted editor use the inherited view handlers instead of its scripted answers.
    editor->useViewHandlers = true;
    Manager().PushEditor(editor);
    const AMath::Matrix4 before = view->GetSceneManager()->GetCamera()->ViewMatrix();

    // The first event of the editor sets its last point: no jump.
    AContextEvent press = MouseAt(10, 10, AContextEvent::MiddleButton);
    EXPECT_EQ(Manager().OnMouseMove(press), 10);
    ExpectSameCamera();
    // The pointer moves by +3.7 and -2.2 pixels. The difference is cut towards zero, to 3 and -2,
    // and the horizontal part changes sign, which gives Pan(-3, -2). Rounding down would give -4
    // and -3.
    AContextEvent drag = MouseAt(13.7, 7.8, AContextEvent::MiddleButton);
    EXPECT_EQ(Manager().OnMouseMove(drag), 10);
    TwinOperator().Pan(-3, -2);
    ExpectSameCamera();
    EXPECT_NE(view->GetSceneManager()->GetCamera()->ViewMatrix(), before);
    EXPECT_EQ(Frames(*view), 2);

    // Without the middle button nothing moves and nothing is drawn.
    AContextEvent plain = MouseAt(50, 50);
    // 2 means handled without the draw flag, so the frame count stays at 2.
    EXPECT_EQ(Manager().OnMouseMove(plain), 2);
    ExpectSameCamera();
    EXPECT_EQ(Frames(*view), 2);
}

TEST_F(CameraGestureTest, WheelZoomsAboutTheCursor)
{
    auto editor = Editor(1);
    editor->useViewHandlers = true;
    Manager().PushEditor(editor);
    AContextEvent wheel = MouseAt(20, 30);
    wheel.wheelDelta = AContextEvent::WheelNotch;
    EXPECT_EQ(Manager().OnMouseWheel(wheel), 10);
    // One wheel notch must equal 120 units of zoom, centred on the cursor pixel and not on the
    // middle of the window.
    TwinOperator().Zoom(120, AMath::Vector2(20, 30));
    ExpectSameCamera();
    EXPECT_EQ(Frames(*view), 1);
}

} // namespace
} // namespace ZymTest
