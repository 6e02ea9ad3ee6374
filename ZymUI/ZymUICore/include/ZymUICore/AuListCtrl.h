// AuListCtrl: a virtual report list that shows a filtered, sorted front part of its items.
#pragma once

#include <wx/listctrl.h>

#include <string>
#include <vector>

// The items vector is the model and its order the display order: row i shows item i, and the
// control's item count says how many leading items are shown. The owner creates the control with
// wxLC_REPORT | wxLC_VIRTUAL, fills the items and sets the first item count; after that only Search
// changes the count. UI thread only.
class AuListCtrl : public wxListCtrl
{
public:
    struct AItem
    {
        int m_Data; // the owner's, never read by the control
        std::wstring m_Text;
    };

    AuListCtrl();
    AuListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_VIRTUAL);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_VIRTUAL);

    std::vector<AItem>& GetItems() { return m_Items; }
    const std::wstring& GetFilter() const { return m_Filter; }

    // Shows the items whose text contains `text` (case-sensitive), sorted without regard to case. A
    // text that extends the current filter tests only the rows shown now; when none is shown, nothing
    // changes (the filter neither). The same text again does nothing.
    void Search(const std::wstring& text);

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    std::vector<AItem> m_Items;
    std::wstring m_Filter;

    wxDECLARE_DYNAMIC_CLASS(AuListCtrl);
};
