// The document UI's test kit: reading what its controls show.
#pragma once

#include <string>
#include <vector>

namespace ZymCore
{
class AuTreeCtrl;
}

namespace ZymDataUITest
{

// The texts of the items under the tree's root "Models", in tree order.
std::vector<std::string> ModelItems(ZymCore::AuTreeCtrl& tree);

} // namespace ZymDataUITest
