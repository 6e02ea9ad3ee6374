// The designer used as a user uses it, in the real program with its renderer and Lua plug-ins: F5 in
// the script pane, a script error in the output pane, a grid edit, exports of the active element and
// the save prompt when a changed component is closed.
#include "ProgramTestKit.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/COutputWnd.h>
#include <ZymCoreUI/CPropertiesWnd.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AUndoItem.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuProductTypeEditor.h>
#include <ZymDataUI/AuParameterEditor.h>
#include <ZymDataUI/AuView.h>
#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuParameterGridCtrl.h>
#include <ZymUICore/AuPromptService.h>

#include <wx/aui/auibook.h>
#include <wx/glcanvas.h>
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
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace
{

using namespace ZymCore;

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

using ZymProgramTest::App;
using ZymProgramTest::Command;
using ZymProgramTest::Frame;
using ZymProgramTest::RunUntil;
using ZymProgramTest::Settle;

// The status bar's outcome of the last run, without the mark that the view shows the model of the
// last good run (the regeneration outcome tests look at that).
std::string RunOutcome(const wxStatusBar& status)
{
    std::string text = status.GetStatusText(0).utf8_string();
    const std::string mark = CScriptPanel::LastGoodModelText.utf8_string();
    if (text.size() > mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0)
        text.erase(text.size() - mark.size());
    return text;
}
using ZymProgramTest::TabTitles;

// The message list's lines from the index on, without the stamps that head the runs' lines.
std::vector<std::string> MessagesFrom(const COutputWnd& output, unsigned int first)
{
    std::vector<std::string> lines;
    for (unsigned int i = first; i < output.GetMessageList()->GetCount(); ++i)
        if (!COutputWnd::IsStamp(output.GetMessageList()->GetString(i)))
            lines.push_back(output.GetMessageList()->GetString(i).utf8_string());
    return lines;
}
// The number of the message list's lines that are no stamp.
unsigned int MessageCount(const COutputWnd& output)
{
    return static_cast<unsigned int>(MessagesFrom(output, 0).size());
}

// The STL plug-in, which the test program's plug-in list leaves out, loaded as the program loads it.
bool LoadStl()
{
    ADllManager& manager = ADllManager::Instance();
    if (!manager.FindDll(L"ZymGeomStl"))
        manager.RegisterDll(std::make_shared<ADllObject>(L"ZymGeomStl.dll", L"ZymGeomStl"));
    manager.LoadDll(L"ZymGeomStl");
    return ABrepFileServiceManager::Instance().GetObject(L"Stl") != nullptr;
}

// The default box with another width.
const char* const kWideBox = "local aBrepTool=BrepTools();\n"
                             "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), "
                             "Vector3(250,100,100)))\n";

AMath::Vector3 Size(const AMath::AxisAlignedBox& box)
{
    return box.getMaximum() - box.getMinimum();
}

// The program started with no argument: the start page and a new component holding the default box.
class ComponentFlow : public ZymProgramTest::StartedProgram
{
protected:
    // The box of the element's one shape; a zero box when it holds another number of shapes.
    static AMath::AxisAlignedBox ShapeBox()
    {
        const std::shared_ptr<AProceduralElement> element = Element();
        if (!element || element->GetTopoShapes().size() != 1)
            return AMath::AxisAlignedBox();
        return element->GetTopoShapes().front()->GetBBox();
    }
    static double Width() { return ShapeBox().isNull() ? 0.0 : Size(ShapeBox()).x; }

    ZymTest::TempFolder m_Files;
    // Paints of the view's canvas, where a test counts them.
    int m_Paints = 0;
};

TEST_F(ComponentFlow, F5TypedInTheEditorRunsTheNewWidthAndRepaintsTheView)
{
    EXPECT_NEAR(Width(), 100, 1e-6);
    EXPECT_EQ(Editor().GetText().ToStdWstring(), Document()->m_ScriptText);
    AuView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCanvas(), nullptr);
    view->GetCanvas()->Bind(wxEVT_PAINT,
                            [this](wxPaintEvent& event)
                            {
                                ++m_Paints;
                                event.Skip();
                            });

    // A real key press: focus in the editor, F5 through the display server and the toolkit.
    Editor().SetText(kWideBox);
    Frame().Raise();
    Editor().SetFocus();
    Settle();
    ASSERT_EQ(wxWindow::FindFocus(), &Editor());
    m_Paints = 0;
    wxUIActionSimulator simulator;
    ASSERT_TRUE(simulator.Char(WXK_F5));
    ASSERT_TRUE(RunUntil([] { return std::abs(Width() - 250) < 1e-6; })) << "width " << Width();
    EXPECT_EQ(Document()->m_ScriptText, std::wstring(wxString(kWideBox).ToStdWstring()));
    EXPECT_EQ(Element()->GetGeometryScript()->m_Content, Document()->m_ScriptText);
    EXPECT_GT(m_Paints, 0);
    // F5 ran the script; the editor kept the text and gained no character.
    EXPECT_EQ(Editor().GetText().utf8_string(), kWideBox);

    // The key as the pane receives it: the view is painted before the handler returned.
    Editor().SetText(
        "local aBrepTool=BrepTools();\n"
        "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(180,100,100)))\n");
    m_Paints = 0;
    PressF5();
    EXPECT_NEAR(Width(), 180, 1e-6);
    EXPECT_GT(m_Paints, 0);

    // The view shows the wider box.
    Settle();
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(*view->GetCanvas()),
                               ZymTest::GoldenPath("f5_box.png"), 12);
}

