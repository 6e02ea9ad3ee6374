// The plain placement editor: a packed model's instances placed on the ground plane.
#include "Editor/SelectionDrag.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/APlaceEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

APlaceEditor::APlaceEditor(const std::wstring& path)
    : APlaceEditorBase(path), m_TypeElementId(AObjectId::InvalidObjectId),
      m_pPreviewNode(std::make_shared<AEntitySceneNode>()), m_TurnAngle(0)
{
    // Set once, since the node outlives a restart and only its entity is exchanged.
    m_pPreviewNode->SetStyle(FaceStyleIndex, SelectionDrag::PreviewStyle());
}

APlaceEditor::~APlaceEditor() {}

ZYM_OBJECT_IDENTITY_IMPL(APlaceEditor, L"APlaceEditor")

int APlaceEditor::OnStart()
{
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    ASceneManager* scene = document ? GetViewContext()->GetSceneManager() : nullptr;
    // Loading needs no document, so it is done before the step is opened: a file that fails to
    // load leaves no step behind. A missing scene manager also ends in the null element that the
    // check below reports. The geometry is regenerated for the entity fetched further down.
    std::shared_ptr<AGeometryElement> element = scene ? LoadComponent(true) : nullptr;
    if (!AcAssert::Assert(element != nullptr, "Failed to load type!", __FILE__, __LINE__))
        return AbortFlag;
    OpenStep(document, L"Add Component");
    // Inside the open step, so the type and the first instance placed are undone together.
    m_TypeElementId = document->AddElement(element, true);
    m_pType = element;
    m_TypeName = element->GetName();
    AModelContext context;
    const std::shared_ptr<AEntity>& entity = element->GetEntity(context);
    if (!AcAssert::Assert(entity != nullptr, "Failed to create entity!", __FILE__, __LINE__))
        return AbortFlag;
    // Replaces the entity of an earlier start when KeepType has run OnStart again.
    m_pPreviewNode->SetEntity(entity);
    ShowPreview(scene, m_pPreviewNode);
    return HandledFlag;
}

int APlaceEditor::OnLButtonDown(AContextEvent& event)
{
    // When an undo has taken the type out, this loads and files it anew, so m_TypeElementId and
    // m_TypeName may differ afterwards and must not be read earlier.
    if (!KeepType(m_pType))
        return FinishFlag | DrawFlag;
    return PlaceOnGround(event, m_TypeName, m_TurnAngle,
                         [this]
                         {
                             // Reads the type id when PlaceOnGround calls it, which is after
                             // KeepType has made sure of the type.
                             auto instance = std::make_shared<AGeometryInstanceElement>();
                             instance->SetTypeElementId(m_TypeElementId);
                             return instance;
                         });
}

int APlaceEditor::OnMouseMove(AContextEvent& event)
{
    return MovePreview(event, *m_pPreviewNode, m_TurnAngle);
}

int APlaceEditor::OnChar(AContextEvent& event)
{
    // The same angle feeds the preview and the placed instance.
    return TurnOnSpace(event, m_TurnAngle);
}

} // namespace ZymCore
