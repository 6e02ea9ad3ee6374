// CWindowsManagerDlg: listing, activating and closing the frame's document windows.
#include <ZymCoreUI/CWindowsManagerDlg.h>

#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <algorithm>

// Shows the parent frame's document windows in a multi-select list and lets the user activate one
// or close several. FillList rebuilds the list and m_Windows together, so a row number is also an
// index into m_Windows; both handlers turn selected rows into windows that way. UpdateButtons
// follows each selection change and each refill. The controls are created before the first
// FillList call, which uses them.
CWindowsManagerDlg::CWindowsManagerDlg(wxAuiMDIParentFrame* frame)
    : wxDialog(frame, wxID_ANY, "Windows", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pFrame(frame), m_pList(nullptr), m_pActivate(nullptr), m_pClose(nullptr)
{
    m_pList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(320, 200), 0, nullptr,
                            wxLB_EXTENDED | wxLB_NEEDED_SB);
    m_pActivate = new wxButton(this, ID_ACTIVATE, "&Activate");
    m_pClose = new wxButton(this, ID_CLOSE_WINDOWS, "&Close Window(s)");
    wxButton* ok = new wxButton(this, wxID_OK, "OK");

    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(m_pActivate, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(m_pClose, 0, wxEXPAND | wxBOTTOM, 12);
    buttons->Add(ok, 0, wxEXPAND);
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_pList, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, &CWindowsManagerDlg::OnActivate, this);
    Bind(wxEVT_BUTTON, &CWindowsManagerDlg::OnActivate, this, ID_ACTIVATE);
    Bind(wxEVT_BUTTON, &CWindowsManagerDlg::OnCloseWindows, this, ID_CLOSE_WINDOWS);
    FillList();
    CentreOnParent();
}

void CWindowsManagerDlg::FillList()
{
    m_Windows.clear();
    m_pList->Clear();
    wxAuiMDIClientWindow* client = m_pFrame ? m_pFrame->GetClientWindow() : nullptr;
    if (client)
    {
        wxAuiMDIChildFrame* active = m_pFrame->GetActiveChild();
        for (std::size_t i = 0; i < client->GetPageCount(); ++i)
        {
            wxAuiMDIChildFrame* child = dynamic_cast<wxAuiMDIChildFrame*>(client->GetPage(i));
            if (!child)
                continue;
            // Skipped pages take no row: if page 1 is not a child frame, page 2 becomes row 1 in
            // both the list and m_Windows.
            m_Windows.push_back(child);
            m_pList->Append(client->GetPageText(i));
            if (child == active)
                m_pList->SetSelection(static_cast<int>(m_Windows.size() - 1));
        }
    }
    // Selecting a row from code sends no wxEVT_LISTBOX, so the buttons are brought up to date
    // here.
    UpdateButtons();
}

void CWindowsManagerDlg::UpdateButtons()
{
    wxArrayInt selected;
    const int count = m_pList->GetSelections(selected);
    m_pActivate->Enable(count == 1);
    m_pClose->Enable(count > 0);
}

void CWindowsManagerDlg::OnActivate(wxCommandEvent&)
{
    wxArrayInt selected;
    // A double-click arrives here without passing through the Activate button, so its enabled
    // state cannot stand in for this check.
    if (m_pList->GetSelections(selected) != 1)
        return;
    m_Windows[static_cast<std::size_t>(selected[0])]->Activate();
    SetReturnCode(wxID_OK);
    // A dialog driven by a test without a modal loop is only hidden.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

void CWindowsManagerDlg::OnCloseWindows(wxCommandEvent&)
{
    wxArrayInt selected;
    m_pList->GetSelections(selected);
    // The windows are copied out first because rows and page numbers can shift as windows close,
    // while the pointers still identify the pages.
    std::vector<wxAuiMDIChildFrame*> windows;
    for (int index : selected)
        windows.push_back(m_Windows[static_cast<std::size_t>(index)]);
    wxAuiMDIClientWindow* client = m_pFrame->GetClientWindow();
    for (wxAuiMDIChildFrame* child : windows)
    {
        // A window an earlier close took along (or a refused close) is looked up again, not assumed.
        if (client && client->GetPageIndex(child) != wxNOT_FOUND)
            child->Close();
    }
    // Refilling drops the entries of pages that are gone and keeps a window that refused to close.
    FillList();
}