TEST_F(ComponentFlow, ALuaErrorShowsItsTextAndLineInTheOutputPaneAndTheBoxStays)
{
    Editor().SetText(kWideBox);
    PressF5();
    ASSERT_NEAR(Width(), 250, 1e-6);

    COutputWnd* output = Frame().GetOutputWnd();
    ASSERT_NE(output, nullptr);
    const unsigned int before = output->GetMessageList()->GetCount();
    Editor().SetText(
        "local aBrepTool=BrepTools();\n"
        "local width = nil + 1\n"
        "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(9,9,9)))\n");
    PressF5();
    Settle(5);
    std::vector<std::string> lines = MessagesFrom(*output, before);
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line)
                                    { return line.find("arithmetic on a nil value") != std::string::npos; });
    ASSERT_NE(found, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(found->find(":2:"), std::string::npos) << *found;
    // The element keeps the shapes of its last good run; the error asked nobody.
    EXPECT_NEAR(Width(), 250, 1e-6);
    EXPECT_TRUE(m_pPrompts->asked.empty()) << ::testing::PrintToString(m_pPrompts->asked);

    // The mended script runs again.
    Editor().SetText(kWideBox);
    PressF5();
    EXPECT_NEAR(Width(), 250, 1e-6);
    EXPECT_EQ(Element()->GetTopoShapes().size(), 1u);
}

// print in a script writes where the user reads, the Trace tab, as Trace does (the tab shows the latest
// line): its values through tostring, separated by tabs; the run goes on and builds its box.
TEST_F(ComponentFlow, PrintInAScriptWritesItsLineToTheTraceTab)
{
    COutputWnd* output = Frame().GetOutputWnd();
    ASSERT_NE(output, nullptr);
    const unsigned int messages = MessageCount(*output);
    Editor().SetText(std::string("Trace('traced')\nprint('width', 250, nil, true)\n") + kWideBox);
    PressF5();
    Settle(5);
    ASSERT_EQ(output->GetTraceList()->GetCount(), 1u);
    EXPECT_EQ(output->GetTraceList()->GetString(0).utf8_string(), "width\t250\tnil\ttrue");
    EXPECT_EQ(MessageCount(*output), messages);
    EXPECT_NEAR(Width(), 250, 1e-6);
}

// A run whose script misuses the API and then fails: the output pane reports it once, the script's own
// error with its line first, in front; the status bar says so until a run succeeds.
TEST_F(ComponentFlow, AFailedRunReportsItsErrorOnceFirstAndInFrontAndInTheStatusBar)
{
    COutputWnd* output = Frame().GetOutputWnd();
    ASSERT_NE(output, nullptr);
    wxStatusBar* status = Frame().GetStatusBar();
    ASSERT_NE(status, nullptr);
    const wxString ready = status->GetStatusText(0);
    output->GetTabs()->SetSelection(0);
    const unsigned int before = output->GetMessageList()->GetCount();
    const unsigned int tracesBefore = output->GetTraceList()->GetCount();
    Editor().SetText("local aBrepTool=BrepTools();\n"
                     "local none = aBrepTool:MakeCompound(TopoShapeList())\n"
                     "local empty = none:IsNull()\n"
                     "local width = nil + 1\n");
    PressF5();
    Settle(5);
    std::vector<std::string> lines = MessagesFrom(*output, before);
    const auto count = [&lines](const char* text)
    {
        return std::count_if(lines.begin(), lines.end(),
                             [text](const std::string& line)
                             { return line.find(text) != std::string::npos; });
    };
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().find("script:4:"), 0u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines.front().find("arithmetic on a nil value"), std::string::npos) << lines.front();
    EXPECT_EQ(count("arithmetic on a nil value"), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(count("MakeCompound: Input shape number is 0"), 1) << ::testing::PrintToString(lines);
    // The failed call's null result, which the script tests, says nothing more.
    EXPECT_EQ(count("TopoShape::IsNull"), 0) << ::testing::PrintToString(lines);
    std::vector<std::string> traces;
    for (unsigned int i = tracesBefore; i < output->GetTraceList()->GetCount(); ++i)
        traces.push_back(output->GetTraceList()->GetString(i).utf8_string());
    EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces);
    EXPECT_EQ(output->GetTabs()->GetCurrentPage(), output->GetMessageList());
    EXPECT_EQ(RunOutcome(*status), "Run failed: " + lines.front());

    // A good run gives the status bar its text back.
    Editor().SetText(kWideBox);
    PressF5();
    EXPECT_NEAR(Width(), 250, 1e-6);
    EXPECT_EQ(status->GetStatusText(0), ready);
}

