// AuPanelToolBar: the toolbar of a docking pane, whose buttons the pane's handlers enable.
#pragma once

#include <wx/toolbar.h>

namespace ZymCore
{

// The update-UI events of its tools travel from the toolbar to its parent pane, so the pane's
// update handlers decide each tool's state; a tool no handler answers keeps its state.
class AuPanelToolBar : public wxToolBar
{
public:
    AuPanelToolBar() {}
    AuPanelToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTB_HORIZONTAL | wxTB_FLAT)
        : wxToolBar(parent, id, pos, size, style)
    {
    }

    // The command-update pass of the tools, as at idle time.
    void UpdateTools() { UpdateWindowUI(wxUPDATE_UI_NONE); }
};

} // namespace ZymCore
