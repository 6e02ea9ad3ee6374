// AuProductTypeEditor: the component editor, the mode the program starts in.
#pragma once

#include <ZymDataUI/AuProductType.h>

namespace ZymCore
{

// Shows the properties, output and script panels and writes product id 1; one script event,
// "OnCreate"; one property type, "Type"; the parameter manager always enabled; no library folder.
// A new document holds the procedural element "ProGeom", whose Lua script builds a box of 100 units,
// and its listed instance "ProGeom1"; Run makes the document's text that element's script; the grid
// lists and changes the parameters of the selected type element.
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

    void OnNewDocument(AuDocument* document) override;
    void OnRegenDocument(AuDocument* document) override;
    std::wstring* GetScriptContentBuffer(AuDocument* document) override;
    bool OnLoadKeywords(wxStyledTextCtrl& editor) override;
    long GetCurrentTypeElement() const override;
    bool OnListParameters(const AuPropertyContext& context) override;
    bool OnChangeParameters(const AuPropertyContext& context) override;

    // The script of a new component: two lines joined by one line feed, none at the end.
    static const wchar_t* const DefaultScript;
};

} // namespace ZymCore