// Runs that end badly in other ways than a Lua error, and runs that end well: the status bar says how
// the last run of the document in front ended, and a failure brings its first error to the front of
// the output pane without the failure's follow-on lines as errors of their own.
TEST_F(ComponentFlow, TheStatusBarSpeaksOfTheLastRunOfTheDocumentInFront)
{
    COutputWnd* output = Frame().GetOutputWnd();
    ASSERT_NE(output, nullptr);
    wxStatusBar* status = Frame().GetStatusBar();
    ASSERT_NE(status, nullptr);
    const auto statusText = [status] { return RunOutcome(*status); };
    ASSERT_EQ(statusText(), "Ready");
    const std::string noShape = "Run ended: the script returned no shape";

    struct Case
    {
        const char* name;
        const char* script;
        // The status bar's text after the run.
        std::string expected;
        // Whether the run failed: its error first in the message list, that list in front.
        bool failed;
    };
    const Case cases[] = {
        {"negative size",
         "local aBrepTool=BrepTools();\n"
         "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(-5,100,100)))\n",
         "Run failed: script:2: MakeBox: Size should be greater than 0", true},
        {"good", kWideBox, "Ready", false},
        {"no shape", "local aBrepTool=BrepTools();\n", noShape, false},
        {"null shape used",
         "local aBrepTool=BrepTools();\n"
         "local none = aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(0,100,100))\n"
         "theReturn:AddShape(none)\n",
         "Run failed: script:2: MakeBox: Size should be greater than 0", true},
        // A failure the script tested is handled: the run ends good, its line stays in the list.
        {"null shape tested",
         "local aBrepTool=BrepTools();\n"
         "local none = aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(0,100,100))\n"
         "local empty = none:IsNull()\n",
         noShape, false},
        // An emptied editor: the line says the script is empty.
        {"emptied editor", "", "Run failed: The script is empty: there is nothing to run", true},
        {"good again", kWideBox, "Ready", false}};
    // Earlier messages, more than the list shows at once.
    for (int i = 0; i < 60; ++i)
        output->AddMessage(ZymCore::LOG_ERROR, wxString::Format("earlier %d", i));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The trace tab in front and the list scrolled to its top, as a user may have left them.
        output->GetTabs()->SetSelection(0);
        output->GetMessageList()->SetFirstItem(0);
        const unsigned int before = output->GetMessageList()->GetCount();
        Editor().SetText(c.script);
        PressF5();
        Settle(5);
        std::vector<std::string> lines = MessagesFrom(*output, before);
        EXPECT_EQ(statusText(), c.expected) << ::testing::PrintToString(lines);
        if (c.failed)
        {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ("Run failed: " + lines.front(), c.expected);
            EXPECT_EQ(output->GetTabs()->GetCurrentPage(), output->GetMessageList());
            // The first new line is in sight: the list shows fewer than twenty lines.
            const int top = output->GetMessageList()->GetTopItem();
            EXPECT_LE(top, static_cast<int>(before));
            EXPECT_GT(top + 20, static_cast<int>(before));
            // The scene's follow-on complaint about the missing model is no error of its own.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "Entity is NULL!"), 0)
                << ::testing::PrintToString(lines);
        }
        else if (std::string(c.name) == "null shape tested")
        {
            EXPECT_EQ(lines, std::vector<std::string>{"script:2: MakeBox: Size should be greater than 0"});
        }
        else
        {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        }
    }

    // An edit in the properties pane runs the script too: a negative width fails like the script's own.
    RunABoxAsWideAsItsWidthParameter();
    ASSERT_EQ(statusText(), "Ready");
    AuParameterGridCtrl* grid = Properties().GetGrid();
    for (const auto& edit :
         {std::make_pair("-5", std::string("Run failed: script:3: MakeBox: Size should be greater than 0")),
          std::make_pair("90", std::string("Ready"))})
    {
        SCOPED_TRACE(edit.first);
        output->GetTabs()->SetSelection(0);
        wxPGProperty* width = grid->GetPropertyByLabel("Width");
        ASSERT_NE(width, nullptr);
        ASSERT_TRUE(grid->SelectProperty(width, true));
        wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
        ASSERT_NE(text, nullptr);
        text->SetValue(edit.first);
        EXPECT_TRUE(grid->CommitChangesFromEditor());
        Settle(5);
        EXPECT_EQ(statusText(), edit.second);
        EXPECT_EQ(output->GetTabs()->GetCurrentPage() == output->GetMessageList(), edit.second != "Ready");
    }

    // Each document has its own last run: a failed one here, none in a new one.
    Editor().SetText(cases[0].script);
    PressF5();
    ASSERT_EQ(statusText(), cases[0].expected);
    AuEditDocument* failed = Document();
    ASSERT_TRUE(App()->GetDocManager()->CreateNewDocument());
    Settle(5);
    ASSERT_NE(Document(), failed);
    EXPECT_EQ(statusText(), "Ready");
    Editor().SetText("local aBrepTool=BrepTools();\n");
    PressF5();
    EXPECT_EQ(statusText(), noShape);
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    tabs->SetSelection(1);
    Settle(5);
    ASSERT_EQ(Document(), failed);
    EXPECT_EQ(statusText(), cases[0].expected);
    // The Help page runs nothing.
    tabs->SetSelection(0);
    Settle(5);
    EXPECT_EQ(statusText(), "Ready");
    tabs->SetSelection(2);
    Settle(5);
    EXPECT_EQ(statusText(), noShape);

    // Closing the documents leaves no run to speak of.
    m_pPrompts->choiceAnswers.assign(4, 1);
    Command(wxID_CLOSE);
    Settle(5);
    ASSERT_EQ(Document(), failed);
    EXPECT_EQ(statusText(), cases[0].expected);
    Command(wxID_CLOSE);
    Settle(5);
    ASSERT_EQ(TabTitles(), (std::vector<std::string>{"Help"}));
    EXPECT_EQ(statusText(), "Ready");
}

