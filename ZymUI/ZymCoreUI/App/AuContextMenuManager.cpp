// AuContextMenuManager: filing the named context menus and building them as wx menus.
#include <ZymCoreUI/AuContextMenuManager.h>

#include <ZymUICore/AuPopupMenuService.h>
#include <ZymCoreUI/AuMenuImages.h>

#include <wx/menu.h>
#include <wx/window.h>

namespace ZymCore
{

// Files context menus as lists of items under a name and an id, and builds a new wx menu from the
// list for each request. A name is first turned into an id, which then fetches the items or shows
// the menu. Filing under an id already taken is refused, so the first menu filed there stays.
bool AuContextMenuManager::AddMenu(const std::wstring& name, unsigned int menuId,
                                   const std::vector<Item>& items)
{
    if (name.empty() || items.empty() || GetMenuIdByName(name) != 0 || Find(menuId))
        return false;
    m_Menus.push_back(Menu{name, menuId, items});
    return true;
}

unsigned int AuContextMenuManager::GetMenuIdByName(const std::wstring& name) const
{
    for (const Menu& menu : m_Menus)
        if (menu.name == name)
            return menu.id;
    return 0;
}

std::vector<AuContextMenuManager::Item> AuContextMenuManager::GetItems(unsigned int menuId) const
{
    // Filing refuses an empty list, so an empty result here means that the id is unknown.
    const Menu* menu = Find(menuId);
    return menu ? menu->items : std::vector<Item>();
}

std::vector<std::wstring> AuContextMenuManager::GetMenuNames() const
{
    std::vector<std::wstring> names;
    for (const Menu& menu : m_Menus)
        names.push_back(menu.name);
    return names;
}

std::unique_ptr<wxMenu> AuContextMenuManager::CreateMenu(unsigned int menuId) const
{
    const Menu* filed = Find(menuId);
    if (!filed)
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    for (const Item& item : filed->items)
    {
        // Command 0 marks a separator, and its text is dropped.
        if (item.first == 0)
            menu->AppendSeparator();
        else
            AuMenuImages::Instance().Append(*menu, item.first, item.second);
    }
    return menu;
}

bool AuContextMenuManager::ShowPopupMenu(unsigned int menuId, const wxPoint& point, wxWindow* owner) const
{
    if (!owner)
        return false;
    // The menu lives until this function returns. The result tells that it was handed to the popup
    // service, not that an item was picked.
    std::unique_ptr<wxMenu> menu = CreateMenu(menuId);
    if (!menu)
        return false;
    // Through the popup service, as the panes' menus go, so that a test can answer it.
    AuPopupMenuService::ShowPopupMenu(*menu, point, *owner);
    return true;
}

// The pointer leads into m_Menus, so use it before the list changes.
const AuContextMenuManager::Menu* AuContextMenuManager::Find(unsigned int menuId) const
{
    for (const Menu& menu : m_Menus)
        if (menu.id == menuId)
            return &menu;
    return nullptr;
}

} // namespace ZymCore
