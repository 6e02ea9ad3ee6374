// The rotate editor: the move editor's pick, hover and drag, with the axis line of the hovered arrow.
#include "SelectionDrag.h"

#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/ARotateEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizGeom/AAxesWidget.h>

#include <AMath/Matrix4.h>

namespace ZymCore
{

namespace
{

const char* const NotAnInstance = "EntityElement is NULL!";
// Half the length of the axis line: far beyond any component on screen.
const double AxisLineReach = 1000.0;

std::shared_ptr<AGroupSceneNode> MakePreviewGroup()
{
    auto group = std::make_shared<AGroupSceneNode>();
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(AMath::ColourValue(1.0f, 1.0f, 0.0f, 0.5f));
    style->SetTransparent(true);
    group->SetStyle(FaceStyleIndex, style);
    return group;
}

std::shared_ptr<ALineNode> MakeAxisLine()
{
    auto line = std::make_shared<ALineNode>();
    line->SetStyle(LineStyleIndex, std::make_shared<ALineStyle>());
    line->SetShowText(false);
    return line;
}

} // namespace

ARotateEditor::ARotateEditor()
    : m_State(0), m_pGroup(MakePreviewGroup()), m_pDragLine(std::make_shared<ALineNode>()),
      m_pAxisLine(MakeAxisLine()), m_pSceneManager(nullptr), m_pAxes(std::make_shared<AAxesWidget>()),
      m_Origin(AMath::Vector3::ZERO), m_Axis(-1)
{
}

ARotateEditor::~ARotateEditor() {}

const AClassId& ARotateEditor::GetClassId()
{
    static const AClassId s_ClassId(L"ARotateEditor");
    return s_ClassId;
}

const AClassId& ARotateEditor::GetRuntimeClassId() const
{
    return GetClassId();
}

int ARotateEditor::OnStart()
{
    m_pSceneManager = GetViewContext() ? GetViewContext()->GetSceneManager() : nullptr;
    if (!m_pSceneManager)
        return HandledFlag;
    m_pAxes->SetVisible(false);
    m_pAxisLine->SetVisible(false);
    m_pGroup->SetVisible(false);
    m_pDragLine->SetVisible(false);
    m_pSceneManager->AddNode(m_pGroup, ASceneManager::OverlayLayer);
    m_pSceneManager->AddNode(m_pAxes, ASceneManager::OverlayLayer);
    m_pSceneManager->AddNode(m_pDragLine, ASceneManager::OverlayLayer);
    m_pSceneManager->AddNode(m_pAxisLine, ASceneManager::OverlayLayer);
    if (GetSelectedNodes())
        m_State = 1;
    return HandledFlag;
}

bool ARotateEditor::GetSelectedNodes()
{
    if (!GetViewContext())
        return false;
    return SelectionDrag::CollectInstances(*GetViewContext(), m_Instances, {m_pGroup, m_pAxes}, m_Origin,
                                           NotAnInstance);
}

int ARotateEditor::OnMouseMove(AContextEvent& event)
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
        m_pAxisLine->SetVisible(false);
        const std::shared_ptr<ASceneNode> leaf =
            SelectionDrag::HoverArrow(*context, m_pAxes, event.x, event.y, m_Axis);
        const std::shared_ptr<AArrowWidget> arrow = std::dynamic_pointer_cast<AArrowWidget>(leaf);
        if (m_Axis >= 0 && arrow)
        {
            m_pAxisLine->SetVisible(true);
            const auto face = std::dynamic_pointer_cast<AFaceStyle>(arrow->GetStyle(FaceStyleIndex));
            const std::shared_ptr<ANodeStyle>& line = m_pAxisLine->GetStyle(LineStyleIndex);
            if (face && line)
                line->SetColor(face->GetColor());
            const AMath::Vector3 reach = arrow->GetDirection() * AxisLineReach;
            m_pAxisLine->Set(m_Origin - reach, m_Origin + reach);
        }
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

int ARotateEditor::OnLButtonDown(AContextEvent& event)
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

void ARotateEditor::HideDrag()
{
    m_pGroup->SetVisible(false);
    m_pDragLine->SetVisible(false);
    m_pAxes->SetTransform(m_Origin, AMath::Vector3::ZERO);
}

int ARotateEditor::OnLButtonUp(AContextEvent& event)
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

int ARotateEditor::OnRButtonUp(AContextEvent&)
{
    return FinishFlag;
}

int ARotateEditor::OnFinish()
{
    return CleanUp();
}

int ARotateEditor::OnAbort()
{
    return CleanUp();
}

int ARotateEditor::CleanUp()
{
    if (m_pSceneManager)
        m_pSceneManager->ClearNodes(ASceneManager::OverlayLayer);
    return HandledFlag;
}

} // namespace ZymCore
