// ADBViewTable: the system table (-100) of the database views.
#pragma once

#include <ZymDataCore/AElementTable.h>

namespace ZymCore
{

// Accepts every ADBView, subclasses included.
class ADBViewTable : public AElementTable
{
    ZYM_OBJECT(ADBViewTable, AElementTable)

public:
    ADBViewTable();
    ~ADBViewTable() override;

protected:
    bool TestElement(const std::shared_ptr<AElement>& element) const override;
};

} // namespace ZymCore
