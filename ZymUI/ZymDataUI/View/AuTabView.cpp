// AuTabView: three empty tabs in an AUI notebook.
#include <ZymDataUI/AuTabView.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataUI/CChildFrame.h>

#include <wx/aui/auibook.h>
#include <wx/grid.h>
#include <wx/stc/stc.h>

// Builds a child frame whose notebook holds a plain panel, a text editor and a grid, and answers
// what a page's tab is called. The notebook pointer is set in OnCreate and cleared once a close is
// accepted, so label lookups work only between the two.
wxIMPLEMENT_DYNAMIC_CLASS(ZymCore::AuTabView, wxView);

namespace ZymCore
{

AuTabView::AuTabView() {}

bool AuTabView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    wxAuiMDIParentFrame* parent = AuView::FindParentFrame();
    if (!parent)
        return false;
    CChildFrame* frame = new CChildFrame(doc, this, parent, doc->GetUserReadableName());
    m_pNotebook = new wxAuiNotebook(frame, wxID_ANY);
    m_pNotebook->AddPage(new wxPanel(m_pNotebook), "Model");
    m_pNotebook->AddPage(new wxStyledTextCtrl(m_pNotebook), "Edit");
    wxGrid* grid = new wxGrid(m_pNotebook, wxID_ANY);
    grid->CreateGrid(0, 0);
    m_pNotebook->AddPage(grid, "Report");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pNotebook, 1, wxEXPAND);
    frame->SetSizer(sizer);
    SetFrame(frame);
    frame->Show(true);
    return true;
}

void AuTabView::OnDraw(wxDC* /*dc*/) {}

bool AuTabView::OnClose(bool deleteWindow)
{
    // A refused close leaves the notebook in use, so the pointer is cleared only after the base
    // class agrees.
    if (!wxView::OnClose(deleteWindow))
        return false;
    m_pNotebook = nullptr;
    return true;
}

// Leaves label untouched and returns false when the notebook is gone or the page is not one of its
// tabs.
bool AuTabView::GetViewLabel(wxWindow* page, wxString& label) const
{
    if (!m_pNotebook)
        return false;
    const int index = m_pNotebook->GetPageIndex(page);
    if (index == wxNOT_FOUND)
        return false;
    label = m_pNotebook->GetPageText(static_cast<size_t>(index));
    return true;
}

} // namespace ZymCore
