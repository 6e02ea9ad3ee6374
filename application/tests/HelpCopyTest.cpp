// Text selected in the Help page copied with Ctrl+C and pasted into the script editor with Ctrl+V.
#include "ProgramTestKit.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace
{

using ZymProgramTest::ActiveTab;
using ZymProgramTest::Frame;
using ZymProgramTest::RunUntil;
using ZymProgramTest::Settle;

// The text the process's clipboard holds; empty when it holds none.
std::string ClipboardText()
{
    std::string text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            text = data.GetText().utf8_string();
        wxTheClipboard->Close();
    }
    return text;
}

// The HTML window of the Help tab.
wxHtmlWindow* HelpPage()
{
    wxAuiNotebook* tabs = Frame().GetClientWindow();
    for (std::size_t i = 0; i < tabs->GetPageCount(); ++i)
        if (tabs->GetPageText(i) == "Help")
            for (wxWindow* child : tabs->GetPage(i)->GetChildren())
                if (auto* html = dynamic_cast<wxHtmlWindow*>(child))
                    return html;
    return nullptr;
}

class HelpCopy : public ZymProgramTest::StartedProgram
{
protected:
    // Clicks the document tab whose title starts with the text (a changed document's ends with a star).
    static void ClickTab(const wxString& title)
    {
        wxAuiNotebook* tabs = Frame().GetClientWindow();
        for (wxWindow* child : tabs->GetChildren())
            if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(child))
                for (std::size_t i = 0; i < strip->GetPageCount(); ++i)
                    if (tabs->GetPageText(
                                static_cast<std::size_t>(tabs->GetPageIndex(strip->GetPage(i).window)))
                            .StartsWith(title))
                    {
                        const wxRect tab = strip->GetPage(i).rect;
                        wxUIActionSimulator mouse;
                        mouse.MouseMove(strip->ClientToScreen(wxPoint(tab.x + 12, tab.y + tab.height / 2)));
                        Settle(3);
                        mouse.MouseClick();
                        Settle(5);
                        return;
                    }
        ADD_FAILURE() << "no tab " << title;
    }

    // Drags the mouse with the left button down between the two points of the screen.
    static void Drag(const wxPoint& from, const wxPoint& to)
    {
        wxUIActionSimulator mouse;
        ASSERT_TRUE(mouse.MouseMove(from));
        Settle(3);
        ASSERT_TRUE(mouse.MouseDown());
        Settle(3);
        ASSERT_TRUE(mouse.MouseMove(to));
        Settle(3);
        ASSERT_TRUE(mouse.MouseUp());
        Settle(5);
    }

    // Goes to the component, clicks in its script, selects all of it with Ctrl+A and pastes over it with
    // Ctrl+V; whether the script became the text.
    static bool PasteIntoTheScript(const std::string& text)
    {
        ClickTab("ZymComponent1");
        EXPECT_EQ(ActiveTab().rfind("ZymComponent1", 0), 0u) << ActiveTab();
        wxUIActionSimulator input;
        const wxRect editor = Editor().GetScreenRect();
        EXPECT_TRUE(input.MouseMove(editor.GetPosition() + wxPoint(editor.width / 2, editor.height / 2)));
        EXPECT_TRUE(input.MouseClick());
        Settle(5);
        EXPECT_EQ(wxWindow::FindFocus(), &Editor());
        EXPECT_TRUE(input.Char('a', wxMOD_CONTROL));
        Settle(3);
        EXPECT_TRUE(input.Char('v', wxMOD_CONTROL));
        // The editor asks the clipboard and inserts once it answers.
        const bool pasted = RunUntil([&text] { return Editor().GetText().utf8_string() == text; });
        Settle(5);
        return pasted;
    }
};

