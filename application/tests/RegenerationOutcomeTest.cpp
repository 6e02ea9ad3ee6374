// What the program says after each regeneration of a component as a user meets it: opening a file
// (command line, recent list, File Open) whose script fails, the script shown against the script run
// after an open and a property edit, a property edit undone and redone from the view and from the
// properties pane, a file that cannot be opened, and what an export leaves out or takes from the last
// good run.
#include "ProgramTestKit.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/COutputWnd.h>
#include <ZymCoreUI/CPropertiesWnd.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuView.h>
#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuParameterGridCtrl.h>
#include <ZymUICore/AuPopupMenuService.h>

#include <wx/aui/auibook.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace
{

using namespace ZymCore;

using ZymProgramTest::ActiveTab;
using ZymProgramTest::App;
using ZymProgramTest::Command;
using ZymProgramTest::Frame;
using ZymProgramTest::RunUntil;
using ZymProgramTest::Settle;
using ZymProgramTest::TabTitles;

// A box of the width.
std::string Box(int width)
{
    return "local aBrepTool=BrepTools();\n"
           "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(" +
           std::to_string(width) + ",100,100)))\n";
}

// A script that stops at its second line.
const char* const kFailing = "local aBrepTool=BrepTools();\n"
                             "local width = nil + 1\n";

const std::string kReady = "Ready";
const std::string kNotRun = "The script shown has not been run: press Run (F5) to build it";

class RegenerationOutcome : public ZymProgramTest::StartedProgram
{
protected:
    static std::string StatusText() { return Frame().GetStatusBar()->GetStatusText(0).utf8_string(); }
    static COutputWnd& Output() { return *Frame().GetOutputWnd(); }
    static bool MessagesInFront()
    {
        return Output().GetTabs()->GetCurrentPage() == Output().GetMessageList();
    }
    // The message list's lines from the index on, without the stamps that head the runs' lines.
    static std::vector<std::string> MessagesFrom(unsigned int first)
    {
        std::vector<std::string> lines;
        for (unsigned int i = first; i < Output().GetMessageList()->GetCount(); ++i)
            if (!COutputWnd::IsStamp(Output().GetMessageList()->GetString(i)))
                lines.push_back(Output().GetMessageList()->GetString(i).utf8_string());
        return lines;
    }
    // The index of the first line from `first` on that is no stamp.
    static unsigned int FirstMessageFrom(unsigned int first)
    {
        while (first < Output().GetMessageList()->GetCount() &&
               COutputWnd::IsStamp(Output().GetMessageList()->GetString(first)))
            ++first;
        return first;
    }

    // The trace tab in front and the message list scrolled to its top with its first line selected, as
    // a user may have left them; the number of lines it holds.
    static unsigned int LeaveOutputAsAUserMay()
    {
        Output().GetTabs()->SetSelection(0);
        if (Output().GetMessageList()->GetCount() > 0)
        {
            Output().GetMessageList()->SetSelection(0);
            Output().GetMessageList()->SetFirstItem(0);
        }
        return Output().GetMessageList()->GetCount();
    }

    // The status text without the mark of a view that shows the model of the last good run.
    static std::string WithoutLastGoodMark(std::string status)
    {
        const std::string mark = CScriptPanel::LastGoodModelText.utf8_string();
        if (status.size() > mark.size() &&
            status.compare(status.size() - mark.size(), mark.size(), mark) == 0)
            status.erase(status.size() - mark.size());
        return status;
    }

    // The regeneration that began when the list held `before` lines failed as a run fails: the status
    // bar names its first error, which is the first new line, listed once, selected and in sight in
    // the message list, which is in front; none of the follow-on lines of a missing model is listed.
    static void ExpectFailedRun(unsigned int before, const std::string& error)
    {
        const std::vector<std::string> lines = MessagesFrom(before);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(error), std::string::npos) << ::testing::PrintToString(lines);
        EXPECT_EQ(WithoutLastGoodMark(StatusText()), "Run failed: " + lines.front())
            << ::testing::PrintToString(lines);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&error](const std::string& line)
                                { return line.find(error) != std::string::npos; }),
                  1)
            << ::testing::PrintToString(lines);
        for (const char* followOn : {"Entity is NULL!", "Scene Node is NULL!"})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), followOn), 0) << ::testing::PrintToString(lines);
        ExpectFirstNewLineShown(before);
    }

    // The first line listed after `before` is in front: its list is the tab shown, it is selected and
    // scrolled into sight.
    static void ExpectFirstNewLineShown(unsigned int before)
    {
        before = FirstMessageFrom(before);
        EXPECT_TRUE(MessagesInFront());
        EXPECT_EQ(Output().GetMessageList()->GetSelection(), static_cast<int>(before));
        const int top = Output().GetMessageList()->GetTopItem();
        EXPECT_LE(top, static_cast<int>(before));
        EXPECT_GT(top + 10, static_cast<int>(before));
    }

    // Earlier lines, more than the list shows at once, with the list left as a user may leave it; the
    // number of lines it holds.
    static unsigned int FillOutputAsAUserMay()
    {
        for (int i = 0; i < 40; ++i)
            Output().AddMessage(LOG_ERROR, wxString::Format("earlier %d", i));
        return LeaveOutputAsAUserMay();
    }

    // Saves the document in front under a new name through File Save and its dialog, then closes it.
    void SaveAndClose(const std::string& path)
    {
        m_pFileDialog->paths.push_back(std::filesystem::path(path).wstring());
        Command(wxID_SAVE);
        Settle(5);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        ASSERT_FALSE(Document()->IsModified());
        Command(wxID_CLOSE);
        Settle(5);
    }

    // The Width value typed into the properties pane's grid and Enter pressed, through the display
    // server; whether the keys ended in that pane.
    static bool TypeWidth(const std::string& value)
    {
        AuParameterGridCtrl* grid = Properties().GetGrid();
        wxPGProperty* width = grid->GetPropertyByLabel("Width");
        if (!width || !grid->SelectProperty(width, true))
            return false;
        auto* text = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
        if (!text)
            return false;
        Frame().Raise();
        text->SetFocus();
        text->SelectAll();
        Settle();
        wxUIActionSimulator keys;
        keys.Text(value.c_str());
        keys.Char(WXK_RETURN);
        Settle(5);
        return PropertiesHaveTheKeys();
    }

    // The item of the File menu chosen, as GTK sends it once the menu was opened.
    static void ChooseFromFileMenu(int id)
    {
        wxMenu* file = Frame().GetMenuBar()->GetMenu(0);
        file->UpdateUI(&Frame());
        ASSERT_TRUE(file->FindItem(id) && file->FindItem(id)->IsEnabled());
        file->SendEvent(id);
    }

    static bool PropertiesHaveTheKeys()
    {
        for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent())
            if (window == &Properties())
                return true;
        return false;
    }

    ZymTest::TempFolder m_Files;
};

