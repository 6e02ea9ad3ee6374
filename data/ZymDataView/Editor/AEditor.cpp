// The editor base: default answers and the parameters of the one selected instance.
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

namespace
{

// The scene of the context when it holds exactly one selection record.
ASceneManager* SingleSelection(const std::shared_ptr<AViewContext>& context)
{
    ASceneManager* scene = context ? context->GetSceneManager() : nullptr;
    // The count is of records, not of distinct nodes, so two records for the same node already
    // give null.
    if (!scene || scene->GetSelectedNodes(ASceneManager::SelectionLayer).size() != 1)
        return nullptr;
    return scene;
}

// The instance element behind the first selection record that has a scene node.
std::shared_ptr<AInstanceElement> SelectedInstance(const std::shared_ptr<AViewContext>& context,
                                                   ASceneManager* scene)
{
    for (const auto& record : scene->GetSelectedNodes(ASceneManager::SelectionLayer))
    {
        // The first record with a scene node settles the result: if its element is not an
        // instance, the cast gives null and later records are not tried.
        if (record && record->GetSceneNode())
            return std::dynamic_pointer_cast<AInstanceElement>(
                context->FindElement(record->GetSceneNode()->GetId()));
    }
    return std::shared_ptr<AInstanceElement>();
}

// Neither argument is checked here. Callers reach this only after SingleSelection has proved the
// context and SelectedInstance has returned an instance. The result is null when the type id finds
// nothing or finds an element of another class.
std::shared_ptr<ATypeElement> TypeOf(const std::shared_ptr<AViewContext>& context,
                                     const std::shared_ptr<AInstanceElement>& instance)
{
    return std::dynamic_pointer_cast<ATypeElement>(context->FindElement(instance->GetTypeElementId()));
}

} // namespace

AEditor::AEditor() : m_Id(0) {}

AEditor::~AEditor() {}

void AEditor::SetViewContext(const std::shared_ptr<AViewContext>& context)
{
    m_pViewContext = context;
}

// Kind 1 lists the parameters of the selected instance, kind 2 those of its type element. With
// another kind, or without exactly one selection record, the set is left as the caller passed it.
void AEditor::ListParameters(std::shared_ptr<AParameterItemSet>& set, int kind)
{
    ASceneManager* scene = SingleSelection(m_pViewContext);
    if (!scene)
        return;
    std::shared_ptr<AInstanceElement> instance = SelectedInstance(m_pViewContext, scene);
    if (!instance)
        return;
    if (kind == 1)
    {
        instance->ListParameters(set);
    }
    else if (kind == 2)
    {
        if (std::shared_ptr<ATypeElement> type = TypeOf(m_pViewContext, instance))
            type->ListParameters(set);
    }
}

// Uses the same kinds as ListParameters: 1 changes the instance, 2 changes its type element. False
// means only that there was no single selection; once that test is passed the answer is true, even
// when no target was found.
bool AEditor::OnChangeParameter(const std::shared_ptr<AParameterItem>& item, int kind)
{
    ASceneManager* scene = SingleSelection(m_pViewContext);
    if (!scene)
        return false;
    ADocument* document = m_pViewContext->GetDocument();
    // The step name has to be known when the transaction is built, hence the fallback text for a
    // null item.
    AUndoTransaction transaction(document,
                                 item ? ParameterStepName(*item) : std::wstring(L"Modify Parameter"));
    transaction.Start();
    std::shared_ptr<AInstanceElement> instance = SelectedInstance(m_pViewContext, scene);
    if (instance && document)
    {
        std::shared_ptr<AElement> target;
        if (kind == 1)
            target = instance;
        else if (kind == 2)
            target = TypeOf(m_pViewContext, instance);
        if (target)
        {
            // The value is set before the regeneration so that RegenElement works on the new one,
            // and both run between Start and Commit so that they belong to one undo step.
            target->SetParameter(item);
            document->RegenElement(target, item);
        }
    }
    transaction.Commit();
    return true;
}

// Falls back to the id when the definition has no caption: caption "Width" gives "Modify Width",
// while an empty caption with id "W1" gives "Modify W1".
std::wstring AEditor::ParameterStepName(const AParameterItem& item)
{
    const std::wstring& caption = item.GetParamDef().GetCaption();
    return L"Modify " + (caption.empty() ? item.GetId() : caption);
}

// This and the other default handlers answer HandledFlag alone, which asks the manager neither to
// finish the editor nor to draw.
int AEditor::OnLButtonDown(AContextEvent&)
{
    return HandledFlag;
}
int AEditor::OnLButtonUp(AContextEvent&)
{
    return HandledFlag;
}
int AEditor::OnMouseMove(AContextEvent&)
{
    return HandledFlag;
}
int AEditor::OnRButtonDown(AContextEvent&)
{
    return HandledFlag;
}
int AEditor::OnRButtonUp(AContextEvent&)
{
    return HandledFlag;
}
int AEditor::OnMouseWheel(AContextEvent&)
{
    return HandledFlag;
}
int AEditor::OnKeyDown(AContextEvent&)
{
    return HandledFlag;
}
int AEditor::OnChar(AContextEvent&)
{
    return HandledFlag;
}
int AEditor::OnKeyUp(AContextEvent&)
{
    return HandledFlag;
}

// OnRestart runs first, so a derived editor can drop its old state before OnStart builds the new
// one. The answers of both are not passed on.
int AEditor::Restart()
{
    OnRestart();
    OnStart();
    return HandledFlag;
}

int AEditor::OnStart()
{
    return HandledFlag;
}
int AEditor::OnFinish()
{
    return HandledFlag;
}
int AEditor::OnAbort()
{
    return HandledFlag;
}
int AEditor::OnRestart()
{
    return HandledFlag;
}

} // namespace ZymCore
