// AInstanceElementTable: the system table (-102) of the instance elements.
#pragma once

#include <ZymDataCore/AElementTable.h>

namespace ZymCore
{

// Accepts every AInstanceElement, subclasses included.
class AInstanceElementTable : public AElementTable
{
    ZYM_OBJECT(AInstanceElementTable, AElementTable)

public:
    AInstanceElementTable();
    ~AInstanceElementTable() override;

protected:
    bool TestElement(const std::shared_ptr<AElement>& element) const override;
};

} // namespace ZymCore
