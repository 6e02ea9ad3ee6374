// AStyleElementTable: the system table (-101) of the style elements.
#pragma once

#include <ZymDataCore/AElementTable.h>

namespace ZymCore
{

// Accepts every AStyleElement, subclasses included.
class AStyleElementTable : public AElementTable
{
    ZYM_OBJECT(AStyleElementTable, AElementTable)

public:
    AStyleElementTable();
    ~AStyleElementTable() override;

protected:
    bool TestElement(const std::shared_ptr<AElement>& element) const override;
};

} // namespace ZymCore
