// The move editor: pick, hover an arrow, drag a translucent preview, commit one "Move" step.
#include "SelectionDrag.h"

#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AMoveEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizGeom/AAxesWidget.h>

#include <AMath/Matrix4.h>

namespace ZymCore
{

namespace
{

const char* const NotAnInstance = "EntityElement is NULL!";

std::shared_ptr<AGroupSceneNode> MakePreviewGroup()
{
    auto group = std::make_shared<AGroupSceneNode>();
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(AMath::ColourValue(1.0f, 1.0f, 0.0f, 0.5f));
    style->SetTransparent(true);
    group->SetStyle(FaceStyleIndex, style);
    return group;
}

} // namespace

AMoveEditor::AMoveEditor()
    : m_State(0), m_pGroup(MakePreviewGroup()), m_pDragLine(std::make_shared<ALineNode>()),
      m_pSceneManager(nullptr), m_pAxes(std::make_shared<AAxesWidget>()), m_Origin(AMath::Vector3::ZERO),
      m_Axis(-1)
{
}

AMoveEditor::~AMoveEditor() {}

const AClassId& AMoveEditor::GetClassId()
{
    static const AClassId s_ClassId(L"AMoveEditor");
    return s_ClassId;
}

const AClassId& AMoveEditor::GetRuntimeClassId() const
{
    return GetClassId();
}

void AMoveEditor::ListParameters(std::shared_ptr<AParameterItemSet>&, int) {}

int AMoveEditor::OnStart()
{
    m_pSceneManager = GetViewContext() ? GetViewContext()->GetSceneManager() : nullptr;
    if (!m_pSceneManager)
        return HandledFlag;
    m_pGroup->SetVisible(false);
    m_pAxes->SetVisible(false);
    m_pDragLine->SetVisible(false);
    m_pSceneManager->AddNode(m_pGroup, ASceneManager::OverlayLayer);
    m_pSceneManager->AddNode(m_pAxes, ASceneManager::OverlayLayer);
    m_pSceneManager->AddNode(m_pDragLine, ASceneManager::OverlayLayer);
    if (GetSelectedNodes())
        m_State = 1;
    return HandledFlag;
}

bool AMoveEditor::GetSelectedNodes()
{
    if (!GetViewContext())
        return false;
    return SelectionDrag::CollectInstances(*GetViewContext(), m_Instances, {m_pGroup, m_pAxes}, m_Origin,
                                           NotAnInstance);
}

int AMoveEditor::OnMouseMove(AContextEvent& event)
{
    if (event.flags & AContextEvent::MiddleButton)
    {
        AViewEditor::OnMouseMove(event);
        return DrawFlag;
    }
    TakeFirstPoint(event);
    AViewContext* context = GetViewContext().get();
    if (!context)
        return HandledFlag;
    if (m_State == 0)
    {
        m_LastPoint = AMath::Vector2(event.x, event.y);
        SelectionDrag::PreSelect(*context, event.x, event.y);
    }
    else if (m_State == 1)
    {
        m_LastPoint = AMath::Vector2(event.x, event.y);
        SelectionDrag::HoverArrow(*context, m_pAxes, event.x, event.y, m_Axis);
    }
    else
    {
        if (event.x == m_LastPoint.x && event.y == m_LastPoint.y)
            return HandledFlag;
        AMath::Vector3 start;
        const AMath::Vector3 d =
            SelectionDrag::DragVector(*context, m_Origin, m_Axis, m_LastPoint, event.x, event.y, start);
        m_pDragLine->Set(start, start + d);
        m_pGroup->SetTransform(AMath::Matrix4::getTrans(d));
        m_pAxes->SetTransform(m_Origin + d, AMath::Vector3::ZERO);
        m_pGroup->SetVisible(true);
        m_pDragLine->SetVisible(true);
    }
    context->RequestDraw();
    return DrawFlag;
}

int AMoveEditor::OnLButtonDown(AContextEvent& event)
{
    AViewEditor::OnLButtonDown(event);
    AViewContext* context = GetViewContext().get();
    if (m_State == 0)
    {
        if (!context || !SelectionDrag::CommitPreSelection(*context) || !GetSelectedNodes())
            return HandledFlag;
        m_State = 1;
        context->RequestDraw();
        return DrawFlag;
    }
    if (m_State == 1)
        m_State = 2;
    return HandledFlag;
}

void AMoveEditor::HideDrag()
{
    m_pGroup->SetVisible(false);
    m_pDragLine->SetVisible(false);
    m_pAxes->SetTransform(m_Origin, AMath::Vector3::ZERO);
}

int AMoveEditor::OnLButtonUp(AContextEvent& event)
{
    // Only a drag that began with a press on this editor moves anything.
    if (m_State != 2)
        return HandledFlag;
    m_State = 1;
    AViewContext* context = GetViewContext().get();
    if (!context)
        return HandledFlag;
    if (event.x == m_LastPoint.x && event.y == m_LastPoint.y)
    {
        // A drag that came back to the press pixel leaves no preview behind.
        HideDrag();
        context->RequestDraw();
        return DrawFlag;
    }
    AMath::Vector3 start;
    const AMath::Vector3 d =
        SelectionDrag::DragVector(*context, m_Origin, m_Axis, m_LastPoint, event.x, event.y, start);
    SelectionDrag::MoveInstances(*context, m_Instances, d, L"Move");
    m_Origin += d;
    HideDrag();
    context->RequestDraw();
    return DrawFlag;
}

int AMoveEditor::OnRButtonUp(AContextEvent&)
{
    CleanUp();
    OnStart();
    if (GetViewContext())
        GetViewContext()->RequestDraw();
    return DrawFlag;
}

int AMoveEditor::OnFinish()
{
    return CleanUp();
}

int AMoveEditor::OnAbort()
{
    return CleanUp();
}

int AMoveEditor::CleanUp()
{
    if (m_pSceneManager)
    {
        m_pSceneManager->ClearNodes(ASceneManager::OverlayLayer);
        m_pSceneManager->ClearSelectedNodes(ASceneManager::SelectionLayer);
    }
    m_Instances.clear();
    m_pGroup->ClearChildren();
    m_State = 0;
    m_Axis = -1;
    return HandledFlag;
}

} // namespace ZymCore
