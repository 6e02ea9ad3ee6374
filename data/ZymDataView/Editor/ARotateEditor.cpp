// The rotate editor: the move editor's pick, hover and drag, with the axis line of the hovered arrow.
#include "SelectionDrag.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/ARotateEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizGeom/AAxesWidget.h>

namespace ZymCore
{

namespace
{

// Half the length of the axis line: far beyond any component on screen.
const double AxisLineReach = 1000.0;

// The line gets a style object of its own, because OnMouseMove recolours it to match the hovered
// arrow.
std::shared_ptr<ALineNode> MakeAxisLine()
{
    auto line = std::make_shared<ALineNode>();
    line->SetStyle(LineStyleIndex, std::make_shared<ALineStyle>());
    line->SetShowText(false);
    return line;
}

} // namespace

ARotateEditor::ARotateEditor() : m_pDrag(new SelectionDrag::Session()), m_pAxisLine(MakeAxisLine()) {}

ARotateEditor::~ARotateEditor() {}

ZYM_OBJECT_IDENTITY_IMPL(ARotateEditor, L"ARotateEditor")

int ARotateEditor::OnStart()
{
    m_pAxisLine->SetVisible(false);
    // A true result guarantees that sceneManager is set, so the line can go into the same overlay
    // layer as the session's guides.
    if (m_pDrag->Start(GetViewContext().get()))
        m_pDrag->sceneManager->AddNode(m_pAxisLine, ASceneManager::OverlayLayer);
    return HandledFlag;
}

bool ARotateEditor::GetSelectedNodes()
{
    return m_pDrag->Collect(GetViewContext().get());
}

int ARotateEditor::OnMouseMove(AContextEvent& event)
{
    if (PanWithMiddleButton(event))
        return DrawFlag;
    TakeFirstPoint(event);
    AViewContext* context = GetViewContext().get();
    if (!context)
        return HandledFlag;
    // State 1 is the hover stage. The line is hidden on each move there and shown again only if an
    // arrow is hit, so it vanishes when the cursor leaves the arrow. During a drag, state 2, it
    // stays as the last hover left it.
    const bool hovering = m_pDrag->state == 1;
    if (hovering)
        m_pAxisLine->SetVisible(false);
    std::shared_ptr<ASceneNode> leaf;
    if (!m_pDrag->Track(*context, m_LastPoint, event.x, event.y, leaf))
        return HandledFlag;
    // The cast gives null both for a miss and for a leaf of the widget that is not an arrow.
    const std::shared_ptr<AArrowWidget> arrow = std::dynamic_pointer_cast<AArrowWidget>(leaf);
    if (hovering && m_pDrag->axis >= 0 && arrow)
    {
        m_pAxisLine->SetVisible(true);
        const auto face = std::dynamic_pointer_cast<AFaceStyle>(arrow->GetStyle(FaceStyleIndex));
        const std::shared_ptr<ANodeStyle>& line = m_pAxisLine->GetStyle(LineStyleIndex);
        if (face && line)
            line->SetColor(face->GetColor());
        // The line runs both ways from the origin: with origin (5, 0, 0) and direction (1, 0, 0)
        // it goes from (-995, 0, 0) to (1005, 0, 0).
        const AMath::Vector3 reach = arrow->GetDirection() * AxisLineReach;
        m_pAxisLine->Set(m_pDrag->origin - reach, m_pDrag->origin + reach);
    }
    context->RequestDraw();
    return DrawFlag;
}

int ARotateEditor::OnLButtonDown(AContextEvent& event)
{
    AViewEditor::OnLButtonDown(event);
    return m_pDrag->Press(GetViewContext().get()) ? DrawFlag : HandledFlag;
}

int ARotateEditor::OnLButtonUp(AContextEvent& event)
{
    return m_pDrag->Release(GetViewContext().get(), m_LastPoint, event.x, event.y) ? DrawFlag : HandledFlag;
}

// The manager sees FinishFlag in this answer, calls FinishEditor, takes the editor off the stack
// and resumes the last or default command.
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

// Clearing the overlay layer also removes the axis line added in OnStart. The selection is left as
// it is.
int ARotateEditor::CleanUp()
{
    m_pDrag->RemoveGuides();
    return HandledFlag;
}

} // namespace ZymCore
