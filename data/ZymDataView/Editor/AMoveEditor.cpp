// The move editor: pick, hover an arrow, drag a translucent preview, commit one "Move" step.
#include "SelectionDrag.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AMoveEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

AMoveEditor::AMoveEditor() : m_pDrag(new SelectionDrag::Session()) {}

AMoveEditor::~AMoveEditor() {}

ZYM_OBJECT_IDENTITY_IMPL(AMoveEditor, L"AMoveEditor")

void AMoveEditor::ListParameters(std::shared_ptr<AParameterItemSet>&, int) {}

int AMoveEditor::OnStart()
{
    m_pDrag->Start(GetViewContext().get());
    return HandledFlag;
}

bool AMoveEditor::GetSelectedNodes()
{
    return m_pDrag->Collect(GetViewContext().get());
}

// Hands m_LastPoint to Track by reference: before a drag Track moves it along with the cursor,
// during a drag it stays the press point from which the offset is measured.
int AMoveEditor::OnMouseMove(AContextEvent& event)
{
    if (PanWithMiddleButton(event))
        return DrawFlag;
    TakeFirstPoint(event);
    AViewContext* context = GetViewContext().get();
    std::shared_ptr<ASceneNode> hovered;
    if (!context || !m_pDrag->Track(*context, m_LastPoint, event.x, event.y, hovered))
        return HandledFlag;
    context->RequestDraw();
    return DrawFlag;
}

int AMoveEditor::OnLButtonDown(AContextEvent& event)
{
    // The base call stores the press point, which Track and Release later measure from, so it
    // comes before Press.
    AViewEditor::OnLButtonDown(event);
    return m_pDrag->Press(GetViewContext().get()) ? DrawFlag : HandledFlag;
}

int AMoveEditor::OnLButtonUp(AContextEvent& event)
{
    return m_pDrag->Release(GetViewContext().get(), m_LastPoint, event.x, event.y) ? DrawFlag : HandledFlag;
}

// Drops the selection and begins again. CleanUp has to come first: it empties the overlay, to
// which OnStart adds the guides again, and with nothing selected the session stays in the pick
// stage.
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
    m_pDrag->RemoveGuides();
    // The scene manager is null until a Start has found a scene.
    if (m_pDrag->sceneManager)
        m_pDrag->sceneManager->ClearSelectedNodes(ASceneManager::SelectionLayer);
    m_pDrag->instances.clear();
    m_pDrag->group->ClearChildren();
    // Start moves the state only up to 1 and never back, so it is reset here.
    m_pDrag->state = 0;
    m_pDrag->axis = -1;
    return HandledFlag;
}

} // namespace ZymCore
