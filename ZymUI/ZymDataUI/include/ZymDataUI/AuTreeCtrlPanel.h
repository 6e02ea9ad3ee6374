// AuTreeCtrlPanel: the base of the docking panes that show elements in a tree.
#pragma once

#include <ZymDataUI/AuPanelView.h>
#include <ZymDataUI/AuTreeCtrl.h>

#include <wx/panel.h>

namespace ZymCore
{

class AuDockingPanel;

// A wxPanel for a wxAuiManager pane holding one AuTreeCtrl, made by CreateControl.
class AuTreeCtrlPanel : public wxPanel, public AuPanelView
{
public:
    AuTreeCtrlPanel() {}
    AuTreeCtrlPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
                    const wxString& name = wxPanelNameStr)
        : wxPanel(parent, id, pos, size, style, name)
    {
    }

    using AuPanelView::OnUpdatePanel;
    // Hooks for trees that follow other panels; nothing in the base (true for the second).
    virtual void OnUpdatePanel(AuDockingPanel* sender, long hint, wxObject* object);
    virtual bool OnGenericTreeUpdate(AuDockingPanel* sender, long hint, wxObject* object);

    // Creates the tree as a child of the pane with buttons, lines and lines at the root, and the
    // control id; the pane sizes it.
    bool CreateControl(int id);
    AuTreeCtrl& GetTree() { return m_wndTree; }

protected:
    AuTreeCtrl m_wndTree;
};

} // namespace ZymCore
