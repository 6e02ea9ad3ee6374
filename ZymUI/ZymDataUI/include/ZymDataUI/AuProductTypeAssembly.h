// AuProductTypeAssembly: the assembly mode, in which components are placed and combined.
#pragma once

#include <ZymDataUI/AuProductType.h>

namespace ZymCore
{

// Shows every panel but the object panel; the mouse script events; the "Type", "Instance" and
// "Assembly" property types; the parts library folder. A new document holds one assembly element,
// numbered after 200000 so that parts placed later keep the ids after the database view; Run makes
// its script the document's Lua text; property type 3 works on the assembly whatever is selected;
// parts are placed as instances of the assembly.
class AuProductTypeAssembly : public AuProductType
{
public:
    AuProductTypeAssembly() : AuProductType(ProductType::Assembly) {}

    bool Initialize() override;
    wxDocTemplate* CreateDocTemplate(unsigned int resourceId) override;
    void FillScriptEvents(AuChoiceSink& events) override;
    void InitializePropertyTypes(AuChoiceSink& types) override;
    std::wstring GetLibraryPath() const override;

    void OnNewDocument(AuDocument* document) override;
    void OnRegenDocument(AuDocument* document) override;
    std::wstring* GetScriptContentBuffer(AuDocument* document) override;
    bool OnLoadKeywords(wxStyledTextCtrl& editor) override;
    long GetCurrentTypeElement() const override;
    bool OnListParameters(const AuPropertyContext& context) override;
    bool OnChangeParameters(const AuPropertyContext& context) override;
    bool IsManageParameterEnabled(const AuPropertyContext& context) override;
    void LoadModelByEditor(AView* view, const std::wstring& path) override;

    // The id counter value the assembly element is numbered after.
    static constexpr long AssemblyIdBase = 200000;
};

} // namespace ZymCore
