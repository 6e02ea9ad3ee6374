// AuDockingPanel: the base of the docking panes that follow the active view.
#pragma once

#include <ZymDataUI/AuPanelView.h>

#include <wx/panel.h>

namespace ZymCore
{

// A wxPanel for a wxAuiManager pane; nothing of its own beyond AuPanelView.
class AuDockingPanel : public wxPanel, public AuPanelView
{
public:
    AuDockingPanel() {}
    AuDockingPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
                   const wxString& name = wxPanelNameStr)
        : wxPanel(parent, id, pos, size, style, name)
    {
    }
};

} // namespace ZymCore