// A kernel operation that cannot build its shape, a rounding the kernel builds wrong and a parameter the
// component lacks: the status bar names the operation or the parameter at its script line, even when
// the script tests the null shape itself and calls Failed, and no shape of the run reaches the model.
TEST_F(ComponentFlow, TheStatusBarNamesTheOperationOrParameterThatFailed)
{
    COutputWnd* output = Frame().GetOutputWnd();
    ASSERT_NE(output, nullptr);
    wxStatusBar* status = Frame().GetStatusBar();
    ASSERT_NE(status, nullptr);
    const std::string handled = "if shape:IsNull() then\n"
                                "  Trace('no shape')\n"
                                "  theContext:Failed()\n"
                                "  return\n"
                                "end\n"
                                "theReturn:AddShape(shape)\n"
                                "theContext:Succeed()\n";
    const std::pair<std::string, std::string> cases[] = {
        {"local tools = BrepTools()\n"
         "local box = tools:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(100,100,100))\n"
         "local cylinder = tools:MakeCylinder(Vector3(50,50,-10), Vector3(0,0,1), 20, 120, 360)\n"
         "local shape = tools:BooleanCut(box, cylinder)\n" +
             handled,
         "Run failed: script:4: BooleanCut: the tool is not a solid"},
        {"local tools = BrepTools()\n"
         "local block = tools:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(200,80,60))\n"
         "local shape = tools:Fillet(block, 50)\n" +
             handled,
         "Run failed: script:3: Fillet: the kernel could not round the shape with that radius"},
        {"local depth = theParameterSet:FindParameter('Depth'):AsDouble()\n"
         "local shape = BrepTools():MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(10,10,depth))\n" +
             handled,
         "Run failed: script:1: the component has no parameter \"Depth\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        Editor().SetText(kWideBox);
        PressF5();
        ASSERT_EQ(status->GetStatusText(0), "Ready");
        const unsigned int before = output->GetMessageList()->GetCount();
        Editor().SetText(c.first);
        PressF5();
        Settle(5);
        std::vector<std::string> lines = MessagesFrom(*output, before);
        EXPECT_EQ(RunOutcome(*status), c.second) << ::testing::PrintToString(lines);
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("Attempt to call nil object"), std::string::npos) << line;
        // No shape of the failed run reached the model: it is the last good run's box.
        EXPECT_NEAR(Width(), 250, 1e-6);
    }
}

