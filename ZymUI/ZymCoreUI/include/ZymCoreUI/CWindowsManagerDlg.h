// CWindowsManagerDlg: the frame's "Windows..." dialog: the open document windows, to activate or close.
#pragma once

#include <wx/dialog.h>

#include <vector>

class wxAuiMDIChildFrame;
class wxAuiMDIParentFrame;
class wxButton;
class wxListBox;

// Lists the document windows of the frame in tab order, the active one selected. "Activate" (or a
// double click) brings the one selected window forward and ends the dialog with wxID_OK; "Close
// Window(s)" closes every selected window as its close button would (a modified document asks
// first) and lists the windows that remain; "OK" ends the dialog. Run through the modal service.
class CWindowsManagerDlg : public wxDialog
{
public:
    enum
    {
        ID_ACTIVATE = 1001,
        ID_CLOSE_WINDOWS = 1002
    };

    explicit CWindowsManagerDlg(wxAuiMDIParentFrame* frame);

    wxListBox* GetList() const { return m_pList; }
    // The window of each list entry, in list order.
    const std::vector<wxAuiMDIChildFrame*>& GetWindows() const { return m_Windows; }

private:
    void FillList();
    void UpdateButtons();
    void OnActivate(wxCommandEvent& event);
    void OnCloseWindows(wxCommandEvent& event);

    wxAuiMDIParentFrame* m_pFrame;
    wxListBox* m_pList;
    wxButton* m_pActivate;
    wxButton* m_pClose;
    std::vector<wxAuiMDIChildFrame*> m_Windows;
};