// A component saved after a run that failed, opened again from the command line, the recent list
// and File Open: the open reports the failure as the run did, and asks nothing but the file dialog
// File Open shows.
TEST_F(RegenerationOutcome, OpeningAComponentWhoseScriptFailsReportsTheFailureAsARunDoes)
{
    const std::string path = m_Files.File("failing.zcmp");
    Editor().SetText(kFailing);
    PressF5();
    ASSERT_EQ(StatusText().rfind("Run failed: ", 0), 0u) << StatusText();
    SaveAndClose(path);
    ASSERT_EQ(TabTitles(), (std::vector<std::string>{"Help"}));
    ASSERT_EQ(m_pFileDialog->asked.size(), 1u);
    const std::string error = "arithmetic on a nil value";

    struct Case
    {
        const char* name;
        // Opens the file; a start of the program with the file named starts with a new output pane.
        std::function<void()> open;
        bool restarts;
        std::size_t fileDialogs;
    };
    const Case cases[] = {{"command line",
                           [this, &path]
                           {
                               Stop();
                               ASSERT_TRUE(Launch({path}));
                               ZymUITest::ShowAndSettle(Frame());
                           },
                           true, 0},
                          {"recent list", [] { Command(wxID_FILE1); }, false, 0},
                          {"File Open",
                           [this, &path]
                           {
                               m_pFileDialog->paths.push_back(std::filesystem::path(path).wstring());
                               Command(wxID_OPEN);
                           },
                           false, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (Document())
        {
            Command(wxID_CLOSE);
            Settle(5);
        }
        ASSERT_EQ(Document(), nullptr);
        const unsigned int before = c.restarts ? 0 : FillOutputAsAUserMay();
        m_pPrompts->asked.clear();
        m_pFileDialog->asked.clear();
        c.open();
        Settle(5);
        ASSERT_NE(Document(), nullptr);
        EXPECT_EQ(ActiveTab(), "failing.zcmp");
        EXPECT_EQ(Editor().GetText().utf8_string(), kFailing);
        ExpectFailedRun(before, error);
        EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
        EXPECT_EQ(m_pFileDialog->asked.size(), c.fileDialogs);
    }
}

// The trace tab shows the last run of the document in front: a run that prints nothing empties it, a
// new component shows its own run's (none), and the earlier document's line comes back with its tab.
// A run holds the program until it ends: while its script works the cursor is the busy one and the
// status bar says that it runs; then the outcome replaces the word and the cursor is the usual one again.
TEST_F(RegenerationOutcome, WhileARunWorksTheCursorIsBusyAndTheStatusSaysRunning)
{
    std::vector<std::pair<bool, std::string>> seen;
    AEventHandle watch = ALogEvent::RegisterObserver(
        [&seen](ALogEvent& event)
        {
            // The program's thread waits for the run meanwhile: what it shows stands still.
            if (event.GetLogLevel() == LOG_TRACE)
                seen.emplace_back(wxIsBusy(), StatusText());
        });
    for (const std::string& script :
         {"Trace('under way')\n" + Box(120), std::string("Trace('under way')\n") + kFailing})
    {
        SCOPED_TRACE(script);
        seen.clear();
        Editor().SetText(script);
        PressF5();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].first);
        EXPECT_EQ(seen[0].second, CScriptPanel::RunningText.utf8_string());
        EXPECT_FALSE(wxIsBusy());
        EXPECT_NE(StatusText(), CScriptPanel::RunningText.utf8_string());
    }
    watch.Disconnect();
    EXPECT_EQ(StatusText().rfind("Run failed: ", 0), 0u) << StatusText();
}

