// The copy editor: pick one geometry instance, preview its type on the ground, place copies by clicks.
#include "HeldElement.h"
#include "SelectionDrag.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/ACopyEditor.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ALineNode.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASelectedNode.h>

#include <AMath/Matrix4.h>

namespace ZymCore
{

// m_State is 0 while the editor waits for a source to be picked and 1 while clicks place copies.
// The group holds the preview, and the line runs from m_Anchor to the cursor; both nodes live as
// long as the editor and are reused.
ACopyEditor::ACopyEditor()
    : m_State(0), m_pGroup(std::make_shared<AGroupSceneNode>()), m_pLine(std::make_shared<ALineNode>()),
      m_pSceneManager(nullptr), m_Anchor(AMath::Vector3::ZERO)
{
}

ACopyEditor::~ACopyEditor() {}

ZYM_OBJECT_IDENTITY_IMPL(ACopyEditor, L"ACopyEditor")

int ACopyEditor::OnStart()
{
    m_pSceneManager = GetViewContext() ? GetViewContext()->GetSceneManager() : nullptr;
    if (!m_pSceneManager)
        return HandledFlag;
    // Both stay hidden until a mouse move finds a point on the ground to put them at.
    m_pGroup->SetVisible(false);
    m_pLine->SetVisible(false);
    m_pSceneManager->AddNode(m_pGroup, ASceneManager::OverlayLayer);
    m_pSceneManager->AddNode(m_pLine, ASceneManager::OverlayLayer);
    // A single instance selected beforehand is taken as the source, which skips the picking click.
    // On failure m_State is left as it is, so a restart has to run CleanUp first to get back to 0.
    if (GetSelectedNodes())
        m_State = 1;
    return HandledFlag;
}

// Makes the selected instance the source and builds its preview. It needs exactly one selected
// node; with none or several it answers false and leaves the selection alone. A single node that
// is not an instance with a geometry type also gives false, but is deselected.
bool ACopyEditor::GetSelectedNodes()
{
    // Cleared before the checks, so a failed call leaves no old preview behind.
    m_pGroup->ClearChildren();
    AViewContext* context = GetViewContext().get();
    ASceneManager* scene = context ? context->GetSceneManager() : nullptr;
    if (!scene || scene->GetSelectedNodes(ASceneManager::SelectionLayer).size() != 1)
        return false;

    const std::shared_ptr<ASelectedNode> record =
        scene->GetSelectedNodes(ASceneManager::SelectionLayer).front();
    // The node's id doubles as the element's id, which leads from the picked scene node back to
    // the document.
    const std::shared_ptr<ASceneNode> node = record ? record->GetSceneNode() : nullptr;
    const std::shared_ptr<AInstanceElement> instance = std::dynamic_pointer_cast<AInstanceElement>(
        node ? context->FindElement(AObjectId(long(node->GetId()))) : nullptr);
    if (AcAssert::Assert(instance != nullptr, "InstanceElement is NULL!", __FILE__, __LINE__))
    {
        const std::shared_ptr<AGeometryElement> geometry =
            std::dynamic_pointer_cast<AGeometryElement>(context->FindElement(instance->GetTypeElementId()));
        if (geometry)
        {
            AModelContext modelContext;
            auto preview = std::make_shared<AEntitySceneNode>();
            preview->SetEntity(geometry->GetEntity(modelContext));
            preview->SetStyle(FaceStyleIndex, SelectionDrag::PreviewStyle());
            m_pGroup->AddChildNode(preview);
            // The source is kept across events, during which the document may change, so
            // HoldsSource checks it before each use.
            m_pSource = instance;
            m_Anchor = instance->GetTranslation();
            return true;
        }
    }
    scene->ClearSelectedNodes(ASceneManager::SelectionLayer);
    return false;
}

// Checks that the document still holds the source and that its type is still a geometry element,
// for instance after an undo between two clicks. If not, the editor goes back to picking and
// answers false, and the caller must stop handling the event.
bool ACopyEditor::HoldsSource()
{
    AViewContext* context = GetViewContext().get();
    ADocument* document = context ? context->GetDocument() : nullptr;
    if (IsHeld(document, m_pSource) &&
        std::dynamic_pointer_cast<AGeometryElement>(document->FindElement(m_pSource->GetTypeElementId())))
        return true;
    m_pSource.reset();
    // CleanUp has to come before OnStart: it empties the overlay, to which OnStart adds the same
    // two nodes again, and clears the selection and the state.
    CleanUp();
    OnStart();
    if (context)
        context->RequestDraw();
    return false;
}

int ACopyEditor::OnMouseMove(AContextEvent& event)
{
    if (PanWithMiddleButton(event))
        return DrawFlag;
    TakeFirstPoint(event);
    AViewContext* context = GetViewContext().get();
    if (!context)
        return HandledFlag;
    m_LastPoint = AMath::Vector2(event.x, event.y);
    // While picking, moves only highlight what is under the cursor; the preview is not touched.
    if (m_State == 0)
    {
        SelectionDrag::PreSelect(*context, event.x, event.y);
        context->RequestDraw();
        return DrawFlag;
    }
    if (!HoldsSource())
        return DrawFlag;
    AMath::Vector3 point;
    // Without a ground point under the cursor, the preview stays where it last was.
    if (!context->GroundPoint(SelectionDrag::Pixel(event.x), SelectionDrag::Pixel(event.y), point))
        return HandledFlag;
    m_pGroup->SetVisible(true);
    m_pLine->SetVisible(true);
    // The preview gets a pure translation to the ground point, matching the copy, which
    // OnLButtonDown gives a translation only.
    m_pGroup->SetTransform(AMath::Matrix4::getTrans(point));
    m_pLine->Set(m_Anchor, point);
    context->RequestDraw();
    return DrawFlag;
}

int ACopyEditor::OnLButtonDown(AContextEvent& event)
{
    AViewEditor::OnLButtonDown(event);
    AViewContext* context = GetViewContext().get();
    if (!context)
        return HandledFlag;
    if (m_State == 0)
    {
        // The order matters: GetSelectedNodes reads the selection that the commit has just made,
        // and is skipped when the commit fails. This click only picks the source; the first copy
        // takes another click.
        if (!SelectionDrag::CommitPreSelection(*context) || !GetSelectedNodes())
            return HandledFlag;
        m_State = 1;
        context->RequestDraw();
        return DrawFlag;
    }
    if (!HoldsSource())
        return DrawFlag;
    AMath::Vector3 point;
    ADocument* document = context->GetDocument();
    if (!m_pSource || !document ||
        !context->GroundPoint(SelectionDrag::Pixel(event.x), SelectionDrag::Pixel(event.y), point))
        return HandledFlag;
    // The copy is a new instance with the same type id, so both share one geometry element.
    // Besides the type, only name and translation are set.
    auto copy = std::make_shared<AGeometryInstanceElement>();
    copy->SetName(L"Copy of " + m_pSource->GetName());
    copy->SetTypeElementId(m_pSource->GetTypeElementId());
    // The guide line now starts at the newest copy, so the next distance is seen from there and
    // not from the source.
    m_Anchor = point;
    copy->SetTranslation(point);
    // Each click has its own transaction around the add, so copies are undone one at a time.
    AUndoTransaction transaction(document, L"Copy " + m_pSource->GetName());
    transaction.Start();
    document->AddElement(copy, true);
    transaction.Commit();
    return HandledFlag;
}

int ACopyEditor::OnLButtonUp(AContextEvent&)
{
    return HandledFlag;
}

// Drops the source and returns to picking without leaving the editor. CleanUp clears the selection
// first, so OnStart does not take the same instance again.
int ACopyEditor::OnRButtonUp(AContextEvent&)
{
    CleanUp();
    OnStart();
    if (GetViewContext())
        GetViewContext()->RequestDraw();
    return DrawFlag;
}

int ACopyEditor::OnFinish()
{
    return CleanUp();
}

int ACopyEditor::OnAbort()
{
    return CleanUp();
}

// Empties the whole overlay layer, not just this editor's nodes, together with the selection. The
// scene manager is the one stored by OnStart, so before a start only the preview and the state are
// reset.
int ACopyEditor::CleanUp()
{
    if (m_pSceneManager)
    {
        m_pSceneManager->ClearNodes(ASceneManager::OverlayLayer);
        m_pSceneManager->ClearSelectedNodes(ASceneManager::SelectionLayer);
    }
    m_pGroup->ClearChildren();
    m_State = 0;
    return HandledFlag;
}

} // namespace ZymCore
