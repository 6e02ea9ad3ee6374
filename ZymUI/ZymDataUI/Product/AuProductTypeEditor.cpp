// AuProductTypeEditor: the component editor's new documents, Run and the parameters of the selected
// type element.
#include <ZymDataUI/AuProductTypeEditor.h>

#include "Product/AuEditProductShared.h"

#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPropertyContext.h>
#include <ZymDataView/AEditor.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>
#include <ZymUICore/AuParameterGridCtrl.h>

namespace ZymCore
{

// Builds a component document from two elements, a procedural element that carries the script and
// an instance that refers to it, and lets the user run the script and change parameters. A new
// document starts with DefaultScript, which adds one box to theReturn. The script is kept twice,
// in m_ScriptText for editing and in the element for regeneration, and Run brings the second up to
// date. Parameters are read from and written to the selected element directly, not through the
// view's editor as in the base class.
const wchar_t* const AuProductTypeEditor::DefaultScript =
    L"local aBrepTool=BrepTools();\n"
    L"theReturn:AddShape(aBrepTool:MakeBox(Vector3(0,0,0), Vector3(0,0,1), Vector3(100,100,100)))";

void AuProductTypeEditor::OnNewDocument(AuDocument* document)
{
    AuEditDocument* edit = EditDocumentWithCore(document);
    if (edit == nullptr)
        return;
    ADocument& core = *edit->GetDocument();
    // Buffer and element start with the same text, so a Run before any edit works on the script
    // the element already has.
    edit->m_ScriptText = DefaultScript;

    const std::shared_ptr<AProceduralElement> element = std::make_shared<AProceduralElement>();
    element->SetName(L"ProGeom");
    element->GetGeometryScript()->m_Language = L"Lua";
    element->GetGeometryScript()->m_Content = edit->m_ScriptText;
    // The type element is added first because the instance below refers to it by the id given
    // here. It is also regenerated before the instance.
    const AObjectId typeId = core.AddElement(element, true);
    element->Regenerate(2);

    const std::shared_ptr<AGeometryInstanceElement> instance = std::make_shared<AGeometryInstanceElement>();
    instance->SetTypeElementId(typeId);
    instance->SetName(L"ProGeom1");
    const AObjectId instanceId = core.AddElement(instance, true);
    instance->Regenerate(14);

    // Both elements are already in the core document here; a missing view only keeps the instance
    // from being listed and the two ids from being stored.
    const std::shared_ptr<ADBView> view = EditDocumentView(core);
    if (view == nullptr)
        return;
    view->AddInstance(instanceId);
    // Kept only now: a document whose view could not list the instance has no type element to run.
    edit->m_TypeElementId = long(typeId);
    edit->m_InstanceId = long(instanceId);
}

void AuProductTypeEditor::OnRegenDocument(AuDocument* document)
{
    // Null leaves the script's language as it is, which is Lua since OnNewDocument.
    RunEditDocument(document, &ElementScript<AProceduralElement>, nullptr);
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
    AuParameterGridCtrl* grid = GridToFill(context, true);
    if (grid == nullptr)
        return false;
    std::shared_ptr<AParameterItemSet> set = std::make_shared<AParameterItemSet>();
    // An element that is missing or is not a type element, such as the instance, casts to null.
    const std::shared_ptr<ATypeElement> element = std::dynamic_pointer_cast<ATypeElement>(
        context.m_ViewContext->FindElement(AObjectId(context.m_ElementId)));
    if (element != nullptr)
        element->ListParameters(set);
    else
        set.reset();
    return ShowParameters(*grid, set);
}

bool AuProductTypeEditor::OnChangeParameters(const AuPropertyContext& context)
{
    if (context.m_ViewContext == nullptr)
        return false;
    // The element is needed itself and not just as a check, since the change below is made on it
    // without the editor.
    const std::shared_ptr<AElement> element =
        context.m_ViewContext->FindElement(AObjectId(context.m_ElementId));
    if (element == nullptr)
        return false;
    // The item is found before the transaction is opened, so a property without an item leaves no
    // empty step behind.
    const std::shared_ptr<AParameterItem> item = ChangedParameter(context);
    if (item == nullptr)
        return false;
    {
        // One edit, one undo step; the regeneration belongs to it, so that undo restores the shapes too.
        ADocument* document = context.m_ViewContext->GetDocument();
        AUndoTransaction transaction(document, AEditor::ParameterStepName(*item));
        transaction.Start();
        // Value first, then regeneration, and both between Start and Commit; a change made outside
        // them would not be part of the undo step.
        element->SetParameter(item);
        if (document)
            document->RegenElement(element, item);
        transaction.Commit();
    }
    // Stands after the block, so the transaction is committed and destroyed before the view is
    // drawn.
    if (AView* view = context.m_ViewContext->GetView())
        view->Draw();
    return true;
}

} // namespace ZymCore
