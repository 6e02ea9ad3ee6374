// AuTreeCtrl: a tree of elements, one item per element id, under the root item "Models".
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <wx/treectrl.h>

#include <map>
#include <string>
#include <vector>

namespace ZymCore
{

// Each element item carries its id as item data. The groups are filled by RemoveAllObjects, which
// also makes the root; before that GetGroup answers an invalid item. UI thread only.
class AuTreeCtrl : public wxTreeCtrl
{
public:
    enum ItemGroup
    {
        GroupModels = 0
    };

    AuTreeCtrl();

    // A new last child of the parent for an id without an item (text, image, selected image, the id
    // as item data); for an id that has one, only its text changes. The id's item.
    wxTreeItemId AddObject(const std::wstring& name, const AObjectId& id, int image, int selectedImage,
                           const wxTreeItemId& parent);
    // Deletes the id's item with its children and forgets their ids; nothing for an id without one.
    void RemoveObject(const AObjectId& id);
    // Deletes every item and forgets every id, then adds the root "Models" (image 1) as group 0.
    void RemoveAllObjects();
    // The id's item; invalid when it has none.
    wxTreeItemId FindObject(const AObjectId& id) const;
    wxTreeItemId GetGroup(ItemGroup group) const;
    // The id an element item carries; the invalid id for any other item.
    AObjectId GetObjectId(const wxTreeItemId& item) const;

private:
    void Forget(const wxTreeItemId& item);

    std::map<long, wxTreeItemId> m_Objects;
    std::vector<wxTreeItemId> m_Groups;
};

} // namespace ZymCore
