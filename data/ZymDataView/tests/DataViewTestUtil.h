// The views library's test fixtures: a recording render service, scripted editors and commands, and
// views over a recording window.
#pragma once

#include "VizCoreTestUtil.h"

#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ASceneNodeElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataView/ACmdUI.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AEditorCommand.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView3d.h>
#include <ZymDataView/AViewCommand.h>
#include <ZymDataView/AViewContext.h>
#include <ZymDataView/AViewEditor.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymVizData/ASceneManager.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZymTest
{

using namespace ZymCore;

// Files a render service "RenderServiceGL" whose windows are recording windows while it lives; their
// Destroy is recorded as the line "Destroy".
class ScopedRecordingService
{
public:
    ScopedRecordingService();
    ~ScopedRecordingService();
};

// The frames a view's recording window has drawn (0 without a window).
int Frames(const AView3d& view);

// A text journal shared by the scripted editors and commands of one test, one entry per call.
typedef std::vector<std::string> Journal;

// An editor that answers what its script says (HandledFlag where it says nothing), requests a draw
// before any answer with the draw bit, writes "<event> <id>" to the journal for each call and
// "gone <id>" when destroyed, and runs an optional action inside each handler.
class ScriptedEditor : public AViewEditor
{
public:
    ScriptedEditor(Journal* journal, unsigned int id = 0);
    ~ScriptedEditor() override;

    // Answers by event name: "start", "finish", "abort", "restart", "ldown", "lup", "move", "rdown",
    // "rup", "wheel", "key", "char", "keyup".
    std::map<std::string, int> answers;
    // Run inside the handler of the named event, before it answers.
    std::map<std::string, std::function<void()>> actions;
    // Whether the AViewEditor handlers (pan, zoom, last point) run for mouse events.
    bool useViewHandlers = false;

    int OnLButtonDown(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
    int OnRButtonDown(AContextEvent& event) override;
    int OnRButtonUp(AContextEvent& event) override;
    int OnMouseWheel(AContextEvent& event) override;
    int OnKeyDown(AContextEvent& event) override;
    int OnChar(AContextEvent& event) override;
    int OnKeyUp(AContextEvent& event) override;

protected:
    int OnStart() override { return Answer("start"); }
    int OnFinish() override { return Answer("finish"); }
    int OnAbort() override { return Answer("abort"); }
    int OnRestart() override { return Answer("restart"); }

private:
    int Answer(const std::string& event);

    Journal* m_pJournal;
    unsigned int m_Tag;
};

// An editor command that loads a scripted editor (or none, with `giveEditor` false) writing to
// the journal, and journals "load <name>".
class ScriptedEditorCommand : public AEditorCommand
{
public:
    explicit ScriptedEditorCommand(Journal* journal, bool giveEditor = true)
        : m_pJournal(journal), m_GiveEditor(giveEditor)
    {
    }
    std::shared_ptr<AEditor> LoadEditor() override;

private:
    Journal* m_pJournal;
    bool m_GiveEditor;
};

// A command that journals "run <name> <id>" when executed, answers `result`, and takes its enable
// and view needs from its fields; counts how often it was asked IsEnabled and IsChecked.
class ProbeCommand : public AViewCommand
{
public:
    explicit ProbeCommand(Journal* journal, int* destroyed = nullptr)
        : m_pJournal(journal), m_pDestroyed(destroyed)
    {
    }
    ~ProbeCommand() override;

    bool needView = true;
    bool enabled = true;
    bool checked = false;
    bool result = true;
    int asked = 0;

    bool NeedViewContext() override { return needView; }
    bool IsEnabled() override;
    bool IsChecked() override;
    bool Execute() override;

private:
    Journal* m_pJournal;
    int* m_pDestroyed;
};

// The state a user-interface item was last given; -1 when never set.
class RecordingCmdUI : public ACmdUI
{
public:
    int enabled = -1;
    int checked = -1;
    void Enable(bool enable) override { enabled = enable ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

// A test whose command manager is emptied before and after it.
class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The text the log file gained since the object was made.
class LogFileTail
{
public:
    LogFileTail();
    std::string Text() const;

private:
    std::string::size_type m_Start;
};

// A type element shown as one box mesh of 100 by 100 by 100 from the origin.
class BoxType : public ASceneNodeElement
{
protected:
    std::shared_ptr<ASceneNode> CreateSceneNode(AModelContext& context) override;
};

// A new document with one database view and one box type, to which box instances are added as the
// document UI adds components: announced, in an undo step "Add".
class BoxDocument
{
public:
    BoxDocument();

    // Adds an instance of the box at the translation. With `list`, also lists it in the database
    // view and builds its node, as a bound view would.
    std::shared_ptr<ASceneNodeInstanceElement> AddBox(const AMath::Vector3& at = AMath::Vector3::ZERO,
                                                      bool list = false);
    std::shared_ptr<ADBView> DBView() const;
    // The instance ids the database view lists, as text ("100003 100004").
    std::string Listed() const;

    ADocument document;
    AObjectId typeId;
};

// The element ids of a layer's scene nodes (node layer or selected layer), as text.
std::string LayerIds(const ASceneManager& scene, ASceneManager::NodeLayer layer);
std::string SelectedIds(const ASceneManager& scene, ASceneManager::SelectedLayer layer);

// The document's saved XML text.
std::string SavedText(ADocument& document);
// The saved text without the value of the document's id counter: what undoing every step brings
// back, for Undo takes elements back but not the numbers they were given.
std::string SavedElements(ADocument& document);
// Undoes the newest steps until the document's undo list holds `steps` steps.
void UndoDownTo(ADocument& document, size_t steps);

// Event helpers: a mouse event at (x, y) with the flags, and a key event of the code.
AContextEvent MouseAt(double x, double y, uint32_t flags = 0);
AContextEvent Key(uint32_t code);

// A 400 x 400 pixel orthographic view over a recording window, looking straight down at the origin
// with one world unit to a pixel (+x to the right, +y up), over three listed boxes of 100 units:
// boxes[0] at pixels x 20..120, boxes[1] at 150..250, boxes[2] at 280..380, all at y 150..250. It
// has drawn once; input goes through its editor manager.
class SceneViewTest : public CommandTest
{
protected:
    static constexpr double kCentreY = 200;
    static const double kCentreX[3];

    SceneViewTest();
    ~SceneViewTest() override;

    ASceneManager& Scene() { return *view->GetSceneManager(); }
    AEditorMgr& Manager() { return *view->GetEditorMgr(); }
    ARenderWindow& Window() { return *view->GetRenderWindow(); }
    AViewContext* Context() { return view->GetViewContext().get(); }
    int FramesDrawn() const { return Frames(*view); }
    // The element id of the box, as text.
    std::string IdOf(int box) const { return std::to_string(long(boxes[box]->GetId())); }

    int Down(double x, double y, uint32_t flags = AContextEvent::LeftButton);
    int Move(double x, double y, uint32_t flags = 0);
    int Up(double x, double y, uint32_t flags = 0);
    int KeyDown(uint32_t code);

    ScopedRecordingService service;
    BoxDocument document;
    std::shared_ptr<ASceneNodeInstanceElement> boxes[3];
    std::unique_ptr<AView3d> view;
};

} // namespace ZymTest
