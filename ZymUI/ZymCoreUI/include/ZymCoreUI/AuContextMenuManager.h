// AuContextMenuManager: the application's context menus, filed by name and menu id, shown on demand.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class wxMenu;
class wxPoint;
class wxWindow;

namespace ZymCore
{

// One per application (AWinAppGdiPlus::GetContextMenuManager). A menu is filed once under a name and
// the id of its menu resource; each showing builds a fresh wx menu, with the images of the menu image
// collection (AuMenuImages) on the items that have one. UI thread only.
class AuContextMenuManager
{
public:
    // A command id with its text; id 0 is a separator.
    typedef std::pair<int, std::wstring> Item;

    // Files the menu; false (nothing changes) when the name or the id is taken, the name is empty or
    // the menu has no item.
    bool AddMenu(const std::wstring& name, unsigned int menuId, const std::vector<Item>& items);
    // The id filed under the name; 0 when none.
    unsigned int GetMenuIdByName(const std::wstring& name) const;
    // The items of the menu; empty when none is filed under the id.
    std::vector<Item> GetItems(unsigned int menuId) const;
    std::vector<std::wstring> GetMenuNames() const;
    // A new wx menu of the filed menu, owned by the caller; null when none is filed under the id.
    std::unique_ptr<wxMenu> CreateMenu(unsigned int menuId) const;
    // Pops the menu up at the point (client coordinates of the owner, or wxDefaultPosition for the
    // mouse position); its commands go to the owner. False without such a menu or owner.
    bool ShowPopupMenu(unsigned int menuId, const wxPoint& point, wxWindow* owner) const;

private:
    struct Menu
    {
        std::wstring name;
        unsigned int id;
        std::vector<Item> items;
    };
    const Menu* Find(unsigned int menuId) const;

    std::vector<Menu> m_Menus;
};

} // namespace ZymCore