// With the Help page in front, or no document open, there is no component to run, edit or export: the
// script pane's Run and editor and the Export button and items are greyed, and a Run asked for anyway
// leaves the hidden component as it was.
TEST_F(ComponentFlow, RunEditorAndExportAreGreyedWithoutAComponentInFront)
{
    wxRibbonPage* home = Frame().GetRibbonBar()->GetPage(0);
    auto* file = dynamic_cast<wxRibbonPanel*>(home->GetChildren().front());
    ASSERT_NE(file, nullptr);
    auto* buttons = dynamic_cast<wxRibbonButtonBar*>(file->GetChildren().front());
    ASSERT_NE(buttons, nullptr);
    // What the bar and the Export menu are told as wx updates them: each id's update asked from the bar.
    const auto exportState = [buttons](int command)
    {
        wxUpdateUIEvent update(AuMenuIds::ToWx(command));
        update.SetEventObject(buttons);
        buttons->ProcessWindowEvent(update);
        return update.GetSetEnabled() ? (update.GetEnabled() ? "enabled" : "disabled") : "untold";
    };
    const int exports[] = {CMainFrame::ID_File_Export, CMainFrame::ID_Export_SmartModel,
                           CMainFrame::ID_Export_Stl, CMainFrame::ID_Export_Step, CMainFrame::ID_Export_Iges};
    const auto runEnabled = []
    {
        Script().GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Script().GetToolBar()->GetToolEnabled(CScriptPanel::ID_RUN);
    };
    const auto clickRun = []
    {
        wxCommandEvent click(wxEVT_TOOL, CScriptPanel::ID_RUN);
        click.SetEventObject(Script().GetToolBar());
        Script().GetToolBar()->ProcessWindowEvent(click);
        Settle(5);
    };

    // The component in front.
    EXPECT_TRUE(runEnabled());
    EXPECT_TRUE(Editor().IsEnabled());
    for (int id : exports)
        EXPECT_STREQ(exportState(id), "enabled") << id;
    Editor().SetText(kWideBox);
    AuEditDocument* component = Document();
    const std::shared_ptr<AProceduralElement> element = Element();
    const auto width = [&element] { return Size(element->GetTopoShapes().front()->GetBBox()).x; };

    // The user clicks the Help tab.
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    tabs->SetSelection(0);
    Settle(5);
    ASSERT_EQ(ZymProgramTest::ActiveTab(), "Help");
    EXPECT_FALSE(runEnabled());
    EXPECT_FALSE(Editor().IsEnabled());
    for (int id : exports)
        EXPECT_STREQ(exportState(id), "disabled") << id;
    clickRun();
    PressF5();
    EXPECT_NEAR(width(), 100, 1e-6);
    EXPECT_EQ(element->GetGeometryScript()->m_Content, std::wstring(AuProductTypeEditor::DefaultScript));

    // Back to the component: everything is there again, its typed text too, and Run runs it.
    tabs->SetSelection(1);
    Settle(5);
    ASSERT_EQ(Document(), component);
    EXPECT_TRUE(runEnabled());
    EXPECT_TRUE(Editor().IsEnabled());
    for (int id : exports)
        EXPECT_STREQ(exportState(id), "enabled") << id;
    EXPECT_EQ(Editor().GetText().utf8_string(), kWideBox);
    clickRun();
    EXPECT_NEAR(Width(), 250, 1e-6);

    // No document open.
    m_pPrompts->choiceAnswers = {1};
    Command(wxID_CLOSE);
    Settle(5);
    ASSERT_EQ(TabTitles(), (std::vector<std::string>{"Help"}));
    EXPECT_FALSE(runEnabled());
    EXPECT_FALSE(Editor().IsEnabled());
    for (int id : exports)
        EXPECT_STREQ(exportState(id), "disabled") << id;
}

TEST_F(ComponentFlow, SaveAndThePropertyToolsAreGreyedWithTheStartPageInFront)
{
    // Each state as wx asks it while it updates the menu bar and the pane's toolbar.
    const auto saveEnabled = []
    {
        wxUpdateUIEvent update(wxID_SAVE);
        update.SetEventObject(&Frame());
        Frame().ProcessWindowEvent(update);
        return !update.GetSetEnabled() || update.GetEnabled();
    };
    const auto toolEnabled = [](int tool)
    {
        Properties().GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Properties().GetToolBar()->GetToolEnabled(tool);
    };
    const int tools[] = {CPropertiesWnd::ID_EXPAND_ALL, CPropertiesWnd::ID_SORT_ALPHABETIC};
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    const struct
    {
        int tab;
        const char* title;
        bool enabled;
    } fronts[] = {{1, "ZymComponent1", true}, {0, "Help", false}, {1, "ZymComponent1", true}};
    for (const auto& front : fronts)
    {
        tabs->SetSelection(front.tab);
        Settle(5);
        ASSERT_EQ(ZymProgramTest::ActiveTab(), front.title);
        EXPECT_EQ(saveEnabled(), front.enabled) << front.title;
        for (int tool : tools)
            EXPECT_EQ(toolEnabled(tool), front.enabled) << front.title << " " << tool;
    }
}

