// The built-in element commands: delete the selection, align the selected instances, and the lookup
// of a selected node's instance element.
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AAlignElementXCommand.h>
#include <ZymDataView/AAlignElementYCommand.h>
#include <ZymDataView/ADelElementCommand.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>
#include <ZymDataView/FindInstanceElement.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

namespace
{

// The element id of a selection record; InvalidObjectId for a record without a scene node.
AObjectId IdOf(const std::shared_ptr<ASelectedNode>& record)
{
    return record && record->GetSceneNode() ? AObjectId(record->GetSceneNode()->GetId())
                                            : AObjectId::InvalidObjectId;
}

// Every further selected instance takes the first one's coordinate `axis` (0 x, 1 y).
bool Align(AViewContext* context, int axis, const wchar_t* stepName, int line)
{
    ADocument* document = context ? context->GetDocument() : nullptr;
    ASceneManager* scene = context ? context->GetSceneManager() : nullptr;
    if (!document || !scene)
        return false;
    // A copy: the document events of the changes may touch the selection.
    const ASceneManager::SelectedNodeList selection = scene->GetSelectedNodes(ASceneManager::SelectionLayer);
    std::shared_ptr<AInstanceElement> reference =
        selection.empty() ? nullptr : FindInstanceElement(document, IdOf(selection.front()));
    if (!AcAssert::Assert(reference != nullptr, "Invalid Element Instace!", __FILE__, line))
        return false;
    const double value = reference->GetTranslation()[axis];

    AUndoTransaction transaction(document, stepName);
    transaction.Start();
    for (auto record = std::next(selection.begin()); record != selection.end(); ++record)
    {
        std::shared_ptr<AInstanceElement> instance = FindInstanceElement(document, IdOf(*record));
        if (!instance)
            continue;
        AMath::Vector3 translation = instance->GetTranslation();
        translation[axis] = value;
        instance->SetTranslation(translation);
        document->RegenElement(instance, 8u);
    }
    transaction.Commit();
    context->GetView()->Draw();
    return true;
}

} // namespace

std::shared_ptr<AInstanceElement> FindInstanceElement(ADocument* document, AObjectId id)
{
    if (!document)
        return nullptr;
    return std::dynamic_pointer_cast<AInstanceElement>(document->FindElement(id));
}

bool ADelElementCommand::Execute()
{
    AViewContext* context = GetViewContext();
    ADocument* document = context ? context->GetDocument() : nullptr;
    ASceneManager* scene = context ? context->GetSceneManager() : nullptr;
    if (!document || !scene)
        return true;
    AUndoTransaction transaction(document, L"Delete");
    transaction.Start();
    // A copy holds every record and its node while the elements go: the view drops the records of
    // removed instances from the selection as it hears of them.
    const ASceneManager::SelectedNodeList selection = scene->GetSelectedNodes(ASceneManager::SelectionLayer);
    for (const std::shared_ptr<ASelectedNode>& record : selection)
    {
        const AObjectId id = IdOf(record);
        if (id != AObjectId::InvalidObjectId)
            document->RemoveElement(id, true);
    }
    transaction.Commit();
    scene->ClearSelectedNodes(ASceneManager::SelectionLayer);
    scene->ClearSelectedNodes(ASceneManager::HighlightLayer);
    context->GetView()->Draw();
    return true;
}

bool AAlignElementXCommand::Execute()
{
    return Align(GetViewContext(), 1, L"Align X", __LINE__);
}

bool AAlignElementYCommand::Execute()
{
    return Align(GetViewContext(), 0, L"Align Y", __LINE__);
}

} // namespace ZymCore