TEST_F(RegenerationOutcome, TheTraceTabShowsTheFrontDocumentsLastRun)
{
    const auto trace = []
    {
        return Output().GetTraceList()->GetCount() == 0 ? std::string("(empty)")
                                                        : Output().GetTraceList()->GetString(0).utf8_string();
    };
    Editor().SetText(Box(250) + "Trace('first line')\n");
    PressF5();
    EXPECT_EQ(trace(), "first line");
    Editor().SetText(Box(200));
    PressF5();
    EXPECT_EQ(trace(), "(empty)");
    Editor().SetText(Box(150) + "Trace('second line')\n");
    PressF5();
    ASSERT_EQ(trace(), "second line");
    const std::string first = ActiveTab();

    Command(wxID_NEW);
    Settle(5);
    ASSERT_NE(ActiveTab(), first);
    EXPECT_EQ(trace(), "(empty)");
    Editor().SetText(Box(100) + "Trace('new line')\n");
    PressF5();
    EXPECT_EQ(trace(), "new line");

    wxAuiNotebook* tabs = Frame().GetClientWindow();
    const std::vector<std::string> titles = TabTitles();
    tabs->SetSelection(
        static_cast<std::size_t>(std::find(titles.begin(), titles.end(), first) - titles.begin()));
    Settle(5);
    ASSERT_EQ(ActiveTab(), first);
    EXPECT_EQ(trace(), "second line");
    tabs->SetSelection(0);
    Settle(5);
    ASSERT_EQ(ActiveTab(), "Help");
    EXPECT_EQ(trace(), "(empty)");
}

// The file keeps the script run last and the text typed after it: an open builds the first, shows the
// second and says that what is shown has not been run, until Run builds it.
TEST_F(RegenerationOutcome, AScriptSavedWithoutRunningIsShownAsNotRunUntilRun)
{
    const std::string ran = m_Files.File("ran.zcmp");
    const std::string typed = m_Files.File("typed.zcmp");
    Editor().SetText(Box(250));
    PressF5();
    ASSERT_NEAR(Width(), 250, 1e-6);
    SaveAndClose(ran);
    ASSERT_TRUE(App()->GetDocManager()->CreateNewDocument());
    Settle(5);
    Editor().SetText(Box(250));
    PressF5();
    Editor().SetText(Box(180));
    SaveAndClose(typed);

    struct Case
    {
        const char* name;
        std::string path;
        std::string shown;
        std::string status;
    };
    const Case cases[] = {{"run before saving", ran, Box(250), kReady},
                          {"typed after the run", typed, Box(180), kNotRun}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pFileDialog->paths.push_back(std::filesystem::path(c.path).wstring());
        Command(wxID_OPEN);
        Settle(5);
        ASSERT_EQ(ActiveTab(), std::filesystem::path(c.path).filename().string());
        EXPECT_EQ(Editor().GetText().utf8_string(), c.shown);
        EXPECT_NEAR(Width(), 250, 1e-6);
        EXPECT_EQ(StatusText(), c.status);
    }
    // Run builds what is shown.
    PressF5();
    EXPECT_NEAR(Width(), 180, 1e-6);
    EXPECT_EQ(StatusText(), kReady);
    EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
}

// A property edit whose run fails, undone and redone with the keys in the view: each regeneration
// reports its outcome on the status bar and in the output pane as Run does.
TEST_F(RegenerationOutcome, APropertyEditUndoneAndRedoneReportsEachRun)
{
    RunABoxAsWideAsItsWidthParameter();
    ASSERT_NEAR(Width(), 120, 1e-6);
    ASSERT_EQ(StatusText(), kReady);
    const std::string error = "MakeBox: Size should be greater than 0";

    // The edit.
    AuParameterGridCtrl* grid = Properties().GetGrid();
    wxPGProperty* width = grid->GetPropertyByLabel("Width");
    ASSERT_NE(width, nullptr);
    unsigned int before = LeaveOutputAsAUserMay();
    ASSERT_TRUE(grid->SelectProperty(width, true));
    wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(text, nullptr);
    text->SetValue("-5");
    EXPECT_TRUE(grid->CommitChangesFromEditor());
    Settle(5);
    {
        SCOPED_TRACE("edit");
        ExpectFailedRun(before, error);
    }

    // Ctrl+Z and Ctrl+Y in the focused view, through the display server; the report of a run leaves
    // the keys with the view.
    wxWindow* canvas = View()->GetCanvas();
    const auto focusView = [canvas]
    {
        Frame().Raise();
        canvas->SetFocus();
        Settle();
        return wxWindow::FindFocus() == canvas;
    };
    wxUIActionSimulator simulator;
    before = LeaveOutputAsAUserMay();
    ASSERT_TRUE(focusView());
    ASSERT_TRUE(simulator.Char('z', wxMOD_CONTROL));
    EXPECT_TRUE(RunUntil([] { return StatusText() == kReady; })) << StatusText();
    EXPECT_NEAR(Width(), 120, 1e-6);
    EXPECT_TRUE(MessagesFrom(before).empty()) << ::testing::PrintToString(MessagesFrom(before));
    EXPECT_FALSE(MessagesInFront());

    before = LeaveOutputAsAUserMay();
    ASSERT_TRUE(focusView());
    ASSERT_TRUE(simulator.Char('y', wxMOD_CONTROL));
    EXPECT_TRUE(RunUntil([] { return StatusText() != kReady; })) << StatusText();
    Settle(5);
    {
        SCOPED_TRACE("redo");
        ExpectFailedRun(before, error);
    }
    EXPECT_EQ(wxWindow::FindFocus(), canvas);
    ASSERT_TRUE(simulator.Char('z', wxMOD_CONTROL));
    EXPECT_TRUE(RunUntil([] { return StatusText() == kReady; })) << StatusText();
    EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
}

