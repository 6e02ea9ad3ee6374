// The plain placement editor: a packed model's instances placed on the ground plane.
#include "PlaceSteps.h"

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
      m_pPreviewNode(std::make_shared<AEntitySceneNode>()), m_TurnAngle(0),
      m_StepCounter(AObjectId::InvalidObjectId)
{
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(AMath::ColourValue(1, 1, 0, 0.5f));
    style->SetTransparent(true);
    m_pPreviewNode->SetStyle(FaceStyleIndex, style);
}

APlaceEditor::~APlaceEditor() {}

const AClassId& APlaceEditor::GetClassId()
{
    static const AClassId s_ClassId(L"APlaceEditor");
    return s_ClassId;
}

const AClassId& APlaceEditor::GetRuntimeClassId() const
{
    return GetClassId();
}

int APlaceEditor::OnStart()
{
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    ASceneManager* scene = document ? GetViewContext()->GetSceneManager() : nullptr;
    std::shared_ptr<AGeometryElement> element = scene ? LoadComponent(true) : nullptr;
    if (!AcAssert::Assert(element != nullptr, "Failed to load type!", __FILE__, __LINE__))
        return AbortFlag;
    m_pTransaction.reset();
    m_pTransaction.reset(new AUndoTransaction(document, L"Add Component"));
    m_StepCounter = document->GetId();
    m_pTransaction->Start();
    m_TypeElementId = document->AddElement(element, true);
    m_TypeName = element->GetName();
    AModelContext context;
    const std::shared_ptr<AEntity>& entity = element->GetEntity(context);
    if (!AcAssert::Assert(entity != nullptr, "Failed to create entity!", __FILE__, __LINE__))
        return AbortFlag;
    m_pPreviewNode->SetEntity(entity);
    scene->AddNode(m_pPreviewNode, ASceneManager::OverlayLayer);
    return HandledFlag;
}

int APlaceEditor::OnLButtonDown(AContextEvent& event)
{
    SetLastPoint(event);
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    AMath::Vector3 point;
    if (!document || !m_pTransaction || !GroundPoint(event, point))
        return HandledFlag;
    auto instance = std::make_shared<AGeometryInstanceElement>();
    instance->SetName(m_TypeName);
    instance->SetTypeElementId(m_TypeElementId);
    instance->SetTranslation(point);
    instance->SetRotation(AMath::Vector3(0, 0, m_TurnAngle));
    document->AddElement(instance, true);
    NotifyPlaced(instance);
    m_pTransaction->Commit();
    m_StepCounter = document->GetId();
    m_pTransaction->Start();
    GetViewContext()->RequestDraw();
    return DrawFlag;
}

int APlaceEditor::OnMouseMove(AContextEvent& event)
{
    if (event.flags & AContextEvent::MiddleButton)
    {
        AViewEditor::OnMouseMove(event);
        return DrawFlag;
    }
    TakeFirstPoint(event);
    AMath::Vector3 point;
    if (!GroundPoint(event, point))
        return HandledFlag;
    m_pPreviewNode->SetTransform(PreviewTransform(point, m_TurnAngle));
    GetViewContext()->RequestDraw();
    return DrawFlag;
}

int APlaceEditor::OnChar(AContextEvent& event)
{
    if (event.keyCode == 32)
        m_TurnAngle = NextTurn(m_TurnAngle);
    return HandledFlag;
}

int APlaceEditor::OnFinish()
{
    const int answer = APlaceEditorBase::OnFinish();
    AbortOpenStep(m_pTransaction, m_StepCounter);
    return answer;
}

int APlaceEditor::OnAbort()
{
    const int answer = APlaceEditorBase::OnAbort();
    AbortOpenStep(m_pTransaction, m_StepCounter);
    return answer;
}

} // namespace ZymCore
