// What the program says after each regeneration of a component as a user meets it: opening a file
// (command line, recent list, File Open) whose script fails, the script shown against the script run
// after an open, a property edit undone and redone, and a file that cannot be opened.
#include "ProgramTestKit.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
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
#include <ZymGeomCore/ATopoShape.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/aui/auibook.h>
#include <wx/glcanvas.h>
#include <wx/notebook.h>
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
    // The message list's lines from the index on.
    static std::vector<std::string> MessagesFrom(unsigned int first)
    {
        std::vector<std::string> lines;
        for (unsigned int i = first; i < Output().GetMessageList()->GetCount(); ++i)
            lines.push_back(Output().GetMessageList()->GetString(i).utf8_string());
        return lines;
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

    // The regeneration that began when the list held `before` lines failed as a run fails: the status
    // bar names its first error, which is the first new line, listed once, selected and in sight in
    // the message list, which is in front; none of the follow-on lines of a missing model is listed.
    static void ExpectFailedRun(unsigned int before, const std::string& error)
    {
        const std::vector<std::string> lines = MessagesFrom(before);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(error), std::string::npos) << ::testing::PrintToString(lines);
        EXPECT_EQ(StatusText(), "Run failed: " + lines.front()) << ::testing::PrintToString(lines);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&error](const std::string& line)
                                { return line.find(error) != std::string::npos; }),
                  1)
            << ::testing::PrintToString(lines);
        for (const char* followOn : {"Entity is NULL!", "Scene Node is NULL!"})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), followOn), 0) << ::testing::PrintToString(lines);
        EXPECT_TRUE(MessagesInFront());
        EXPECT_EQ(Output().GetMessageList()->GetSelection(), static_cast<int>(before));
        const int top = Output().GetMessageList()->GetTopItem();
        EXPECT_LE(top, static_cast<int>(before));
        EXPECT_GT(top + 10, static_cast<int>(before));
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

    static double Width()
    {
        const std::shared_ptr<AProceduralElement> element = Element();
        if (!element || element->GetTopoShapes().size() != 1)
            return 0.0;
        const AMath::AxisAlignedBox box = element->GetTopoShapes().front()->GetBBox();
        return box.getMaximum().x - box.getMinimum().x;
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
        unsigned int before = 0;
        if (!c.restarts)
        {
            // Earlier lines, more than the list shows at once.
            for (int i = 0; i < 40; ++i)
                Output().AddMessage(LOG_ERROR, wxString::Format("earlier %d", i));
            before = LeaveOutputAsAUserMay();
        }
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
    const std::string error = "Size should be greater than 0";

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

} // namespace
