// AuPropertiesPanel: the base of the pane that shows parameters in a property grid.
#pragma once

#include <ZymDataUI/AuPanelView.h>

#include <wx/panel.h>

class wxPropertyGrid;

namespace ZymCore
{

// A wxPanel for a wxAuiManager pane whose grid is made by CreateControl.
class AuPropertiesPanel : public wxPanel, public AuPanelView
{
public:
    AuPropertiesPanel() {}
    AuPropertiesPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
                      const wxString& name = wxPanelNameStr)
        : wxPanel(parent, id, pos, size, style, name)
    {
    }

    // A new AuParameterGridCtrl, owned by the caller, not yet created as a window (Create it as a
    // child of the pane).
    virtual wxPropertyGrid* CreateControl() const;
};

} // namespace ZymCore