// An edit undone back to the values saved leaves the document as saved: no '*' on its tab, until redo
// makes the edit again; a change undo does not record (the script's text) keeps the '*'.
TEST_F(RegenerationOutcome, UndoBackToTheSavedValuesLeavesTheDocumentUnmodified)
{
    RunABoxAsWideAsItsWidthParameter();
    const std::string saved = m_Files.File("undone.zcmp");
    m_pFileDialog->paths.push_back(std::filesystem::path(saved).wstring());
    Command(wxID_SAVE);
    Settle(5);
    ASSERT_FALSE(Document()->IsModified());
    ASSERT_EQ(ActiveTab(), "undone.zcmp");

    AuParameterGridCtrl* grid = Properties().GetGrid();
    wxPGProperty* width = grid->GetPropertyByLabel("Width");
    ASSERT_NE(width, nullptr);
    ASSERT_TRUE(grid->SelectProperty(width, true));
    auto* text = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(text, nullptr);
    text->SetValue("150");
    EXPECT_TRUE(grid->CommitChangesFromEditor());
    Settle(5);
    ASSERT_NEAR(Width(), 150, 1e-6);
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_NE(ActiveTab(), "undone.zcmp");

    wxWindow* canvas = View()->GetCanvas();
    wxUIActionSimulator keys;
    const auto press = [canvas, &keys](char key)
    {
        Frame().Raise();
        canvas->SetFocus();
        Settle();
        ASSERT_EQ(wxWindow::FindFocus(), canvas);
        ASSERT_TRUE(keys.Char(key, wxMOD_CONTROL));
        Settle(10);
    };
    press('z');
    EXPECT_NEAR(Width(), 120, 1e-6);
    EXPECT_FALSE(Document()->IsModified());
    EXPECT_EQ(ActiveTab(), "undone.zcmp");
    press('y');
    EXPECT_NEAR(Width(), 150, 1e-6);
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_NE(ActiveTab(), "undone.zcmp");

    // The script's text changed as well: undoing the edit leaves a document that differs from the file.
    Editor().AppendText("-- more\n");
    Settle(3);
    press('z');
    EXPECT_NEAR(Width(), 120, 1e-6);
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_NE(ActiveTab(), "undone.zcmp");
    m_pPrompts->choiceAnswers.assign(2, 1);
}

// Records what the frame shows while the message box is up, then answers as the scripted service does.
class WatchingPromptService : public ZymUITest::ScriptedPromptService
{
public:
    std::function<void()> watch;

    Answer ShowMessage(const std::wstring& text, const std::wstring& caption, Buttons buttons) override
    {
        if (watch)
            watch();
        return ScriptedPromptService::ShowMessage(text, caption, buttons);
    }
};

// A file that cannot be opened leaves the tabs and panes as they were, also while the user reads why.
TEST_F(RegenerationOutcome, AFailedOpenLeavesTheTabsAndPanesAsTheyWere)
{
    const std::string corrupt = m_Files.File("corrupt.zcmp");
    {
        std::ofstream file(corrupt, std::ios::binary);
        file << "not a component";
    }
    // Two components, the first one in front with a script of its own in the editor.
    AuEditDocument* first = Document();
    Editor().SetText(Box(250));
    ASSERT_TRUE(App()->GetDocManager()->CreateNewDocument());
    Settle(5);
    Frame().GetClientWindow()->SetSelection(1);
    Settle(5);
    ASSERT_EQ(Document(), first);
    const std::vector<std::string> tabs = TabTitles();
    ASSERT_EQ(tabs, (std::vector<std::string>{"Help", "ZymComponent1*", "ZymComponent2"}));
    const std::string status = StatusText();

    struct Shown
    {
        std::vector<std::string> tabs;
        std::string front;
        std::string editor;
        std::string status;
        long element;
        bool runEnabled;
    };
    const auto shown = []
    {
        Script().GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Shown{TabTitles(),
                     ActiveTab(),
                     Editor().GetText().utf8_string(),
                     StatusText(),
                     Properties().GetElementId(),
                     Script().GetToolBar()->GetToolEnabled(CScriptPanel::ID_RUN)};
    };
    const Shown before = shown();
    std::vector<Shown> whileAsked;
    auto prompts = std::make_shared<WatchingPromptService>();
    prompts->watch = [&whileAsked, &shown] { whileAsked.push_back(shown()); };
    AuPromptService::SetService(prompts);

    m_pFileDialog->paths.push_back(std::filesystem::path(corrupt).wstring());
    Command(wxID_OPEN);
    Settle(5);

    // One message box, after the one file dialog; the frame showed the same before, during and after.
    EXPECT_EQ(m_pFileDialog->asked.size(), 1u);
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(
        wxString(prompts->asked[0]).utf8_string().rfind("Failed to load document \"" + corrupt + "\"", 0), 0u)
        << wxString(prompts->asked[0]).utf8_string();
    ASSERT_EQ(whileAsked.size(), 1u);
    for (const Shown& now : {whileAsked.front(), shown()})
    {
        EXPECT_EQ(now.tabs, before.tabs);
        EXPECT_EQ(now.front, before.front);
        EXPECT_EQ(now.editor, before.editor);
        EXPECT_EQ(now.status, before.status);
        EXPECT_EQ(now.element, before.element);
        EXPECT_EQ(now.runEnabled, before.runEnabled);
    }
    EXPECT_EQ(Document(), first);
    EXPECT_EQ(App()->GetDocManager()->GetDocumentsVector().size(), 3u);
}