TEST_F(ComponentFlow, EditingTheWidthInTheGridRegeneratesTheBoxAndIsOneUndoStep)
{
    // The script pane's Parameters: the manager files a width parameter in the set it edits and ends
    // with OK, which gives the element the new parameter.
    auto manager = std::make_shared<ZymUITest::ScriptedModalService>();
    manager->drive = [](wxDialog& dialog)
    {
        auto* editor = dynamic_cast<AuParameterEditor*>(&dialog);
        ASSERT_NE(editor, nullptr);
        AParameterItemSet::AddParameterValue<DoubleValue>(*editor->m_pParameterSet, L"Width", 120.0)
            ->GetParamDef()
            .SetCaption(L"Width");
    };
    manager->answers = {wxID_OK};
    AuModalService::SetService(manager);
    wxCommandEvent click(wxEVT_TOOL, CScriptPanel::ID_PARAMETERS);
    click.SetEventObject(Script().GetToolBar());
    Script().GetToolBar()->ProcessWindowEvent(click);
    ASSERT_EQ(manager->shown, 1);

    // The properties pane was listed again: it shows the new parameter of the element.
    CPropertiesWnd& pane = Properties();
    EXPECT_EQ(pane.GetElementId(), Document()->m_TypeElementId);
    AuParameterGridCtrl* grid = pane.GetGrid();
    ASSERT_NE(grid->GetPropertyByLabel("Width"), nullptr);

    Editor().SetText("local aBrepTool=BrepTools();\n"
                     "local width = theParameterSet:FindParameter('Width'):AsDouble()\n"
                     "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), "
                     "Vector3(width,100,100)))\n");
    PressF5();
    Settle(5);
    ASSERT_NEAR(Width(), 120, 1e-6);
    wxPGProperty* width = grid->GetPropertyByLabel("Width");
    ASSERT_NE(width, nullptr);

    // The user's edit: the cell's editor opened, a new number typed, committed.
    ZymTest::LogCapture log;
    const std::size_t steps = Document()->GetDocument()->GetUndoManager()->GetUndoList().size();
    ASSERT_TRUE(grid->SelectProperty(width, true));
    wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(text, nullptr);
    text->SetValue("300");
    EXPECT_TRUE(grid->CommitChangesFromEditor());
    // The grid is rebuilt once the change event returned.
    Settle(5);
    EXPECT_NEAR(Width(), 300, 1e-6);
    wxPGProperty* shown = grid->GetPropertyByLabel("Width");
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->GetValue().GetDouble(), 300.0);
    EXPECT_TRUE(Document()->IsModified());

    // The edit is one undo step named after the parameter; Ctrl+Z and Ctrl+Y in the focused view
    // undo and redo it, the box and the grid follow.
    const AUndoManager& undo = *Document()->GetDocument()->GetUndoManager();
    ASSERT_EQ(undo.GetUndoList().size(), steps + 1);
    EXPECT_EQ(undo.GetUndoList().back()->GetName(), L"Modify Width");
    wxWindow* canvas = View()->GetCanvas();
    Frame().Raise();
    canvas->SetFocus();
    Settle();
    ASSERT_EQ(wxWindow::FindFocus(), canvas);
    wxUIActionSimulator simulator;
    ASSERT_TRUE(simulator.Char('z', wxMOD_CONTROL));
    ASSERT_TRUE(RunUntil([] { return std::abs(Width() - 120) < 1e-6; })) << "width " << Width();
    Settle(5);
    shown = grid->GetPropertyByLabel("Width");
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->GetValue().GetDouble(), 120.0);
    ASSERT_TRUE(simulator.Char('y', wxMOD_CONTROL));
    ASSERT_TRUE(RunUntil([] { return std::abs(Width() - 300) < 1e-6; })) << "width " << Width();
    Settle(5);
    shown = grid->GetPropertyByLabel("Width");
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->GetValue().GetDouble(), 300.0);
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
}

TEST_F(ComponentFlow, ExportsWriteTheActiveElement)
{
    ASSERT_TRUE(LoadStl()) << "the STL plug-in did not load";
    Editor().SetText(kWideBox);
    PressF5();
    ASSERT_NEAR(Width(), 250, 1e-6);

    // STL through the Export button's item: binary, the box's 12 triangles, the element's box.
    const std::string stl = m_Files.File("box.stl");
    m_pFileDialog->paths.push_back(std::filesystem::path(stl).wstring());
    Command(CMainFrame::ID_Export_Stl);
    ASSERT_EQ(m_pFileDialog->asked.size(), 1u);
    ASSERT_TRUE(std::filesystem::is_regular_file(stl));
    EXPECT_EQ(std::filesystem::file_size(stl), 84u + 50u * 12u);
    const std::shared_ptr<ATopoShape> read =
        ABrepFileServiceManager::Instance().GetObject(L"Stl")->LoadFile(std::filesystem::path(stl).wstring());
    ASSERT_NE(read, nullptr);
    const AMath::AxisAlignedBox box = read->GetBBox();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(box.getMinimum()[i], ShapeBox().getMinimum()[i], 1e-3) << i;
        EXPECT_NEAR(box.getMaximum()[i], ShapeBox().getMaximum()[i], 1e-3) << i;
    }

    // The packed model: it loads as an element with the script, which builds the same box.
    const std::string packed = m_Files.File("box.zsmm");
    m_pFileDialog->paths.push_back(std::filesystem::path(packed).wstring());
    Command(CMainFrame::ID_Export_SmartModel);
    ASSERT_TRUE(std::filesystem::is_regular_file(packed));
    const std::shared_ptr<AProceduralElement> loaded =
        AProceduralElemSerializer().Load(std::filesystem::path(packed).wstring());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetGeometryScript()->m_Content, Document()->m_ScriptText);
    ADocument holder;
    holder.New();
    holder.AddElement(loaded, true);
    loaded->Regenerate(2);
    ASSERT_EQ(loaded->GetTopoShapes().size(), 1u);
    EXPECT_NEAR(Size(loaded->GetTopoShapes().front()->GetBBox()).x, 250, 1e-6);

    // Cancel writes nothing and says nothing.
    ZymTest::LogCapture log;
    Command(CMainFrame::ID_Export_Stl);
    EXPECT_EQ(m_pFileDialog->asked.size(), 3u);
    EXPECT_TRUE(m_pPrompts->asked.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Files.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

// Export > STL meshes within the save's time: a shape whose mesh outlasts it is not written, and the
// failure names the faces not meshed. The time is cut short for the test; a save has 30 s.
TEST_F(ComponentFlow, AnStlExportWhoseMeshOutlastsItsTimeFailsAndWritesNothing)
{
    ASSERT_TRUE(LoadStl()) << "the STL plug-in did not load";
    Editor().SetText("local aBrepTool=BrepTools();\n"
                     "for i=0,19 do for j=0,19 do\n"
                     "  theReturn:AddShape(aBrepTool:MakeSphere(Vector3(12*i,12*j,0), 5))\n"
                     "end end\n");
    PressF5();
    const std::string stl = m_Files.File("spheres.stl");
    m_pFileDialog->paths.push_back(std::filesystem::path(stl).wstring());
    ::setenv("ZYM_STL_MESH_SECONDS", "0.001", 1);
    ZymTest::LogCapture log;
    Command(CMainFrame::ID_Export_Stl);
    ::unsetenv("ZYM_STL_MESH_SECONDS");
    EXPECT_FALSE(std::filesystem::exists(stl));
    const std::string prefix = "Cannot write the STL file " + stl + ": meshing at a deflection of ";
    const std::string end = " more of 400 could not be meshed";
    ASSERT_FALSE(log.Messages().empty());
    const std::string line = log.Last();
    EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
    EXPECT_NE(line.find(" takes longer than 0.001 s, even 30 times coarser: faces 1, 2, 3,"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), end.size())), end) << line;
}

