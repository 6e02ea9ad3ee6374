// The base of concrete editors: camera panning with the middle button and zooming with the wheel.
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AViewContext.h>
#include <ZymDataView/AViewEditor.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

AViewEditor::AViewEditor() : m_HasLastPoint(false), m_pCameraOp(new ACameraOperator()) {}

AViewEditor::~AViewEditor() {}

const AClassId& AViewEditor::GetClassId()
{
    static const AClassId s_ClassId(L"AViewEditor");
    return s_ClassId;
}

const AClassId& AViewEditor::GetRuntimeClassId() const
{
    return GetClassId();
}

void AViewEditor::SetViewContext(const std::shared_ptr<AViewContext>& context)
{
    AEditor::SetViewContext(context);
    GetCameraOp();
}

ACameraOperator* AViewEditor::GetCameraOp() const
{
    // The view may get its render window only after the editor started (the document opened at
    // start-up starts its first editor before its window exists), or a new one when its window is
    // made again: the operator follows what the view has now.
    const std::shared_ptr<AViewContext>& context = GetViewContext();
    ASceneManager* scene = context ? context->GetSceneManager() : nullptr;
    ARenderWindow* window = context ? context->GetRenderWindow() : nullptr;
    m_pCameraOp->SetCamera(scene ? scene->GetCamera() : nullptr);
    m_pCameraOp->SetViewport(window ? window->GetViewport() : nullptr);
    return m_pCameraOp.get();
}

void AViewEditor::TakeFirstPoint(const AContextEvent& event)
{
    if (m_HasLastPoint)
        return;
    m_LastPoint = AMath::Vector2(event.x, event.y);
    m_HasLastPoint = true;
}

void AViewEditor::SetLastPoint(const AContextEvent& event)
{
    m_LastPoint = AMath::Vector2(event.x, event.y);
    m_HasLastPoint = true;
}

int AViewEditor::OnLButtonDown(AContextEvent& event)
{
    SetLastPoint(event);
    return HandledFlag;
}

int AViewEditor::OnMouseMove(AContextEvent& event)
{
    TakeFirstPoint(event);
    if ((event.flags & AContextEvent::MiddleButton) == 0)
        return HandledFlag;
    GetCameraOp()->Pan(int(-(event.x - m_LastPoint.x)), int(event.y - m_LastPoint.y));
    m_LastPoint = AMath::Vector2(event.x, event.y);
    if (GetViewContext())
        GetViewContext()->RequestDraw();
    return DrawFlag | HandledFlag;
}

bool AViewEditor::PanWithMiddleButton(AContextEvent& event)
{
    if ((event.flags & AContextEvent::MiddleButton) == 0)
        return false;
    AViewEditor::OnMouseMove(event);
    return true;
}

int AViewEditor::OnMouseWheel(AContextEvent& event)
{
    TakeFirstPoint(event);
    GetCameraOp()->Zoom(event.wheelDelta, AMath::Vector2(event.x, event.y));
    if (GetViewContext())
        GetViewContext()->RequestDraw();
    return DrawFlag | HandledFlag;
}

} // namespace ZymCore
