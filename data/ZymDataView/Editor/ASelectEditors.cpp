// The select editors: picking under the cursor with commit on click, and selection by a rubber band.
#include "Editor/SelectionDrag.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/ASelectEditor.h>
#include <ZymDataView/ASelectEditorByRect.h>
#include <ZymDataView/AViewContext.h>
#include <ZymDataView/NodePrj2d.h>
#include <ZymVizCore/ARectangleWidget.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizCore/ASelectContext.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/GrphUtil.h>

#include <algorithm>
#include <set>

namespace ZymCore
{

namespace
{

void RequestDraw(const AEditor& editor)
{
    if (editor.GetViewContext())
        editor.GetViewContext()->RequestDraw();
}

ASceneManager* SceneOf(const AEditor& editor)
{
    return editor.GetViewContext() ? editor.GetViewContext()->GetSceneManager() : nullptr;
}

// Null without a context, so a window found through this helper also proves that the editor has a
// context.
ARenderWindow* WindowOf(const AEditor& editor)
{
    return editor.GetViewContext() ? editor.GetViewContext()->GetRenderWindow() : nullptr;
}

} // namespace

ZYM_OBJECT_IDENTITY_IMPL(ASelectEditor, L"ASelectEditor")

ASelectEditor::ASelectEditor() {}

ASelectEditor::~ASelectEditor() {}

// Each move runs the hit test again at the cursor, and the click then selects from that
// preselection without a hit test of its own.
int ASelectEditor::OnMouseMove(AContextEvent& event)
{
    if (PanWithMiddleButton(event))
        return DrawFlag;
    if (GetViewContext())
        SelectionDrag::PreSelect(*GetViewContext(), event.x, event.y);
    SetLastPoint(event);
    RequestDraw(*this);
    return DrawFlag;
}

int ASelectEditor::OnLButtonDown(AContextEvent& event)
{
    SetLastPoint(event);
    ASceneManager* scene = SceneOf(*this);
    ARenderWindow* window = scene ? WindowOf(*this) : nullptr;
    if (!window)
        return HandledFlag;
    // A plain click replaces the selection; with Control held, false is passed instead.
    const bool replace = (event.flags & AContextEvent::Control) == 0;
    ASelectContext(window, scene).Select(replace);

    // The ids are read after Select, so they describe the new selection. The set folds several
    // records of one node into a single id, and records without a positive id or a scene node are
    // left out.
    std::set<AObjectId> ids;
    for (const std::shared_ptr<ASelectedNode>& record :
         scene->GetSelectedNodes(ASceneManager::SelectionLayer))
    {
        if (record && record->GetId() > 0 && record->GetSceneNode())
            ids.insert(AObjectId(record->GetSceneNode()->GetId()));
    }
    // Raised for an empty set too, so listeners also learn that nothing is selected now.
    ASelectElementEvent(GetViewContext()->GetDocument(), ids).Raise();
    RequestDraw(*this);
    return DrawFlag;
}

ZYM_OBJECT_IDENTITY_IMPL(ASelectEditorByRect, L"ASelectEditorByRect")

ASelectEditorByRect::ASelectEditorByRect()
    : m_pBand(new ARectangleWidget()), m_Dragging(false), m_pSceneManager(nullptr)
{
}

ASelectEditorByRect::~ASelectEditorByRect() {}

// Projects the bounding box of each scene node to screen points once, so that a band drag only
// compares numbers. Without a camera or viewport the list stays empty and the band finds nothing.
int ASelectEditorByRect::OnStart()
{
    m_Projections.clear();
    m_pSceneManager = SceneOf(*this);
    ARenderWindow* window = m_pSceneManager ? WindowOf(*this) : nullptr;
    const ACamera* camera = m_pSceneManager ? m_pSceneManager->GetCamera() : nullptr;
    const AViewport* viewport = window ? window->GetViewport() : nullptr;
    if (!camera || !viewport)
        return HandledFlag;
    for (const std::shared_ptr<ASceneNode>& node : m_pSceneManager->GetNodes(ASceneManager::SceneLayer))
    {
        if (!node)
            continue;
        AMath::AxisAlignedBox box = node->GetBBox();
        // A null box has no corners to project and an infinite one never fits in a band.
        if (!box.isFinite())
            continue;
        // The box is placed by the node's transform before its corners are taken, since the
        // projection expects world points.
        box.transform(node->GetTransform());
        auto projection = std::make_shared<NodePrj2d>();
        projection->m_pNode = node;
        // All eight corners are kept because, depending on the camera, any of them can be the
        // outermost one on screen.
        const std::array<AMath::Vector3, 8> corners = box.getAllCorners();
        for (int i = 0; i < 8; ++i)
            projection->m_Points[i] = GrphUtil::WorldPoint2ScreenPoint(corners[i], *camera, *viewport);
        m_Projections.push_back(projection);
    }
    return HandledFlag;
}

// Fixes the first corner of the band: m_LastPoint is not changed by band moves until the button is
// released.
int ASelectEditorByRect::OnLButtonDown(AContextEvent& event)
{
    SetLastPoint(event);
    m_Dragging = true;
    RequestDraw(*this);
    return DrawFlag;
}

int ASelectEditorByRect::OnMouseMove(AContextEvent& event)
{
    if (PanWithMiddleButton(event))
        return DrawFlag;
    if (!m_Dragging)
    {
        // Outside a drag the point simply follows the cursor and nothing needs drawing.
        SetLastPoint(event);
        return HandledFlag;
    }
    if (m_pSceneManager)
    {
        // The overlay is emptied before the band is added again, otherwise the same widget would
        // be added on each move.
        m_pSceneManager->ClearNodes(ASceneManager::OverlayLayer);
        m_pBand->Resize(AMath::Vector3(m_LastPoint.x, m_LastPoint.y, 0), AMath::Vector3(event.x, event.y, 0));
        m_pSceneManager->AddNode(m_pBand, ASceneManager::OverlayLayer);
        PreSelectInside(event.x, event.y);
    }
    RequestDraw(*this);
    return DrawFlag;
}

// Rebuilds the highlight from nothing for the current band, so nodes drop out again when the band
// shrinks. Called only with m_pSceneManager set.
void ASelectEditorByRect::PreSelectInside(double x, double y)
{
    m_pSceneManager->ClearSelectedNodes(ASceneManager::HighlightLayer);
    // The band may be drawn in any direction: a press at (300, 200) with the cursor at (100, 250)
    // gives x from 100 to 300 and y from 200 to 250.
    const double xmin = std::min(m_LastPoint.x, x), xmax = std::max(m_LastPoint.x, x);
    const double ymin = std::min(m_LastPoint.y, y), ymax = std::max(m_LastPoint.y, y);
    // The projections were taken at start: an instance undone or deleted since must not come back
    // into the selection through them.
    const ADocument* document = GetViewContext() ? GetViewContext()->GetDocument() : nullptr;
    for (const std::shared_ptr<NodePrj2d>& projection : m_Projections)
    {
        const AMath::Vector2* p = projection->m_Points;
        bool inside = true;
        // A node counts only when all eight points lie in the band, edges included; the loop ends
        // at the first point outside.
        for (int i = 0; i < 8 && inside; ++i)
            inside = xmin <= p[i].x && p[i].x <= xmax && ymin <= p[i].y && p[i].y <= ymax;
        if (!inside)
            continue;
        if (document && !document->FindElement(AObjectId(projection->m_pNode->GetId())))
            continue;
        m_pSceneManager->AddSelectedNode(std::make_shared<ASelectedNode>(projection->m_pNode),
                                         ASceneManager::HighlightLayer);
    }
}

int ASelectEditorByRect::OnLButtonUp(AContextEvent&)
{
    // Reset before the window is tested, so the drag ends even when there is nothing to select in.
    m_Dragging = false;
    ASceneManager* scene = m_pSceneManager;
    ARenderWindow* window = scene ? WindowOf(*this) : nullptr;
    if (window)
    {
        // Takes the band off the screen before the selection is made from the nodes highlighted
        // during the drag.
        scene->ClearNodes(ASceneManager::OverlayLayer);
        ASelectContext(window, scene).Select(true);
    }
    RequestDraw(*this);
    return DrawFlag;
}

} // namespace ZymCore
