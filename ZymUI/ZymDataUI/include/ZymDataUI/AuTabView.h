// AuTabView: a tabbed view of a document with empty "Model", "Edit" and "Report" tabs.
#pragma once

#include <wx/docview.h>

class wxAuiNotebook;

namespace ZymCore
{

// The tabs, in this order: "Model" (a panel), "Edit" (a styled text control) and "Report" (a grid).
// No document template uses this view; nothing fills the tabs.
class AuTabView : public wxView
{
    wxDECLARE_DYNAMIC_CLASS(AuTabView);

public:
    AuTabView();

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;

    wxAuiNotebook* GetNotebook() const { return m_pNotebook; }
    // The label of the tab showing `page`; false (label untouched) when no tab shows it.
    bool GetViewLabel(wxWindow* page, wxString& label) const;

private:
    wxAuiNotebook* m_pNotebook = nullptr;
};

} // namespace ZymCore
