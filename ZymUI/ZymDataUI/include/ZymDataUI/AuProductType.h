// AuProductType: one application mode: panels, ribbon, documents, scripts and parameters it decides.
#pragma once

#include <ZymDataUI/ProductType.h>

#include <memory>
#include <string>

class AuParameterGridCtrl;
class wxDocTemplate;
class wxStyledTextCtrl;

namespace ZymCore
{

class AParameterItem;
class AParameterItemSet;
class AView;
class AuChoiceSink;
class AuDocument;
struct AuPropertyContext;

// The base behaviour of every operation; each product class overrides what its mode changes. Reached
// through the product manager's current product. Failures assert and answer the neutral result.
class AuProductType
{
public:
    AuProductType() : m_Type(ProductType::Zymora) {}
    AuProductType(const AuProductType&) = default;
    AuProductType& operator=(const AuProductType&) = default;
    virtual ~AuProductType();

    ProductType::Enum GetType() const { return m_Type; }

    // Writes the mode's panel and ribbon masks into the UI settings (base: 0xF and 0x607, the product
    // id untouched); true.
    virtual bool Initialize();
    // The template of the mode's component documents and views under the string resource; the
    // caller owns it.
    virtual wxDocTemplate* CreateDocTemplate(unsigned int resourceId);
    // The mode's part of File New, after the core document was reset; nothing in the base.
    virtual void OnNewDocument(AuDocument* document);
    // Rebuilds the document from its script; nothing in the base.
    virtual void OnRegenDocument(AuDocument* document);
    // The document's script text, owned by the document; null in the base.
    virtual std::wstring* GetScriptContentBuffer(AuDocument* document);
    // Loads the script keywords into the editor; false in the base (nothing loaded).
    virtual bool OnLoadKeywords(wxStyledTextCtrl& editor);
    // The script event names, each with data 0; none in the base.
    virtual void FillScriptEvents(AuChoiceSink& events);
    // The type element the mode works on; the base asserts "Not Implemented! Should not be here!"
    // and answers 0.
    virtual long GetCurrentTypeElement() const;
    // The property types the properties panel offers (base: "Type" 2, then "Instance" 1).
    virtual void InitializePropertyTypes(AuChoiceSink& types);
    // Fills the context's parameter grid from the current editor; true when it was filled.
    virtual bool OnListParameters(const AuPropertyContext& context);
    // Hands the changed property's item to the current editor and draws the view; true when handed.
    virtual bool OnChangeParameters(const AuPropertyContext& context);
    // Whether the parameter manager may be opened for the context (base: an element, "Instance").
    virtual bool IsManageParameterEnabled(const AuPropertyContext& context);
    // The root folder of the library panel, ending with '/'.
    virtual std::wstring GetLibraryPath() const;
    // Loads the model file and starts placing it in the view.
    virtual void LoadModelByEditor(AView* view, const std::wstring& path);

protected:
    explicit AuProductType(ProductType::Enum type) : m_Type(type) {}

    // The context's parameter grid, to be filled: asserts "Not ParamterGridCtrl" and answers null for
    // another grid; empties the grid and answers null without a view or, when `needsElement`, without
    // an element.
    static AuParameterGridCtrl* GridToFill(const AuPropertyContext& context, bool needsElement);
    // Shows the set (null: nothing) in the grid at once; true.
    static bool ShowParameters(AuParameterGridCtrl& grid, const std::shared_ptr<AParameterItemSet>& set);
    // The item of the context's changed property; asserts "Can't find ParameterItem" and answers null
    // when the grid does not know it.
    static std::shared_ptr<AParameterItem> ChangedParameter(const AuPropertyContext& context);

    ProductType::Enum m_Type;
};

} // namespace ZymCore