// After an open that shows a script other than the one run, a property edit regenerates the script run
// last: the status bar goes on saying that the script shown has not been run, until Run builds it.
TEST_F(RegenerationOutcome, APropertyEditAfterOpenKeepsSayingTheScriptShownWasNotRun)
{
    RunABoxAsWideAsItsWidthParameter();
    ASSERT_NEAR(Width(), 120, 1e-6);
    const std::string typed = m_Files.File("typed.zcmp");
    Editor().SetText(Box(180));
    SaveAndClose(typed);
    m_pFileDialog->paths.push_back(std::filesystem::path(typed).wstring());
    ChooseFromFileMenu(wxID_OPEN);
    Settle(5);
    ASSERT_EQ(ActiveTab(), "typed.zcmp");
    ASSERT_EQ(StatusText(), kNotRun);

    ASSERT_TRUE(TypeWidth("300"));
    ASSERT_TRUE(RunUntil([] { return std::abs(Width() - 300) < 1e-6; })) << "width " << Width();
    Settle(5);
    EXPECT_EQ(Editor().GetText().utf8_string(), Box(180));
    EXPECT_EQ(StatusText(), kNotRun);
    // Undone, the same.
    wxUIActionSimulator keys;
    ASSERT_TRUE(keys.Char('z', wxMOD_CONTROL));
    ASSERT_TRUE(RunUntil([] { return std::abs(Width() - 120) < 1e-6; })) << "width " << Width();
    Settle(5);
    EXPECT_EQ(StatusText(), kNotRun);

    PressF5();
    EXPECT_NEAR(Width(), 180, 1e-6);
    EXPECT_EQ(StatusText(), kReady);
    EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
    EXPECT_EQ(m_pFileDialog->asked.size(), 2u);
}

// Ctrl+Z and Ctrl+Y pressed right after a grid edit, the keys still in the properties pane, take the
// edit back and do it again; in the script editor they undo and redo its text and leave the document.
TEST_F(RegenerationOutcome, UndoAndRedoKeysActOnTheDocumentFromThePropertiesPane)
{
    RunABoxAsWideAsItsWidthParameter();
    ASSERT_NEAR(Width(), 120, 1e-6);
    ASSERT_TRUE(TypeWidth("300"));
    ASSERT_TRUE(RunUntil([] { return std::abs(Width() - 300) < 1e-6; })) << "width " << Width();

    wxUIActionSimulator keys;
    ASSERT_TRUE(PropertiesHaveTheKeys());
    ASSERT_TRUE(keys.Char('z', wxMOD_CONTROL));
    EXPECT_TRUE(RunUntil([] { return std::abs(Width() - 120) < 1e-6; })) << "width " << Width();
    Settle(5);
    wxPGProperty* shown = Properties().GetGrid()->GetPropertyByLabel("Width");
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->GetValue().GetDouble(), 120.0);
    EXPECT_EQ(StatusText(), kReady);

    // The keys stay in the pane, as a user would press them again.
    if (!PropertiesHaveTheKeys())
    {
        Properties().GetGrid()->SetFocus();
        Settle();
    }
    ASSERT_TRUE(PropertiesHaveTheKeys());
    ASSERT_TRUE(keys.Char('y', wxMOD_CONTROL));
    EXPECT_TRUE(RunUntil([] { return std::abs(Width() - 300) < 1e-6; })) << "width " << Width();
    Settle(5);

    // In the script editor the keys are the editor's.
    const wxString script = Editor().GetText();
    Editor().SetFocus();
    Editor().DocumentEnd();
    Settle();
    ASSERT_EQ(wxWindow::FindFocus(), &Editor());
    ASSERT_TRUE(keys.Text("x"));
    Settle(5);
    ASSERT_EQ(Editor().GetText(), script + "x");
    ASSERT_TRUE(keys.Char('z', wxMOD_CONTROL));
    Settle(20);
    EXPECT_EQ(Editor().GetText(), script);
    EXPECT_NEAR(Width(), 300, 1e-6);
    ASSERT_TRUE(keys.Char('y', wxMOD_CONTROL));
    Settle(20);
    EXPECT_EQ(Editor().GetText(), script + "x");
    EXPECT_NEAR(Width(), 300, 1e-6);
    EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
}

