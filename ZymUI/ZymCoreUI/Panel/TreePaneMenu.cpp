// TreePaneMenu: a right click on the tree picks the item under the mouse and shows menu 174.
#include "TreePaneMenu.h"

#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AuPopupMenuService.h>
#include <ZymUICore/AuResource.h>

#include <wx/menu.h>

using namespace ZymCore;

namespace
{

void ShowMenu(AuTreeCtrlPanel& pane, ASwitchRes::ResourceHandle resources, wxContextMenuEvent& event)
{
    AuTreeCtrl& tree = pane.GetTree();
    // Elsewhere on the pane (its toolbar, its border) the pane's own handling applies.
    if (event.GetEventObject() != &tree)
    {
        event.Skip();
        return;
    }
    const wxPoint point = event.GetPosition();
    if (point != wxDefaultPosition)
    {
        int flags = 0;
        const wxTreeItemId item = tree.HitTest(tree.ScreenToClient(point), flags);
        if (item.IsOk())
            tree.SelectItem(item);
    }
    tree.SetFocus();
    std::unique_ptr<wxMenu> menu;
    {
        const ASwitchRes scope(resources);
        menu = AuResource::LoadMenu(TreePaneMenu::MenuId);
    }
    if (!menu)
        return;
    AuPopupMenuService::ShowPopupMenu(*menu, point == wxDefaultPosition ? point : pane.ScreenToClient(point),
                                      pane);
}

} // namespace

void TreePaneMenu::Bind(AuTreeCtrlPanel& pane)
{
    const ASwitchRes::ResourceHandle resources = ASwitchRes::GetCurrent();
    AuTreeCtrlPanel* target = &pane;
    pane.Bind(wxEVT_CONTEXT_MENU,
              [target, resources](wxContextMenuEvent& event) { ShowMenu(*target, resources, event); });
    pane.Bind(
        wxEVT_MENU, [](wxCommandEvent&) {}, FirstCommand, LastCommand);
    // Cut, Copy and Clear by their classic numbers and, from the menu, by wx's stock ids.
    for (int command : {int(CutCommand), int(CopyCommand), int(ClearCommand), int(wxID_CUT), int(wxID_COPY),
                        int(wxID_CLEAR)})
        pane.Bind(
            wxEVT_MENU, [](wxCommandEvent&) {}, command);
}
