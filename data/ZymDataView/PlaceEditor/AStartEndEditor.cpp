// The start-end editor: components defined by two points on the ground plane, each its own type.
#include "PlaceSteps.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AStartEndEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

namespace
{

typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> PointValue;

} // namespace

AStartEndEditor::AStartEndEditor(const std::wstring& path)
    : APlaceEditorBase(path), m_Step(0), m_pLineNode(std::make_shared<ALineNode>()),
      m_TypeElementId(AObjectId::InvalidObjectId)
{
}

AStartEndEditor::~AStartEndEditor() {}

ZYM_OBJECT_IDENTITY_IMPL(AStartEndEditor, L"AStartEndEditor")

int AStartEndEditor::OnStart()
{
    m_Step = 0;
    CleanUp();
    // Until a new type is filed no click may reach the last one, which a placed instance uses.
    m_TypeElementId = AObjectId::InvalidObjectId;
    ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    ASceneManager* scene = document ? GetViewContext()->GetSceneManager() : nullptr;
    std::shared_ptr<AGeometryElement> element = scene ? LoadComponent(false) : nullptr;
    if (!AcAssert::Assert(element != nullptr, "Failed to load model!", __FILE__, __LINE__))
        return AbortFlag;
    // A restart in the middle of a component takes back the type loaded for it.
    if (m_pTransaction && m_pTransaction->GetUndoGroup())
        AbortOpenStep();
    if (!m_pTransaction)
        m_pTransaction.reset(new AUndoTransaction(document, L"Add"));
    m_StepCounter = document->GetId();
    m_pTransaction->Start();
    m_TypeElementId = document->AddElement(element, true);
    m_pLineNode->SetVisible(false);
    scene->AddNode(m_pLineNode, ASceneManager::OverlayLayer);
    return HandledFlag;
}

int AStartEndEditor::OnLButtonDown(AContextEvent& event)
{
    SetLastPoint(event);
    AMath::Vector3 point;
    if (m_Step == 0)
    {
        if (!GroundPoint(event, point))
            return HandledFlag;
        m_pLineNode->Set(point, AMath::Vector3::ZERO);
        m_pLineNode->SetVisible(true);
        m_Step = 1;
        return HandledFlag;
    }
    if (m_Step != 1)
        return HandledFlag;

    const std::shared_ptr<AViewContext>& context = GetViewContext();
    ADocument* document = context ? context->GetDocument() : nullptr;
    std::shared_ptr<ATypeElement> type =
        document ? std::dynamic_pointer_cast<ATypeElement>(document->FindElement(m_TypeElementId)) : nullptr;
    if (!AcAssert::Assert(type != nullptr && m_pTransaction != nullptr, "Can't find TypeElement!", __FILE__,
                          __LINE__))
        return AbortFlag;
    std::shared_ptr<AParameterItem> start = type->GetParameter(L"$StartPt");
    std::shared_ptr<AParameterItem> end = type->GetParameter(L"$EndPt");
    if (!AcAssert::Assert(start != nullptr && end != nullptr, "Invalid Start End Type!", __FILE__, __LINE__))
        return AbortFlag;
    // The instance is filed before the points are written: undoing the step then takes the points
    // back while the type still exists, before removing the instance takes its last type with it.
    auto instance = std::make_shared<AGeometryInstanceElement>();
    instance->SetName(type->GetName());
    instance->SetTypeElementId(m_TypeElementId);
    document->AddElement(instance, true);
    // The items are copies: the points reach the type only through its SetParameter, which also
    // records them in the open step and regenerates the instance.
    start->SetTypedValue<PointValue>(m_pLineNode->GetStartPt());
    end->SetTypedValue<PointValue>(m_pLineNode->GetEndPt());
    type->SetParameter(start);
    type->SetParameter(end);
    NotifyPlaced(instance);
    m_pTransaction->Commit();

    const int restart = OnStart();
    context->RequestDraw();
    // Without a next type the editor would have nothing to place: it ends rather than reach the
    // type just placed.
    if (restart & AbortFlag)
        return FinishFlag | DrawFlag;
    return DrawFlag;
}

int AStartEndEditor::OnMouseMove(AContextEvent& event)
{
    if (PanWithMiddleButton(event))
        return DrawFlag;
    TakeFirstPoint(event);
    if (m_Step == 0)
        return HandledFlag;
    AMath::Vector3 point;
    if (!GroundPoint(event, point))
        return HandledFlag;
    const AMath::Vector3 start = m_pLineNode->GetStartPt();
    if (event.flags & AContextEvent::Shift)
        point = SnapToAxis(start, point);
    m_pLineNode->Set(start, point);
    GetViewContext()->RequestDraw();
    return DrawFlag;
}

} // namespace ZymCore
