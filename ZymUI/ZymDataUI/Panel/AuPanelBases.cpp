// The panel bases: the properties pane's grid, the tree pane's tree and its hooks.
#include <ZymDataUI/AuPropertiesPanel.h>
#include <ZymDataUI/AuTreeCtrlPanel.h>

#include <ZymUICore/AuParameterGridCtrl.h>

namespace ZymCore
{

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

} // namespace ZymCore
