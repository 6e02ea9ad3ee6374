// AuTreeCtrl: element items filed by id, and the root group "Models".
#include <ZymDataUI/AuTreeCtrl.h>

namespace ZymCore
{

namespace
{

// The element id an item carries.
class AuTreeItemId : public wxTreeItemData
{
public:
    explicit AuTreeItemId(long id) : m_Id(id) {}
    long GetId() const { return m_Id; }

private:
    long m_Id;
};

} // namespace

AuTreeCtrl::AuTreeCtrl() : m_Groups(1) {}

wxTreeItemId AuTreeCtrl::AddObject(const std::wstring& name, const AObjectId& id, int image,
                                   int selectedImage, const wxTreeItemId& parent)
{
    auto found = m_Objects.find(long(id));
    if (found != m_Objects.end())
    {
        SetItemText(found->second, wxString(name));
        return found->second;
    }
    // Without a parent the item goes under the root; a tree without a root gets the item as its root.
    const wxTreeItemId under = parent.IsOk() ? parent : GetRootItem();
    const wxTreeItemId item =
        under.IsOk() ? AppendItem(under, wxString(name), image, selectedImage, new AuTreeItemId(long(id)))
                     : AddRoot(wxString(name), image, selectedImage, new AuTreeItemId(long(id)));
    if (item.IsOk())
        m_Objects[long(id)] = item;
    return item;
}

void AuTreeCtrl::RemoveObject(const AObjectId& id)
{
    auto found = m_Objects.find(long(id));
    if (found == m_Objects.end())
        return;
    const wxTreeItemId item = found->second;
    // The children go with the item; their ids must not name deleted items.
    Forget(item);
    Delete(item);
}

void AuTreeCtrl::Forget(const wxTreeItemId& item)
{
    if (const AuTreeItemId* data = dynamic_cast<const AuTreeItemId*>(GetItemData(item)))
    {
        auto found = m_Objects.find(data->GetId());
        if (found != m_Objects.end() && found->second == item)
            m_Objects.erase(found);
    }
    for (int g = 0; g < int(m_Groups.size()); ++g)
        if (m_Groups[g] == item)
            m_Groups[g] = wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        Forget(child);
}

void AuTreeCtrl::RemoveAllObjects()
{
    DeleteAllItems();
    m_Objects.clear();
    // wxTreeCtrl has one root; without wxTR_HIDE_ROOT it is the visible top-level item.
    m_Groups[GroupModels] = AddRoot("Models", 1, 1);
}

wxTreeItemId AuTreeCtrl::FindObject(const AObjectId& id) const
{
    auto found = m_Objects.find(long(id));
    return found == m_Objects.end() ? wxTreeItemId() : found->second;
}

wxTreeItemId AuTreeCtrl::GetGroup(ItemGroup group) const
{
    return group >= 0 && size_t(group) < m_Groups.size() ? m_Groups[group] : wxTreeItemId();
}

AObjectId AuTreeCtrl::GetObjectId(const wxTreeItemId& item) const
{
    const AuTreeItemId* data = item.IsOk() ? dynamic_cast<const AuTreeItemId*>(GetItemData(item)) : nullptr;
    return data != nullptr ? AObjectId(data->GetId()) : AObjectId();
}

} // namespace ZymCore
