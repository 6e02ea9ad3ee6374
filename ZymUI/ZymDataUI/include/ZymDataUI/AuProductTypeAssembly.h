// AuProductTypeAssembly: the assembly mode, in which components are placed and combined.
#pragma once

#include <ZymDataUI/AuProductType.h>

namespace ZymCore
{

// Shows every panel but the object panel; the mouse script events; the "Type", "Instance" and
// "Assembly" property types; the parts library folder.
class AuProductTypeAssembly : public AuProductType
{
public:
    AuProductTypeAssembly() : AuProductType(ProductType::Assembly) {}

    bool Initialize() override;
    wxDocTemplate* CreateDocTemplate(unsigned int resourceId) override;
    void FillScriptEvents(AuChoiceSink& events) override;
    void InitializePropertyTypes(AuChoiceSink& types) override;
    std::wstring GetLibraryPath() const override;
};

} // namespace ZymCore
