// AuProductTypeAssembly: the assembly mode's documents, Run, parameters of property type 3 and the
// placing of parts.
#include <ZymDataUI/AuProductTypeAssembly.h>

#include "Product/AuEditProductShared.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPropertyContext.h>
#include <ZymDataView/APlaceEditorManager.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>
#include <ZymUICore/AuParameterGridCtrl.h>

namespace ZymCore
{

namespace
{

// Ties the assembly mode to one assembly element in each component document. OnNewDocument creates
// it and stores its id in m_TypeElementId; Run, property type 3 and the placing of parts start
// from that id. Other property types are left to the base class. The id comes from the doc
// manager's current document while the core document comes from the view context, so an id that
// names no assembly there gives null, and listing or changing stops.
std::shared_ptr<AAssemblyElement> FindAssembly(const ADocument* document, long id)
{
    return document != nullptr
               ? std::dynamic_pointer_cast<AAssemblyElement>(document->FindElement(AObjectId(id)))
               : nullptr;
}

} // namespace

void AuProductTypeAssembly::OnNewDocument(AuDocument* document)
{
    AuEditDocument* edit = EditDocumentWithCore(document);
    if (edit == nullptr)
        return;
    ADocument& core = *edit->GetDocument();
    // The view is needed only to exist: without one no assembly is added and m_TypeElementId keeps
    // its former value.
    if (EditDocumentView(core) == nullptr)
        return;

    // Numbered after the base; the counter goes back so later elements follow the database view.
    const AObjectId counter = core.GetId();
    core.SetId(AObjectId(AssemblyIdBase));
    const std::shared_ptr<AAssemblyElement> assembly = std::make_shared<AAssemblyElement>();
    assembly->SetName(L"Assembly");
    // Has to stand between the two SetId calls, because the new element is numbered from the
    // counter as it is set at this moment.
    const AObjectId id = core.AddElement(assembly, true);
    core.SetId(counter);
    edit->m_TypeElementId = long(id);
}

void AuProductTypeAssembly::OnRegenDocument(AuDocument* document)
{
    // The language is given at each Run because OnNewDocument sets none on the assembly's script.
    RunEditDocument(document, &ElementScript<AAssemblyElement>, L"Lua");
}

std::wstring* AuProductTypeAssembly::GetScriptContentBuffer(AuDocument* document)
{
    return EditDocumentScriptBuffer(document);
}

bool AuProductTypeAssembly::OnLoadKeywords(wxStyledTextCtrl& editor)
{
    return LoadEditKeywords(editor);
}

long AuProductTypeAssembly::GetCurrentTypeElement() const
{
    return ActiveEditTypeElement();
}

bool AuProductTypeAssembly::OnListParameters(const AuPropertyContext& context)
{
    if (context.m_PropertyType != 3)
        return AuProductType::OnListParameters(context);
    // The assembly belongs to the document and not to the selection, so its parameters are listed
    // even when m_ElementId is -1.
    AuParameterGridCtrl* grid = GridToFill(context, false);
    if (grid == nullptr)
        return false;
    std::shared_ptr<AParameterItemSet> set = std::make_shared<AParameterItemSet>();
    const std::shared_ptr<AAssemblyElement> assembly =
        FindAssembly(context.m_ViewContext->GetDocument(), GetCurrentTypeElement());
    if (!AcAssert::Assert(assembly != nullptr, "Faild to find assembly!", __FILE__, __LINE__))
        return false;
    assembly->ListParameters(set);
    return ShowParameters(*grid, set);
}

bool AuProductTypeAssembly::OnChangeParameters(const AuPropertyContext& context)
{
    if (context.m_PropertyType != 3)
        return AuProductType::OnChangeParameters(context);
    if (context.m_ViewContext == nullptr)
        return false;
    ADocument* document = context.m_ViewContext->GetDocument();
    // FindAssembly answers null for a null document, so once the assembly is found, document can
    // be used below without a check of its own.
    const std::shared_ptr<AAssemblyElement> assembly = FindAssembly(document, GetCurrentTypeElement());
    if (assembly == nullptr)
        return false;
    const std::shared_ptr<AParameterItem> item = ChangedParameter(context);
    if (item == nullptr)
        return false;
    // The new value must be set before the regeneration, which is told through item what has
    // changed. The redraw comes last so that it shows the result.
    assembly->SetParameter(item);
    document->RegenElement(assembly, item);
    if (AView* view = context.m_ViewContext->GetView())
        view->Draw();
    return true;
}

bool AuProductTypeAssembly::IsManageParameterEnabled(const AuPropertyContext& context)
{
    // Type 3 gives true even with no element selected, for example with m_ElementId -1; the other
    // types follow the base rule.
    return context.m_PropertyType == 3 || AuProductType::IsManageParameterEnabled(context);
}

void AuProductTypeAssembly::LoadModelByEditor(AView* view, const std::wstring& path)
{
    // The base hands over only the view and the path. Here the id of the active document's type
    // element goes along, and it is 0 when no component document is active.
    APlaceEditorManager::Instance().LoadComponentByPlaceEditor(view, path,
                                                               AObjectId(GetCurrentTypeElement()));
}

} // namespace ZymCore
