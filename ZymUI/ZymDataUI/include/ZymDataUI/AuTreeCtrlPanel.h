// AuTreeCtrlPanel: the base of the docking panes that show elements in a tree.
#pragma once

#include <ZymDataUI/AuDockingPanel.h>
#include <ZymDataUI/AuTreeCtrl.h>

namespace ZymCore
{

// A docking pane holding one AuTreeCtrl, made by CreateControl.
class AuTreeCtrlPanel : public AuDockingPanel
{
public:
    AuTreeCtrlPanel() {}
    AuTreeCtrlPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
                    const wxString& name = wxPanelNameStr)
        : AuDockingPanel(parent, id, pos, size, style, name)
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

    // Lays the pane's windows out; here the tree covers the client area inset by one pixel.
    virtual void AdjustLayout();

protected:
    // Frames the tree: the pane paints a one-pixel frame in the button-shadow colour just outside the
    // tree's rectangle, lays itself out again on every size change and passes the focus on to the tree.
    void FrameTree();

    AuTreeCtrl m_wndTree;

private:
    void OnFrameSize(wxSizeEvent& event);
    void OnFramePaint(wxPaintEvent& event);
    void OnFrameSetFocus(wxFocusEvent& event);
};

} // namespace ZymCore
