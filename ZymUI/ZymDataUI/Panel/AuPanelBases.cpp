// The panel bases: the properties pane's grid, the tree pane's tree and its hooks.
#include <ZymDataUI/AuPropertiesPanel.h>
#include <ZymDataUI/AuTreeCtrlPanel.h>

#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace ZymCore
{

// Supplies the control that each of the two panes hosts and, for the tree pane, a thin frame drawn
// by the panel itself. FrameTree hooks the size, paint and focus events: sizing leaves a margin
// around the tree, painting draws the border in that margin, and focus given to the panel moves on
// to the tree.
wxPropertyGrid* AuPropertiesPanel::CreateControl() const
{
    return new AuParameterGridCtrl();
}

void AuTreeCtrlPanel::OnUpdatePanel(AuDockingPanel* /*sender*/, long /*hint*/, wxObject* /*object*/) {}

bool AuTreeCtrlPanel::OnGenericTreeUpdate(AuDockingPanel* /*sender*/, long /*hint*/, wxObject* /*object*/)
{
    return true;
}

bool AuTreeCtrlPanel::CreateControl(int id)
{
    return m_wndTree.Create(this, id, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxCLIP_SIBLINGS | wxCLIP_CHILDREN);
}

void AuTreeCtrlPanel::AdjustLayout()
{
    // Until CreateControl has made the tree there is no window to move.
    if (!m_wndTree.GetHandle())
        return;
    const wxSize client = GetClientSize();
    // A client area of 200 by 100 gives a tree of 198 by 98. Without the clamp a width of 1 would
    // become -1, which wx reads as an unspecified size.
    m_wndTree.SetSize(1, 1, std::max(0, client.GetWidth() - 2), std::max(0, client.GetHeight() - 2));
}

void AuTreeCtrlPanel::FrameTree()
{
    Bind(wxEVT_SIZE, &AuTreeCtrlPanel::OnFrameSize, this);
    Bind(wxEVT_PAINT, &AuTreeCtrlPanel::OnFramePaint, this);
    Bind(wxEVT_SET_FOCUS, &AuTreeCtrlPanel::OnFrameSetFocus, this);
}

void AuTreeCtrlPanel::OnFrameSize(wxSizeEvent& event)
{
    AdjustLayout();
    event.Skip();
}

void AuTreeCtrlPanel::OnFramePaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxRect frame = m_wndTree.GetRect();
    frame.Inflate(1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(frame);
}

void AuTreeCtrlPanel::OnFrameSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (m_wndTree.GetHandle())
        m_wndTree.SetFocus();
}

} // namespace ZymCore