// The user drags the mouse over lines of the page, presses Ctrl+C (letting go of either key first), goes
// to the component's script, selects all of it with Ctrl+A and pastes with Ctrl+V: the script is the lines
// selected in the page, each without the blanks that end it and ended by a line break.
TEST_F(HelpCopy, CtrlCCopiesThePagesSelectionForCtrlVInTheScriptEditor)
{
    // The user was typing in the script.
    Frame().Raise();
    Editor().SetFocus();
    Settle(5);
    ASSERT_EQ(wxWindow::FindFocus(), &Editor());

    wxUIActionSimulator input;
    ClickTab("Help");
    ASSERT_EQ(ActiveTab(), "Help");
    wxHtmlWindow* page = HelpPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(RunUntil([page] { return page->GetInternalRepresentation() != nullptr; }));
    Drag(page->ClientToScreen(wxPoint(8, 8)),
         page->ClientToScreen(wxPoint(page->GetClientSize().x - 8, 120)));
    const std::string selected = page->SelectionToText().utf8_string();
    ASSERT_FALSE(selected.empty()) << "the drag selected nothing";
    std::string lines;
    std::istringstream pageLines(selected);
    for (std::string line; std::getline(pageLines, line);)
        lines += line.substr(0, line.find_last_not_of(" \t") + 1) + '\n';

    // Ctrl+C as people press it: some let go of C first, others of Ctrl.
    for (const bool controlFirst : {false, true})
    {
        SCOPED_TRACE(controlFirst ? "Ctrl let go first" : "C let go first");
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject("before"));
        wxTheClipboard->Close();
        ASSERT_TRUE(input.KeyDown(WXK_CONTROL));
        ASSERT_TRUE(input.KeyDown('c'));
        Settle(2);
        ASSERT_TRUE(input.KeyUp(controlFirst ? int(WXK_CONTROL) : int('c')));
        ASSERT_TRUE(input.KeyUp(controlFirst ? int('c') : int(WXK_CONTROL)));
        Settle(5);
        EXPECT_EQ(ClipboardText(), lines);
    }

    EXPECT_TRUE(PasteIntoTheScript(lines)) << Editor().GetText().utf8_string();
}

// The terminal cell of the page whose text starts with the beginning; null when there is none.
const wxHtmlCell* CellStartingWith(wxHtmlWindow& page, const std::string& beginning)
{
    const wxHtmlContainerCell* root = page.GetInternalRepresentation();
    for (wxHtmlTerminalCellsInterator cell(root->GetFirstTerminal(), root->GetLastTerminal()); cell; ++cell)
        if (cell->ConvertToText(nullptr).utf8_string().rfind(beginning, 0) == 0)
            return *cell;
    return nullptr;
}

// The user drags over an example of the page from just left of its first line to just right of its
// last, copies it with Ctrl+C and pastes it into the script: the script reads as the example, line for
// line with ordinary blanks, its empty lines kept and no empty line before it, and the editor shows its
// lines from the left.
TEST_F(HelpCopy, AnExampleDraggedOverAndCopiedPastesIntoTheScriptAsItReads)
{
    struct Example
    {
        const char* firstLine;
        const char* lastLine;
        const char* script;
    };
    const Example examples[] = {
        {"local aBrepTool=BrepTools();", "                                     Vector3(100,100,100)))",
         "local aBrepTool=BrepTools();\n"
         "theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1),\n"
         "                                     Vector3(100,100,100)))\n"},
        {"local radius = theParameterSet:FindParameter(\"Radius\")", "local height = theParameterSet",
         "local radius = theParameterSet:FindParameter(\"Radius\"):AsDouble()\n"
         "local height = theParameterSet:FindParameter(\"Height\"):AsDouble()\n"},
        // Across the empty line of an example, which the script keeps: its lines are the page's.
        {"  theContext:Failed()", "local plate = tools:MakeBox(",
         "  theContext:Failed()\n"
         "  return\n"
         "end\n"
         "\n"
         "local plate = tools:MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1),\n"},
    };
    for (const Example& example : examples)
    {
        SCOPED_TRACE(example.firstLine);
        ClickTab("Help");
        ASSERT_EQ(ActiveTab(), "Help");
        wxHtmlWindow* page = HelpPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(RunUntil([page] { return page->GetInternalRepresentation() != nullptr; }));
        const wxHtmlCell* first = CellStartingWith(*page, example.firstLine);
        const wxHtmlCell* last = CellStartingWith(*page, example.lastLine);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        // The example's first line a little below the top of the page's window.
        page->Scroll(0, std::max(0, first->GetAbsPos().y - 60) / wxHTML_SCROLL_STEP);
        Settle(5);
        const wxPoint from = first->GetAbsPos() + wxPoint(-3, first->GetHeight() / 2);
        const wxPoint to = last->GetAbsPos() + wxPoint(last->GetWidth() + 3, last->GetHeight() / 2);
        Drag(page->ClientToScreen(page->CalcScrolledPosition(from)),
             page->ClientToScreen(page->CalcScrolledPosition(to)));
        ASSERT_FALSE(page->SelectionToText().empty()) << "the drag selected nothing";
        wxUIActionSimulator input;
        ASSERT_TRUE(input.Char('c', wxMOD_CONTROL));
        Settle(5);

        EXPECT_TRUE(PasteIntoTheScript(example.script)) << Editor().GetText().utf8_string();
        EXPECT_EQ(Editor().GetXOffset(), 0);
    }
}

} // namespace
