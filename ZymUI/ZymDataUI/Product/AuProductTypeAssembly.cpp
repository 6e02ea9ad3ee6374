// AuProductTypeAssembly: the assembly mode's documents, Run, parameters of property type 3 and the
// placing of parts.
#include <ZymDataUI/AuProductTypeAssembly.h>

#include "Product/AuEditProductShared.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASystemId.h>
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

std::shared_ptr<AAssemblyElement> FindAssembly(const ADocument* document, long id)
{
    return document != nullptr
               ? std::dynamic_pointer_cast<AAssemblyElement>(document->FindElement(AObjectId(id)))
               : nullptr;
}

} // namespace

void AuProductTypeAssembly::OnNewDocument(AuDocument* document)
{
    AuEditDocument* edit = wxDynamicCast(document, AuEditDocument);
    if (!AcAssert::Assert(edit != nullptr && edit->GetDocument() != nullptr, "Invalid MFC document!",
                          __FILE__, __LINE__))
        return;
    ADocument& core = *edit->GetDocument();
    const std::shared_ptr<AElementTable> table = core.FindTable(ASystemId::DBViewTable);
    if (!AcAssert::Assert(table != nullptr, "DBView Table is NULL!", __FILE__, __LINE__))
        return;
    if (!AcAssert::Assert(!table->GetElementIds().empty(), "There is no DBView!", __FILE__, __LINE__))
        return;
    const std::shared_ptr<ADBView> view =
        std::dynamic_pointer_cast<ADBView>(core.FindElement(*table->GetElementIds().begin()));
    if (!AcAssert::Assert(view != nullptr, "DBView is NULL", __FILE__, __LINE__))
        return;

    // Numbered after the base; the counter goes back so later elements follow the database view.
    const AObjectId counter = core.GetId();
    core.SetId(AObjectId(AssemblyIdBase));
    const std::shared_ptr<AAssemblyElement> assembly = std::make_shared<AAssemblyElement>();
    assembly->SetName(L"Assembly");
    const AObjectId id = core.AddElement(assembly, true);
    core.SetId(counter);
    edit->m_TypeElementId = long(id);
}

void AuProductTypeAssembly::OnRegenDocument(AuDocument* document)
{
    AuEditDocument* edit = wxDynamicCast(document, AuEditDocument);
    if (!AcAssert::Assert(edit != nullptr && edit->GetDocument() != nullptr, "Invalid MFC document!",
                          __FILE__, __LINE__))
        return;
    const std::shared_ptr<AAssemblyElement> assembly =
        FindAssembly(edit->GetDocument(), edit->m_TypeElementId);
    if (!AcAssert::Assert(assembly != nullptr, "Can't find geometry!", __FILE__, __LINE__))
        return;
    AScriptContent& script = *assembly->GetGeometryScript();
    script.m_FileUrl.clear();
    script.m_Language = L"Lua";
    script.m_Content = edit->m_ScriptText;
    edit->GetDocument()->RegenElement(assembly, 6u);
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
    AuParameterGridCtrl* grid = wxDynamicCast(context.m_GridCtrl, AuParameterGridCtrl);
    if (!AcAssert::Assert(grid != nullptr, "Not ParamterGridCtrl", __FILE__, __LINE__))
        return false;
    if (context.m_ViewContext == nullptr)
    {
        grid->SetParameterSet(nullptr);
        return false;
    }
    std::shared_ptr<AParameterItemSet> set = std::make_shared<AParameterItemSet>();
    const std::shared_ptr<AAssemblyElement> assembly =
        FindAssembly(context.m_ViewContext->GetDocument(), GetCurrentTypeElement());
    if (!AcAssert::Assert(assembly != nullptr, "Faild to find assembly!", __FILE__, __LINE__))
        return false;
    assembly->ListParameters(set);
    grid->SetParameterSet(set);
    grid->Refresh();
    grid->Update();
    return true;
}

bool AuProductTypeAssembly::OnChangeParameters(const AuPropertyContext& context)
{
    if (context.m_PropertyType != 3)
        return AuProductType::OnChangeParameters(context);
    if (context.m_ViewContext == nullptr)
        return false;
    ADocument* document = context.m_ViewContext->GetDocument();
    const std::shared_ptr<AAssemblyElement> assembly = FindAssembly(document, GetCurrentTypeElement());
    if (assembly == nullptr)
        return false;
    const AuParameterGridCtrl* grid = wxDynamicCast(context.m_GridCtrl, AuParameterGridCtrl);
    std::shared_ptr<AParameterItem> item;
    if (grid != nullptr && context.m_Property != nullptr)
        item = grid->FindParameterItem(AuParameterGridCtrl::GetPropertyData(context.m_Property));
    if (!AcAssert::Assert(item != nullptr, "Can't find ParameterItem", __FILE__, __LINE__))
        return false;
    assembly->SetParameter(item);
    document->RegenElement(assembly, item);
    if (AView* view = context.m_ViewContext->GetView())
        view->Draw();
    return true;
}

bool AuProductTypeAssembly::IsManageParameterEnabled(const AuPropertyContext& context)
{
    return context.m_PropertyType == 3 || AuProductType::IsManageParameterEnabled(context);
}

void AuProductTypeAssembly::LoadModelByEditor(AView* view, const std::wstring& path)
{
    APlaceEditorManager::Instance().LoadComponentByPlaceEditor(view, path,
                                                               AObjectId(GetCurrentTypeElement()));
}

} // namespace ZymCore