// The pointer passing over the pane toolbars, as it does where an export's menu item lay once the
// menu and the file dialog are gone: a tool with a description shows it in the status bar while it
// is under the pointer, one without leaves the bar's text as it was, and the text comes back after.
TEST_F(ComponentFlow, PointerOverThePaneToolsKeepsTheStatusBarText)
{
    wxStatusBar* status = Frame().GetStatusBar();
    ASSERT_NE(status, nullptr);
    const wxString shown = status->GetStatusText(0);
    ASSERT_FALSE(shown.empty());
    for (ZymCore::AuPanelToolBar* tools : {Properties().GetToolBar(), Script().GetToolBar()})
    {
        std::set<wxString> allowed = {shown};
        for (size_t i = 0; i < tools->GetToolsCount(); ++i)
            if (!tools->GetToolByPos(static_cast<int>(i))->GetLongHelp().empty())
                allowed.insert(tools->GetToolByPos(static_cast<int>(i))->GetLongHelp());
        const wxRect strip = tools->GetScreenRect();
        ASSERT_GT(strip.width, 0);
        wxUIActionSimulator mouse;
        for (int x = strip.x + 2; x < strip.x + std::min(strip.width, 120); x += 4)
        {
            mouse.MouseMove(wxPoint(x, strip.y + strip.height / 2));
            Settle(2);
            if (!allowed.count(status->GetStatusText(0)))
            {
                ADD_FAILURE() << "the status bar shows \"" << status->GetStatusText(0)
                              << "\" with the pointer " << x - strip.x << " px into the toolbar";
                break;
            }
        }
        mouse.MouseMove(strip.GetBottomRight() + wxPoint(0, 60));
        Settle(3);
        EXPECT_EQ(status->GetStatusText(0), shown) << "pointer gone";
    }
}

// A long line typed at its end scrolls the editor sideways; a short script put in its place shows
// from column 0, however the text came: another component's, or the text set as a whole.
TEST_F(ComponentFlow, ReplacedTextShowsFromColumnZero)
{
    const std::string longLine = "local x = 1 -- " + std::string(400, 'w') + "\n";
    const auto scrollAway = [&longLine]
    {
        Editor().SetFocus();
        Editor().SetText(longLine);
        Editor().GotoPos(Editor().GetLineEndPosition(0));
        Settle(5);
        return Editor().GetXOffset() > 0;
    };
    const struct
    {
        const char* how;
        std::function<void()> replace;
    } ways[] = {{"a new component", [] { Command(wxID_NEW); }},
                {"the text set", [] { Editor().SetText("error('short')\n"); }},
                {"the value set", [] { Editor().SetValue("error('short')\n"); }}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(scrollAway());
        way.replace();
        Settle(5);
        EXPECT_NE(Editor().GetText().utf8_string(), longLine);
        EXPECT_EQ(Editor().GetXOffset(), 0);
    }
}

TEST_F(ComponentFlow, TypedTextStaysWithItsComponentAcrossTabSwitches)
{
    AuEditDocument* first = Document();
    Editor().DocumentEnd();
    Editor().AddText("-- first\n");
    const std::wstring firstText = Editor().GetText().ToStdWstring();
    ASSERT_TRUE(App()->GetDocManager()->CreateNewDocument());
    Settle(5);
    AuEditDocument* second = Document();
    ASSERT_NE(second, first);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help", "ZymComponent1*", "ZymComponent2"}));
    EXPECT_EQ(Editor().GetText().ToStdWstring(), second->m_ScriptText);
    Editor().SetText(kWideBox);

    // The user clicks the tabs.
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    tabs->SetSelection(1);
    Settle(5);
    EXPECT_EQ(Document(), first);
    EXPECT_EQ(Editor().GetText().ToStdWstring(), firstText);
    tabs->SetSelection(2);
    Settle(5);
    EXPECT_EQ(Document(), second);
    EXPECT_EQ(Editor().GetText().utf8_string(), kWideBox);

    // F5 runs the shown component only.
    PressF5();
    EXPECT_NEAR(Width(), 250, 1e-6);
    tabs->SetSelection(1);
    Settle(5);
    EXPECT_NEAR(Width(), 100, 1e-6);
}

