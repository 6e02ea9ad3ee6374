// AuProductTypeEditor: the component editor's new documents, Run and the parameters of the selected
// type element.
#include <ZymDataUI/AuProductTypeEditor.h>

#include "Product/AuEditProductShared.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPropertyContext.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>
#include <ZymUICore/AuParameterGridCtrl.h>

namespace ZymCore
{

const wchar_t* const AuProductTypeEditor::DefaultScript =
    L"local aBrepTool=BrepTools();\n"
    L"theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(100,100,100)))";

void AuProductTypeEditor::OnNewDocument(AuDocument* document)
{
    AuEditDocument* edit = wxDynamicCast(document, AuEditDocument);
    if (!AcAssert::Assert(edit != nullptr && edit->GetDocument() != nullptr, "Invalid MFC document!",
                          __FILE__, __LINE__))
        return;
    ADocument& core = *edit->GetDocument();
    edit->m_ScriptText = DefaultScript;

    const std::shared_ptr<AProceduralElement> element = std::make_shared<AProceduralElement>();
    element->SetName(L"ProGeom");
    element->GetGeometryScript()->m_Language = L"Lua";
    element->GetGeometryScript()->m_Content = edit->m_ScriptText;
    const AObjectId typeId = core.AddElement(element, true);
    element->Regenerate(2);

    const std::shared_ptr<AGeometryInstanceElement> instance = std::make_shared<AGeometryInstanceElement>();
    instance->SetTypeElementId(typeId);
    instance->SetName(L"ProGeom1");
    const AObjectId instanceId = core.AddElement(instance, true);
    instance->Regenerate(14);

    const std::shared_ptr<AElementTable> table = core.FindTable(ASystemId::DBViewTable);
    if (!AcAssert::Assert(table != nullptr, "DBView Table is NULL!", __FILE__, __LINE__))
        return;
    if (!AcAssert::Assert(!table->GetElementIds().empty(), "There is no DBView!", __FILE__, __LINE__))
        return;
    const std::shared_ptr<ADBView> view =
        std::dynamic_pointer_cast<ADBView>(core.FindElement(*table->GetElementIds().begin()));
    if (!AcAssert::Assert(view != nullptr, "DBView is NULL", __FILE__, __LINE__))
        return;
    view->AddInstance(instanceId);
    // Kept only now: a document whose view could not list the instance has no type element to run.
    edit->m_TypeElementId = long(typeId);
    edit->m_InstanceId = long(instanceId);
}

void AuProductTypeEditor::OnRegenDocument(AuDocument* document)
{
    AuEditDocument* edit = wxDynamicCast(document, AuEditDocument);
    if (!AcAssert::Assert(edit != nullptr && edit->GetDocument() != nullptr, "Invalid MFC document!",
                          __FILE__, __LINE__))
        return;
    const std::shared_ptr<AProceduralElement> element = std::dynamic_pointer_cast<AProceduralElement>(
        edit->GetDocument()->FindElement(AObjectId(edit->m_TypeElementId)));
    if (!AcAssert::Assert(element != nullptr, "Can't find geometry!", __FILE__, __LINE__))
        return;
    AScriptContent& script = *element->GetGeometryScript();
    script.m_FileUrl.clear();
    script.m_Content = edit->m_ScriptText;
    edit->GetDocument()->RegenElement(element, 6u);
}

std::wstring* AuProductTypeEditor::GetScriptContentBuffer(AuDocument* document)
{
    return EditDocumentScriptBuffer(document);
}

bool AuProductTypeEditor::OnLoadKeywords(wxStyledTextCtrl& editor)
{
    return LoadEditKeywords(editor);
}

long AuProductTypeEditor::GetCurrentTypeElement() const
{
    return ActiveEditTypeElement();
}

bool AuProductTypeEditor::OnListParameters(const AuPropertyContext& context)
{
    AuParameterGridCtrl* grid = wxDynamicCast(context.m_GridCtrl, AuParameterGridCtrl);
    if (!AcAssert::Assert(grid != nullptr, "Not ParamterGridCtrl", __FILE__, __LINE__))
        return false;
    if (context.m_ViewContext == nullptr || context.m_ElementId == -1)
    {
        grid->SetParameterSet(nullptr);
        return false;
    }
    std::shared_ptr<AParameterItemSet> set = std::make_shared<AParameterItemSet>();
    const std::shared_ptr<ATypeElement> element = std::dynamic_pointer_cast<ATypeElement>(
        context.m_ViewContext->FindElement(AObjectId(context.m_ElementId)));
    if (element != nullptr)
        element->ListParameters(set);
    else
        set.reset();
    grid->SetParameterSet(set);
    grid->Refresh();
    grid->Update();
    return true;
}

bool AuProductTypeEditor::OnChangeParameters(const AuPropertyContext& context)
{
    if (context.m_ViewContext == nullptr)
        return false;
    const std::shared_ptr<AElement> element =
        context.m_ViewContext->FindElement(AObjectId(context.m_ElementId));
    if (element == nullptr)
        return false;
    const AuParameterGridCtrl* grid = wxDynamicCast(context.m_GridCtrl, AuParameterGridCtrl);
    std::shared_ptr<AParameterItem> item;
    if (grid != nullptr && context.m_Property != nullptr)
        item = grid->FindParameterItem(AuParameterGridCtrl::GetPropertyData(context.m_Property));
    if (!AcAssert::Assert(item != nullptr, "Can't find ParameterItem", __FILE__, __LINE__))
        return false;
    element->SetParameter(item);
    if (ADocument* document = context.m_ViewContext->GetDocument())
        document->RegenElement(element, item);
    if (AView* view = context.m_ViewContext->GetView())
        view->Draw();
    return true;
}

} // namespace ZymCore