// A file that is no component, or one cut short, is refused in one message that a user understands,
// listed once in the output pane.
TEST_F(RegenerationOutcome, AFailedOpenSaysWhyInTheUsersTermsOnce)
{
    const std::string saved = m_Files.File("saved.zcmp");
    Editor().SetText(Box(250));
    PressF5();
    SaveAndClose(saved);
    const std::vector<char> whole = ZymTest::ReadFileBytes(saved);
    ASSERT_GT(whole.size(), 100u);
    const std::string text = m_Files.File("text.zcmp");
    {
        std::ofstream file(text, std::ios::binary);
        file << "tests of the part\n";
    }
    const std::string cut = m_Files.File("cut.zcmp");
    const std::size_t cutSize = whole.size() * 2 / 3;
    ASSERT_TRUE(ZymTest::WriteFileBytes(
        cut, std::vector<char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cutSize))));

    struct Case
    {
        std::string path;
        std::string why;
    };
    // The cut file's bytes are counted as the user counts them: its size, of at least as many as the
    // record cut short needs, never more than the whole file had.
    const Case cases[] = {{text, "it is not a component file\\."},
                          {cut, "it is cut short: it ends after " + std::to_string(cutSize) +
                                    " of at least ([0-9]+) bytes\\."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const unsigned int before = FillOutputAsAUserMay();
        m_pPrompts->asked.clear();
        const std::size_t dialogs = m_pFileDialog->asked.size();
        m_pFileDialog->paths.push_back(std::filesystem::path(c.path).wstring());
        ChooseFromFileMenu(wxID_OPEN);
        Settle(20);
        EXPECT_EQ(m_pFileDialog->asked.size(), dialogs + 1);
        ASSERT_EQ(m_pPrompts->asked.size(), 1u) << ::testing::PrintToString(m_pPrompts->asked);
        const std::string told = wxString(m_pPrompts->asked[0]).utf8_string();
        const std::string lead = "Failed to load document \"" + c.path + "\": ";
        ASSERT_EQ(told.rfind(lead, 0), 0u) << told;
        std::smatch match;
        const std::string why = told.substr(lead.size());
        EXPECT_TRUE(std::regex_match(why, match, std::regex(c.why))) << told;
        if (match.size() > 1)
        {
            EXPECT_GT(std::stoull(match[1].str()), cutSize) << told;
            EXPECT_LE(std::stoull(match[1].str()), whole.size()) << told;
        }
        EXPECT_EQ(MessagesFrom(before), std::vector<std::string>{told});
        EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help"}));
    }
}

// Records the labels of each popup menu and chooses the item of the next queued label.
class ChoosingPopups : public AuPopupMenuService
{
public:
    int TrackPopupMenu(wxMenu& menu, const wxPoint&, wxWindow&) override
    {
        const std::string wanted = choices.empty() ? std::string() : choices.front();
        if (!choices.empty())
            choices.erase(choices.begin());
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator() && item->GetItemLabelText().utf8_string() == wanted)
                return item->GetId();
        return wxID_NONE;
    }

    std::vector<std::string> choices;
};

// What an export tells: lines it logs, and the model it takes from the last good run.
class ExportOutcome : public RegenerationOutcome
{
protected:
    void SetUp() override
    {
        RegenerationOutcome::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ADllManager& plugins = ADllManager::Instance();
        if (!plugins.FindDll(L"ZymGeomStl"))
            plugins.RegisterDll(std::make_shared<ADllObject>(L"ZymGeomStl.dll", L"ZymGeomStl"));
        plugins.LoadDll(L"ZymGeomStl");
        ASSERT_NE(ABrepFileServiceManager::Instance().GetObject(L"Stl"), nullptr);
        AuPopupMenuService::SetService(m_pPopups);
        m_pFileDialog->modalLoop = true;
    }

    void TearDown() override
    {
        RegenerationOutcome::TearDown();
        AuPopupMenuService::SetService(nullptr);
    }

    // Export > STL... clicked through the display server on the Export button's arrow, the save dialog
    // answered with the path (empty: Cancel); whether one dialog came and no other after it.
    bool ExportStl(const std::string& path)
    {
        wxRibbonPage* home = Frame().GetRibbonBar()->GetPage(0);
        auto* panel = dynamic_cast<wxRibbonPanel*>(home->GetChildren().front());
        auto* buttons = dynamic_cast<wxRibbonButtonBar*>(panel->GetChildren().front());
        const wxRect rect = buttons->GetItemRect(AuMenuIds::ToWx(CMainFrame::ID_File_Export));
        const std::size_t asked = m_pFileDialog->asked.size();
        if (!path.empty())
            m_pFileDialog->paths.push_back(std::filesystem::path(path).wstring());
        m_pPopups->choices.push_back("STL...");
        wxUIActionSimulator mouse;
        mouse.MouseMove(buttons->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.GetBottom() - 3)));
        Settle(5);
        mouse.MouseClick();
        Settle(20);
        m_pFileDialog->paths.clear();
        return m_pFileDialog->asked.size() == asked + 1 && m_pPrompts->asked.empty();
    }

    // The width of the box the STL file holds; 0 for none.
    static double StlWidth(const std::string& path)
    {
        const std::shared_ptr<ATopoShape> read =
            ABrepFileServiceManager::Instance().GetObject(L"Stl")->LoadFile(
                std::filesystem::path(path).wstring());
        return read ? read->GetBBox().getMaximum().x - read->GetBBox().getMinimum().x : 0.0;
    }

    std::shared_ptr<ChoosingPopups> m_pPopups = std::make_shared<ChoosingPopups>();
};

