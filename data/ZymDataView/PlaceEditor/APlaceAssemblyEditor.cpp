// The assembly placement editor: a packed assembly merged into the document, its instances placed on
// the ground plane.
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/APlaceAssemblyEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

// The preview group is made once and kept for the editor's life; each start only exchanges its
// child.
APlaceAssemblyEditor::APlaceAssemblyEditor(const std::wstring& path)
    : APlaceEditorBase(path), m_TypeElementId(AObjectId::InvalidObjectId),
      m_pPreviewNode(std::make_shared<AGroupSceneNode>()), m_TurnAngle(0)
{
}

APlaceAssemblyEditor::~APlaceAssemblyEditor() {}

ZYM_OBJECT_IDENTITY_IMPL(APlaceAssemblyEditor, L"APlaceAssemblyEditor")

int APlaceAssemblyEditor::OnStart()
{
    // A missing context, document or scene manager each leaves scene null, so the one check below
    // covers all three.
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    ASceneManager* scene = document ? GetViewContext()->GetSceneManager() : nullptr;
    if (!AcAssert::Assert(scene != nullptr, "Failed to load type!", __FILE__, __LINE__))
        return AbortFlag;
    // Opened first, so that the merge of the file belongs to the step.
    OpenStep(document, L"Add Assembly");
    std::shared_ptr<AAssemblyElement> assembly = LoadAssembly();
    if (!AcAssert::Assert(assembly != nullptr, "Failed to load type!", __FILE__, __LINE__))
        return AbortFlag;
    // The serializer was given the document and has merged the assembly into it, so its id is
    // taken as it is, without an AddElement here.
    m_TypeElementId = assembly->GetId();
    // Kept so that KeepType can tell at each click whether the document still holds this type.
    m_pType = assembly;
    m_TypeName = assembly->GetName();
    AModelContext context;
    const std::shared_ptr<ASceneNode>& node = assembly->GetSceneNode(context);
    if (!AcAssert::Assert(node != nullptr, "Failed to create entity!", __FILE__, __LINE__))
        return AbortFlag;
    // OnStart can run again from KeepType; without this the node of the earlier assembly would
    // stay in the preview.
    m_pPreviewNode->ClearChildren();
    m_pPreviewNode->AddChildNode(node);
    ShowPreview(scene, m_pPreviewNode);
    return HandledFlag;
}

int APlaceAssemblyEditor::OnLButtonDown(AContextEvent& event)
{
    // Has to come first: when the type is gone, this runs OnStart again, which replaces the type
    // id and the name used below. Finishes the editor when that start aborts.
    if (!KeepType(m_pType))
        return FinishFlag | DrawFlag;
    return PlaceOnGround(event, m_TypeName, m_TurnAngle,
                         [this]
                         {
                             // Only the kind of instance and its type are chosen here.
                             // PlaceOnGround calls this once it has a ground point and then sets
                             // name, position and rotation.
                             auto instance = std::make_shared<AAssemblyInstanceElement>();
                             instance->SetTypeElementId(m_TypeElementId);
                             return instance;
                         });
}

int APlaceAssemblyEditor::OnMouseMove(AContextEvent& event)
{
    // The angle is the one OnLButtonDown passes on, so the instance is placed with the turn given
    // to the preview.
    return MovePreview(event, *m_pPreviewNode, m_TurnAngle);
}

int APlaceAssemblyEditor::OnChar(AContextEvent& event)
{
    return TurnOnSpace(event, m_TurnAngle);
}

} // namespace ZymCore