// Each run of a component's script heads its lines in Messages with a stamp that names the document
// and the run, counted per document: a run that posts nothing shows its stamp with nothing under it,
// so the lines of earlier runs and of other documents stay above, under their own stamps.
TEST_F(ComponentFlow, EachRunHeadsItsMessagesWithAStampNamingTheDocumentAndTheRun)
{
    COutputWnd* output = Frame().GetOutputWnd();
    ASSERT_NE(output, nullptr);
    const char* const failing =
        "local aBrepTool=BrepTools();\n"
        "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(-5,100,100)))\n";
    const std::string error = "script:2: MakeBox: Size should be greater than 0";
    const auto stamp = [](unsigned int run, const char* document)
    { return COutputWnd::StampText(run, document).utf8_string(); };

    // The first component saved under a name of its own; the second left new.
    const std::string path = m_Files.File("Bracket.zcmp");
    m_pFileDialog->paths.push_back(std::filesystem::path(path).wstring());
    Command(wxID_SAVE);
    Settle(5);
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    wxListBox& list = *output->GetMessageList();
    const unsigned int before = list.GetCount();

    Editor().SetText(failing);
    PressF5();
    Editor().SetText(kWideBox);
    PressF5();
    ASSERT_TRUE(App()->GetDocManager()->CreateNewDocument());
    Settle(5);
    Editor().SetText(failing);
    PressF5();
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    tabs->SetSelection(1);
    Settle(5);
    // A good run that posts nothing, after a failed one of another document.
    output->GetTabs()->SetSelection(1);
    PressF5();
    Settle(5);
    EXPECT_EQ(RunOutcome(*Frame().GetStatusBar()), "Ready");

    std::vector<std::string> lines;
    for (unsigned int i = before; i < list.GetCount(); ++i)
        lines.push_back(list.GetString(i).utf8_string());
    EXPECT_EQ(lines, (std::vector<std::string>{stamp(1, "Bracket.zcmp"), error, stamp(2, "Bracket.zcmp"),
                                               stamp(1, "ZymComponent2"), error, stamp(3, "Bracket.zcmp")}));
    // The stamp of the last run is in sight, at the list's end: nothing of an earlier run is under it.
    const int last = static_cast<int>(list.GetCount()) - 1;
    EXPECT_TRUE(COutputWnd::IsStamp(list.GetString(static_cast<unsigned int>(last))));
    // No earlier run's line stays selected as if it were this run's.
    EXPECT_EQ(list.GetSelection(), last);
    EXPECT_LE(list.GetTopItem(), last);
    // The top row may show in part: the page counts whole rows below it.
    EXPECT_GE(list.GetTopItem() + list.GetCountPerPage(), last);
}

TEST_F(ComponentFlow, ClosingAChangedComponentAsksAndKeepsSkipsOrSavesTheScript)
{
    const std::string typed = "\n-- typed without Run\n";
    Editor().DocumentEnd();
    Editor().AddText(typed);
    const std::wstring text = Editor().GetText().ToStdWstring();
    ASSERT_TRUE(Document()->IsModified());

    // Cancel: the component stays with the typed text, its tab marked changed.
    m_pPrompts->choiceAnswers = {-1};
    Command(wxID_CLOSE);
    Settle(5);
    ASSERT_EQ(m_pPrompts->asked.size(), 1u);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help", "ZymComponent1*"}));
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->m_ScriptText, text);
    EXPECT_EQ(Editor().GetText().ToStdWstring(), text);
    EXPECT_TRUE(m_pFileDialog->asked.empty());

    // Save: the file dialog names the file, which holds the typed script.
    const std::string path = m_Files.File("saved.zcmp");
    m_pFileDialog->paths.push_back(std::filesystem::path(path).wstring());
    m_pPrompts->choiceAnswers = {0};
    Command(wxID_CLOSE);
    Settle(5);
    EXPECT_EQ(m_pPrompts->asked.size(), 2u);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help"}));
    EXPECT_EQ(Editor().GetText(), "");
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    ASSERT_NE(App()->GetDocManager()->CreateDocument(path, wxDOC_SILENT), nullptr);
    Settle(5);
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->m_ScriptText, text);
    EXPECT_EQ(Editor().GetText().ToStdWstring(), text);
    EXPECT_FALSE(Document()->IsModified());

    // Don't Save: closes, the file keeps what was saved.
    Editor().AddText("-- dropped\n");
    ASSERT_TRUE(Document()->IsModified());
    const auto written = std::filesystem::last_write_time(path);
    m_pPrompts->choiceAnswers = {1};
    Command(wxID_CLOSE);
    Settle(5);
    EXPECT_EQ(m_pPrompts->asked.size(), 3u);
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Help"}));
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
    EXPECT_EQ(m_pFileDialog->asked.size(), 1u);
}

} // namespace
