// AuStartView: the start page shown in an HTML window.
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuPanelView.h>
#include <ZymDataUI/AuStartView.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataUI/CChildFrame.h>

#include <wx/clipbrd.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(ZymCore::AuStartView, wxView);

namespace ZymCore
{

namespace
{

// The page's selection as it is pasted into a script. The page gives a selection that begins before
// an example (at the end of the paragraph above it) a blank and a line break first, and ends on the
// example's last character: pasted, the script began with an empty line and the caret stayed at the
// end of the last line, the editor scrolled sideways to show it. Blanks that end lines and empty lines
// around the text are dropped; text of several lines ends with a line break, as a script's lines do.
wxString ScriptText(const wxString& selection)
{
    std::vector<wxString> lines;
    wxString line;
    for (const wxUniChar c : selection + '\n')
    {
        if (c != '\n')
        {
            line += c;
            continue;
        }
        line.Trim(true);
        if (!line.empty() || !lines.empty())
            lines.push_back(line);
        line.clear();
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    wxString text;
    for (const wxString& kept : lines)
        text << kept << (lines.size() > 1 ? "\n" : "");
    return text;
}

// The page's window, whose selection the copy reads cell by cell.
class StartPageWindow : public wxHtmlWindow
{
public:
    explicit StartPageWindow(wxWindow* parent) : wxHtmlWindow(parent, wxID_ANY) {}

    // The selection as wx gives it as text (a paragraph on one line, each line of a preformatted block on
    // a line of its own), with the empty lines of a preformatted block kept: wx's text leaves them out, so
    // that an example pasted into a script lost its blank lines and the script's error lines no longer
    // matched the page's.
    wxString SelectedText() const
    {
        wxHtmlSelection* const selection = m_selection;
        if (!selection || selection->IsEmpty())
            return wxString();
        const wxHtmlCell* const root = GetInternalRepresentation();
        wxString text;
        const wxHtmlCell* previous = nullptr;
        for (wxHtmlTerminalCellsInterator cell(selection->GetFromCell(), selection->GetToCell()); cell;
             ++cell)
        {
            const wxHtmlCell* const line = cell->GetParent();
            if (previous && previous->GetParent() != line)
            {
                text << '\n';
                // Two lines of one block (not two paragraphs of the page): each line's height of space
                // between them beyond the first is an empty line of the block.
                const wxHtmlCell* const block = line ? line->GetParent() : nullptr;
                const int height = previous->GetHeight();
                if (block && block != root && previous->GetParent() &&
                    previous->GetParent()->GetParent() == block && height > 0)
                {
                    const int gap = cell->GetAbsPos().y - previous->GetAbsPos().y;
                    for (int empty = (gap + height / 2) / height - 1; empty > 0; --empty)
                        text << '\n';
                }
            }
            const bool end = *cell == selection->GetFromCell() || *cell == selection->GetToCell();
            text << cell->ConvertToText(end ? selection : nullptr);
            previous = *cell;
        }
        return text;
    }
};

} // namespace

std::wstring AuStartView::m_urlHome;

AuStartView::AuStartView() {}

bool AuStartView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    wxAuiMDIParentFrame* parent = AuView::FindParentFrame();
    if (!parent)
        return false;
    CChildFrame* frame = new CChildFrame(doc, this, parent, "Help");
    StartPageWindow* const page = new StartPageWindow(frame);
    m_pHtml = page;
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pHtml, 1, wxEXPAND);
    frame->SetSizer(sizer);
    // Ctrl+C (and Ctrl+Insert) copies the selection as the keys go down: wx's page copies only when C
    // is let go while Ctrl is still held, and so copied nothing for a user who lets go of Ctrl first.
    m_pHtml->Bind(wxEVT_KEY_DOWN,
                  [this](wxKeyEvent& event)
                  {
                      const int key = event.GetKeyCode();
                      if (!m_pHtml || event.GetModifiers() != wxMOD_CONTROL ||
                          (key != 'C' && key != WXK_INSERT) || m_pHtml->SelectionToText().empty())
                      {
                          event.Skip();
                          return;
                      }
                      wxClipboardTextEvent copy(wxEVT_TEXT_COPY, m_pHtml->GetId());
                      copy.SetEventObject(m_pHtml);
                      m_pHtml->ProcessWindowEvent(copy);
                  });
    // Every copy to the clipboard, by key or by menu, gives the selection as a script reads it.
    const auto copy = [this, page]
    {
        const wxString text = m_pHtml ? ScriptText(page->SelectedText()) : wxString();
        if (text.empty())
            return;
        wxTheClipboard->UsePrimarySelection(false);
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(text));
            wxTheClipboard->Close();
        }
    };
    m_pHtml->Bind(wxEVT_TEXT_COPY, [copy](wxClipboardTextEvent&) { copy(); });
    m_pHtml->Bind(
        wxEVT_MENU, [copy](wxCommandEvent&) { copy(); }, wxID_COPY);
    SetFrame(frame);
    // The page is no component: with it in front the File commands that would save or print a
    // document are greyed and their keys do nothing.
    for (const int command : {wxID_SAVE, wxID_SAVEAS, wxID_PRINT, wxID_PREVIEW})
    {
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, command);
        Bind(
            wxEVT_MENU, [](wxCommandEvent&) {}, command);
    }
    frame->Show(true);
    return true;
}

void AuStartView::OnDraw(wxDC* /*dc*/) {}

void AuStartView::OnChangeFilename()
{
    // A new document is named after its view was made: the page is shown then, under its own title.
    if (GetDocument())
        GetDocument()->SetTitle("Help");
    wxView::OnChangeFilename();
    if (m_pHtml && !m_urlHome.empty())
        m_pHtml->LoadPage(wxString(m_urlHome));
}

bool AuStartView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    m_pHtml = nullptr;
    return true;
}

void AuStartView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    if (activate && activeView == this)
        AuPanelManager::Instance().UpdateAllPanel(nullptr, AuPanelView::HintViewActivated, this);
    wxView::OnActivateView(activate, activeView, deactiveView);
}

} // namespace ZymCore
