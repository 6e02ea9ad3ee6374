// The document UI's test kit.
#include "DataUITestUtil.h"

#include <ZymDataUI/AuTreeCtrl.h>

namespace ZymDataUITest
{

// Walks the direct children of the tree's models group with the toolkit's cookie iteration and
// returns their labels as UTF-8; grandchildren are not visited, and an empty group gives an empty
// vector.
std::vector<std::string> ModelItems(ZymCore::AuTreeCtrl& tree)
{
    std::vector<std::string> texts;
    const wxTreeItemId root = tree.GetGroup(ZymCore::AuTreeCtrl::GroupModels);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(root, cookie); item.IsOk();
         item = tree.GetNextChild(root, cookie))
        texts.push_back(tree.GetItemText(item).utf8_string());
    return texts;
}

} // namespace ZymDataUITest