// A box with an edge of its own: the STL file holds the box and leaves the edge out, and whatever the
// export says of that is told as a failed run is told.
TEST_F(ExportOutcome, WhatAnExportLeavesOutIsToldAsAFailedRunIs)
{
    Editor().SetText(Box(250) +
                     "theReturn:AddShape(aBrepTool:MakeLine(Vector3(0,0,200), Vector3(100,0,200)))\n");
    PressF5();
    ASSERT_EQ(StatusText(), kReady);
    const unsigned int before = FillOutputAsAUserMay();
    const std::string stl = m_Files.File("box.stl");
    ASSERT_TRUE(ExportStl(stl)) << ::testing::PrintToString(m_pPrompts->asked);
    EXPECT_NEAR(StlWidth(stl), 250, 1e-3);
    const std::vector<std::string> lines = MessagesFrom(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(StatusText(), lines.front()) << ::testing::PrintToString(lines);
    ExpectFirstNewLineShown(before);

    // Cancel says nothing.
    const unsigned int after = LeaveOutputAsAUserMay();
    const std::string status = StatusText();
    ASSERT_TRUE(ExportStl(std::string()));
    EXPECT_TRUE(MessagesFrom(after).empty()) << ::testing::PrintToString(MessagesFrom(after));
    EXPECT_EQ(StatusText(), status);
    EXPECT_FALSE(MessagesInFront());
}

// After a failed run the element keeps the model of the last good one: an export writes that model and
// says so.
TEST_F(ExportOutcome, AnExportAfterAFailedRunSaysTheFileHoldsTheLastGoodModel)
{
    Editor().SetText(Box(250));
    PressF5();
    Editor().SetText(kFailing);
    PressF5();
    ASSERT_EQ(StatusText().rfind("Run failed: ", 0), 0u) << StatusText();

    const unsigned int before = FillOutputAsAUserMay();
    const std::string stl = m_Files.File("last-good.stl");
    ASSERT_TRUE(ExportStl(stl)) << ::testing::PrintToString(m_pPrompts->asked);
    EXPECT_NEAR(StlWidth(stl), 250, 1e-3);
    const std::string told = "The last run failed: the file holds the model of the last good run";
    EXPECT_EQ(MessagesFrom(before), std::vector<std::string>{told});
    EXPECT_EQ(StatusText(), told);
    ExpectFirstNewLineShown(before);

    // A good run again: the export says only where it wrote the file.
    Editor().SetText(Box(180));
    PressF5();
    ASSERT_NEAR(Width(), 180, 1e-6);
    const unsigned int after = LeaveOutputAsAUserMay();
    const std::string good = m_Files.File("good.stl");
    ASSERT_TRUE(ExportStl(good));
    EXPECT_NEAR(StlWidth(good), 180, 1e-3);
    EXPECT_TRUE(MessagesFrom(after).empty()) << ::testing::PrintToString(MessagesFrom(after));
    EXPECT_EQ(StatusText(), "Exported to " + good);
}

// Every way a run fails, each after a good run and followed by a script that goes on to build another
// box and declare success: the status says the run failed and that the view shows the last good run's
// model, the element keeps that model, and an export writes it and says so.
TEST_F(ExportOutcome, ARunThatPostedAFailureIsFailedEverywhere)
{
    const std::string rest = "theReturn:AddShape(BrepTools():MakeBox(Vector3(0,0,0), Vector3(0,0,1), "
                             "Vector3(120,100,100)))\n"
                             "theContext:Succeed()\n";
    const struct
    {
        const char* way;
        std::string script;
    } ways[] = {
        {"an argument check", Box(-1) + rest},
        {"a kernel operation", "local line = BrepTools():MakeLine(Vector3(1,2,3), Vector3(1,2,3))\n" + rest},
        {"a missing parameter", "local width = theParameterSet:FindParameter('Width'):AsDouble()\n" + rest},
        {"a Lua error", rest + "error('stop here')\n"},
        {"Failed() after Succeed()", rest + "theContext:Failed()\n"},
        {"a limit", rest + "local big = string.rep('x', 300 * 1024 * 1024)\n"},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        Editor().SetText(Box(250));
        PressF5();
        ASSERT_EQ(StatusText(), kReady);
        ASSERT_NEAR(Width(), 250, 1e-6);

        Editor().SetText(way.script);
        PressF5();
        const std::string status = StatusText();
        EXPECT_EQ(status.rfind("Run failed: ", 0), 0u) << status;
        EXPECT_NE(WithoutLastGoodMark(status), status) << status;
        EXPECT_NEAR(Width(), 250, 1e-6);

        const unsigned int before = LeaveOutputAsAUserMay();
        const std::string stl = m_Files.File("failed.stl");
        ASSERT_TRUE(ExportStl(stl)) << ::testing::PrintToString(m_pPrompts->asked);
        EXPECT_NEAR(StlWidth(stl), 250, 1e-3);
        EXPECT_EQ(
            MessagesFrom(before),
            std::vector<std::string>{"The last run failed: the file holds the model of the last good run"});
    }
}

// A failure the script tested and went on from, and a verdict the script changed, leave the run good:
// the status says Ready, the view shows the run's model, and the failure's line stays in the output pane.
TEST_F(ExportOutcome, AFailureTheScriptHandledLeavesTheRunGood)
{
    const std::string block =
        "local t = BrepTools()\n"
        "local block = t:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(120,100,100))\n";
    const struct
    {
        const char* way;
        std::string script;
        std::string line;
    } ways[] = {
        {"a kernel operation tested",
         block + "local r = t:Fillet(block, 80)\nif r:IsNull() then r = block end\ntheReturn:AddShape(r)\n",
         "script:3: Fillet: the kernel could not round the shape with that radius"},
        {"a refused argument tested",
         block + "local c = t:MakeCircle(Vector3(0,0,0), 0, Vector3(0,0,1))\n"
                 "if c:IsNull() then theReturn:AddShape(block) end\n",
         "script:3: MakeCircle: Radius should be greater than 0"},
        {"Failed() then Succeed()",
         "theContext:Failed()\n" + block + "theReturn:AddShape(block)\ntheContext:Succeed()\n", ""},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        Editor().SetText(Box(250));
        PressF5();
        ASSERT_EQ(StatusText(), kReady);
        ASSERT_NEAR(Width(), 250, 1e-6);

        const unsigned int before = LeaveOutputAsAUserMay();
        Editor().SetText(way.script);
        PressF5();
        EXPECT_EQ(StatusText(), kReady);
        EXPECT_NEAR(Width(), 120, 1e-6);
        const std::vector<std::string> lines = MessagesFrom(before);
        if (!way.line.empty())
        {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), way.line), 1) << ::testing::PrintToString(lines);
        }
    }
}

