// ATypeElementTable: the system table (-103) of the type elements.
#pragma once

#include <ZymDataCore/AElementTable.h>

namespace ZymCore
{

// Accepts every ATypeElement, subclasses included.
class ATypeElementTable : public AElementTable
{
    ZYM_OBJECT(ATypeElementTable, AElementTable)

public:
    ATypeElementTable();
    ~ATypeElementTable() override;

protected:
    bool TestElement(const std::shared_ptr<AElement>& element) const override;
};

} // namespace ZymCore
