// Text selected in the Help page copied with Ctrl+C and pasted into the script editor with Ctrl+V.
#include "ProgramTestKit.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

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
    // Clicks the document tab of the title with the mouse.
    static void ClickTab(const wxString& title)
    {
        wxAuiNotebook* tabs = Frame().GetClientWindow();
        for (wxWindow* child : tabs->GetChildren())
            if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(child))
                for (std::size_t i = 0; i < strip->GetPageCount(); ++i)
                    if (tabs->GetPageText(
                            static_cast<std::size_t>(tabs->GetPageIndex(strip->GetPage(i).window))) == title)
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
};

// The user drags the mouse over lines of the page, presses Ctrl+C (letting go of either key first), goes
// to the component's script, selects all of it with Ctrl+A and pastes with Ctrl+V: the script is the text
// selected in the page.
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
    const wxPoint from = page->ClientToScreen(wxPoint(8, 8));
    const wxPoint to = page->ClientToScreen(wxPoint(page->GetClientSize().x - 8, 120));
    ASSERT_TRUE(input.MouseMove(from));
    Settle(3);
    ASSERT_TRUE(input.MouseDown());
    Settle(3);
    ASSERT_TRUE(input.MouseMove(to));
    Settle(3);
    ASSERT_TRUE(input.MouseUp());
    Settle(5);
    const std::string selected = page->SelectionToText().utf8_string();
    ASSERT_FALSE(selected.empty()) << "the drag selected nothing";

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
        EXPECT_EQ(ClipboardText(), selected);
    }

    ClickTab("ZymComponent1");
    ASSERT_EQ(ActiveTab(), "ZymComponent1");
    const wxRect editor = Editor().GetScreenRect();
    ASSERT_TRUE(input.MouseMove(editor.GetPosition() + wxPoint(editor.width / 2, editor.height / 2)));
    ASSERT_TRUE(input.MouseClick());
    Settle(5);
    ASSERT_EQ(wxWindow::FindFocus(), &Editor());
    ASSERT_TRUE(input.Char('a', wxMOD_CONTROL));
    Settle(3);
    ASSERT_TRUE(input.Char('v', wxMOD_CONTROL));
    // The editor asks the clipboard and inserts once it answers.
    EXPECT_TRUE(RunUntil([&selected] { return Editor().GetText().utf8_string() == selected; }))
        << Editor().GetText().utf8_string();
}

} // namespace