// A failure the script tested and then used anyway fails the run where it is used: the status names
// that use, not the failure the script went on from, and both lines stay in the output pane.
TEST_F(RegenerationOutcome, TheStatusNamesTheFailureThatFailedTheRun)
{
    Editor().SetText(Box(250));
    PressF5();
    ASSERT_EQ(StatusText(), kReady);
    const unsigned int before = LeaveOutputAsAUserMay();
    Editor().SetText("local t = BrepTools()\n"
                     "local block = t:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(120,100,100))\n"
                     "local r = t:Fillet(block, 80)\n"
                     "if r:IsNull() then Trace('no fillet') end\n"
                     "theReturn:AddShape(r)\n");
    PressF5();
    const std::string added = "script:5: AddShape: the shape is empty (Fillet at script:3)";
    EXPECT_EQ(WithoutLastGoodMark(StatusText()), "Run failed: " + added);
    const std::vector<std::string> lines = MessagesFrom(before);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), added), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "script:3: Fillet: the kernel could not round the shape with that radius"),
              1)
        << ::testing::PrintToString(lines);
}

// A good run that returns no shape leaves an empty model, which an export does not write; a component
// opened with a script that fails has no model either: each time an export says so, before it asks for a
// file name, and writes nothing.
TEST_F(ExportOutcome, AnExportSaysWhenThereIsNoModel)
{
    const std::string told = "Nothing was exported: the component has no model";
    Editor().SetText(Box(250));
    PressF5();
    Editor().SetText("local x = 1\n");
    PressF5();
    ASSERT_EQ(StatusText(), CScriptPanel::NoShapeText.utf8_string());
    EXPECT_TRUE(Element()->GetTopoShapes().empty());
    unsigned int before = FillOutputAsAUserMay();
    const std::string empty = m_Files.File("empty.stl");
    // Said before a file name is asked for.
    EXPECT_FALSE(ExportStl(empty)) << "the export asked for a file name first";
    EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
    EXPECT_FALSE(std::filesystem::exists(empty));
    EXPECT_EQ(MessagesFrom(before), std::vector<std::string>{told});
    EXPECT_EQ(StatusText(), told);
    ExpectFirstNewLineShown(before);

    const std::string failing = m_Files.File("failing.zcmp");
    Editor().SetText(kFailing);
    SaveAndClose(failing);
    m_pFileDialog->paths.push_back(std::filesystem::path(failing).wstring());
    Command(wxID_OPEN);
    Settle(5);
    ASSERT_EQ(ActiveTab(), "failing.zcmp");
    ASSERT_TRUE(Element()->GetTopoShapes().empty());
    m_pPrompts->asked.clear();
    m_pFileDialog->asked.clear();
    before = FillOutputAsAUserMay();
    const std::string nothing = m_Files.File("nothing.stl");
    EXPECT_FALSE(ExportStl(nothing)) << "the export asked for a file name first";
    EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);
    EXPECT_FALSE(std::filesystem::exists(nothing));
    EXPECT_EQ(MessagesFrom(before), std::vector<std::string>{told});
    EXPECT_EQ(StatusText(), told);
    ExpectFirstNewLineShown(before);
}

} // namespace
