// AuProductTypeEditor: the component editor, the mode the program starts in.
#pragma once

#include <ZymDataUI/AuProductType.h>

namespace ZymCore
{

// Shows the properties, output and script panels and writes product id 1; one script event,
// "OnCreate"; one property type, "Type"; the parameter manager always enabled; no library folder.
class AuProductTypeEditor : public AuProductType
{
public:
    AuProductTypeEditor() : AuProductType(ProductType::Editor) {}

    bool Initialize() override;
    wxDocTemplate* CreateDocTemplate(unsigned int resourceId) override;
    void FillScriptEvents(AuChoiceSink& events) override;
    void InitializePropertyTypes(AuChoiceSink& types) override;
    bool IsManageParameterEnabled(const AuPropertyContext& context) override;
    std::wstring GetLibraryPath() const override;
};

} // namespace ZymCore
