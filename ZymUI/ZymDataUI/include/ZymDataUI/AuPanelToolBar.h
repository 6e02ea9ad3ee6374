// AuPanelToolBar: the toolbar of a docking pane, whose buttons the pane's handlers enable.
#pragma once

#include <wx/toolbar.h>

namespace ZymCore
{

// The update-UI events of its tools travel from the toolbar to its parent pane, so the pane's
// update handlers decide each tool's state; a tool no handler answers keeps its state.
// A tool under the pointer shows its long help in the frame's status bar; one without any leaves
// the bar's text as it is (wx would blank it).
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

    void OnMouseEnter(int toolId) override
    {
        const wxToolBarToolBase* tool = toolId != wxID_ANY ? FindById(toolId) : nullptr;
        const bool helped = tool && !tool->GetLongHelp().empty();
        // The frame shows the help, and puts its own text back once the pointer left a helped tool.
        if (helped || m_bShowingHelp)
        {
            wxToolBar::OnMouseEnter(helped ? toolId : wxID_ANY);
            m_bShowingHelp = helped;
            if (helped || toolId == wxID_ANY)
                return;
        }
        wxCommandEvent event(wxEVT_TOOL_ENTER, GetId());
        event.SetEventObject(this);
        event.SetInt(toolId);
        GetEventHandler()->ProcessEvent(event);
    }

    // A command whose modal dialog runs under the pointer would leave the tool's tooltip drawn over
    // the pane until the dialog ends: the tool has no tip while its command runs.
    bool OnLeftClick(int toolId, bool toggleDown) override
    {
        const wxString tip = GetToolShortHelp(toolId);
        if (!tip.empty())
            SetToolShortHelp(toolId, wxString());
        const bool handled = wxToolBar::OnLeftClick(toolId, toggleDown);
        if (!tip.empty() && FindById(toolId))
            SetToolShortHelp(toolId, tip);
        return handled;
    }

private:
    bool m_bShowingHelp = false;
};

} // namespace ZymCore
