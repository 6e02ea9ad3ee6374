// The camera editors: pan, free rotation, orbit about a visible centre, drag zoom, zoom window and walk.
#include <ZymCoreData/AObjectImpl.h>
#include <ZymDataView/ACameraEditorConstraiedObit.h>
#include <ZymDataView/ACameraEditorPan.h>
#include <ZymDataView/ACameraEditorRotate.h>
#include <ZymDataView/ACameraEditorWalk.h>
#include <ZymDataView/ACameraEditorZoom.h>
#include <ZymDataView/ACameraEditorZoomRect.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARectangleWidget.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizCore/ASoftOcclusionQueryTest.h>
#include <ZymVizData/ASceneManager.h>

#include <algorithm>
#include <cmath>

namespace ZymCore
{

namespace
{

// Tests the button state carried by the event, so a move handler can tell a drag from a plain move
// without keeping a flag of its own.
bool LeftHeld(const AContextEvent& event)
{
    return (event.flags & AContextEvent::LeftButton) != 0;
}

// Does nothing for an editor without a view context, so the handlers can call it unconditionally.
void RequestDraw(const AEditor& editor)
{
    if (editor.GetViewContext())
        editor.GetViewContext()->RequestDraw();
}

} // namespace

ZYM_OBJECT_IDENTITY_IMPL(ACameraEditorPan, L"ACameraEditorPan")
ZYM_OBJECT_IDENTITY_IMPL(ACameraEditorRotate, L"ACameraEditorRotate")
ZYM_OBJECT_IDENTITY_IMPL(ACameraEditorConstraiedObit, L"ACameraEditorConstraiedObit")
ZYM_OBJECT_IDENTITY_IMPL(ACameraEditorZoom, L"ACameraEditorZoom")
ZYM_OBJECT_IDENTITY_IMPL(ACameraEditorZoomRect, L"ACameraEditorZoomRect")
ZYM_OBJECT_IDENTITY_IMPL(ACameraEditorWalk, L"ACameraEditorWalk")

ACameraEditorPan::ACameraEditorPan() {}
ACameraEditorPan::~ACameraEditorPan() {}

int ACameraEditorPan::OnMouseMove(AContextEvent& event)
{
    // The base class sees the move first. If its answer contains DrawFlag, this editor leaves the
    // move alone, so one move is not applied to the camera twice. The other camera editors begin
    // the same way.
    if (AViewEditor::OnMouseMove(event) & DrawFlag)
        return DrawFlag;
    if (LeftHeld(event))
    {
        // The step is measured from the previous move, since m_LastPoint is updated below; without
        // that update each move would add the whole drag again. Only x is negated: from (100, 100)
        // to (110, 95) gives Pan(-10, -5).
        GetCameraOp()->Pan(int(-(event.x - m_LastPoint.x)), int(event.y - m_LastPoint.y));
        RequestDraw(*this);
        SetLastPoint(event);
        return DrawFlag;
    }
    // Following the cursor while no button is held keeps the first step of the next drag small.
    SetLastPoint(event);
    return HandledFlag;
}

int ACameraEditorPan::OnLButtonUp(AContextEvent&)
{
    RequestDraw(*this);
    return DrawFlag;
}

ACameraEditorRotate::ACameraEditorRotate() {}
ACameraEditorRotate::~ACameraEditorRotate() {}

// Works like the pan editor with FreeRotation in place of Pan, and passes the zero vector as the
// last argument. A plain move answers 0 here, not HandledFlag.
int ACameraEditorRotate::OnMouseMove(AContextEvent& event)
{
    if (AViewEditor::OnMouseMove(event) & DrawFlag)
        return DrawFlag;
    if (LeftHeld(event))
    {
        GetCameraOp()->FreeRotation(int(event.x - m_LastPoint.x), int(event.y - m_LastPoint.y),
                                    AMath::Vector3::ZERO);
        RequestDraw(*this);
        SetLastPoint(event);
        return DrawFlag;
    }
    SetLastPoint(event);
    return 0;
}

int ACameraEditorRotate::OnLButtonUp(AContextEvent&)
{
    RequestDraw(*this);
    return DrawFlag;
}

// The centre is the origin until a button press finds a better one.
ACameraEditorConstraiedObit::ACameraEditorConstraiedObit() : m_OrbitCenter(AMath::Vector3::ZERO) {}
ACameraEditorConstraiedObit::~ACameraEditorConstraiedObit() {}

// Chooses the orbit centre once for each press, so that it stays fixed while OnMouseMove turns the
// camera about it. Scanning during the drag could make the centre jump.
int ACameraEditorConstraiedObit::OnLButtonDown(AContextEvent& event)
{
    AViewEditor::OnLButtonDown(event);
    ACamera* camera = GetCameraOp()->GetCamera();
    AViewport* viewport = GetCameraOp()->GetViewport();
    ASceneManager* scene = GetViewContext() ? GetViewContext()->GetSceneManager() : nullptr;
    // Without a camera and a viewport there is no frustum to look into: the centre stays.
    if (!scene || !camera || !viewport)
        return HandledFlag;
    // A local copy, so refining it leaves the scene's own box alone.
    AMath::AxisAlignedBox box = scene->GetBBox();
    ASoftOcclusionQueryTest test(camera, viewport);
    // The box is refined only when the test succeeds; otherwise the centre is taken from the box
    // of the whole scene.
    if (test.Test(box))
        test.Refine(box);
    m_OrbitCenter = test.GetBestCenter(box);
    return HandledFlag;
}

int ACameraEditorConstraiedObit::OnMouseMove(AContextEvent& event)
{
    if (AViewEditor::OnMouseMove(event) & DrawFlag)
        return DrawFlag;
    if (LeftHeld(event))
    {
        // Takes steps between moves as the other editors do, but about the centre stored by
        // OnLButtonDown.
        GetCameraOp()->Rotation(int(event.x - m_LastPoint.x), int(event.y - m_LastPoint.y), m_OrbitCenter);
        RequestDraw(*this);
        SetLastPoint(event);
        return DrawFlag;
    }
    SetLastPoint(event);
    return HandledFlag;
}

int ACameraEditorConstraiedObit::OnLButtonUp(AContextEvent&)
{
    RequestDraw(*this);
    return DrawFlag;
}

ACameraEditorZoom::ACameraEditorZoom() {}
ACameraEditorZoom::~ACameraEditorZoom() {}

int ACameraEditorZoom::OnMouseMove(AContextEvent& event)
{
    if (AViewEditor::OnMouseMove(event) & DrawFlag)
        return DrawFlag;
    if (LeftHeld(event))
    {
        // Only vertical movement counts, at ten units a pixel: 3 pixels down the event's y axis
        // give Zoom(30). Multiplying before the cast keeps part of a fractional move, so 0.25
        // gives 2 and not 0.
        GetCameraOp()->Zoom(int((event.y - m_LastPoint.y) * 10.0));
        RequestDraw(*this);
        SetLastPoint(event);
        return DrawFlag;
    }
    SetLastPoint(event);
    return HandledFlag;
}

int ACameraEditorZoom::OnLButtonUp(AContextEvent&)
{
    RequestDraw(*this);
    return DrawFlag;
}

// One band widget is made here and reused for every drag; the scene is given the same node each
// time.
ACameraEditorZoomRect::ACameraEditorZoomRect() : m_Dragging(false), m_pBand(new ARectangleWidget()) {}
ACameraEditorZoomRect::~ACameraEditorZoomRect() {}

// Starts a drag. From here to the release m_LastPoint is the fixed corner of the rectangle, which
// is why OnMouseMove, unlike in the other editors, does not update it.
int ACameraEditorZoomRect::OnLButtonDown(AContextEvent& event)
{
    m_Dragging = true;
    return AViewEditor::OnLButtonDown(event);
}

int ACameraEditorZoomRect::OnMouseMove(AContextEvent& event)
{
    // A move that the base class answers with a draw ends the drag, and the band no longer follows
    // the cursor.
    if (AViewEditor::OnMouseMove(event) & DrawFlag)
        m_Dragging = false;
    if (!m_Dragging)
        return HandledFlag;
    ASceneManager* scene = GetViewContext() ? GetViewContext()->GetSceneManager() : nullptr;
    if (scene)
    {
        // Emptying the overlay first keeps the band from being added a second time on each move.
        // This removes every other overlay node as well.
        scene->ClearNodes(ASceneManager::OverlayLayer);
        m_pBand->Resize(AMath::Vector3(m_LastPoint.x, m_LastPoint.y, 0), AMath::Vector3(event.x, event.y, 0));
        scene->AddNode(m_pBand, ASceneManager::OverlayLayer);
    }
    RequestDraw(*this);
    return DrawFlag;
}

int ACameraEditorZoomRect::OnLButtonUp(AContextEvent& event)
{
    if (m_Dragging)
    {
        const double dx = event.x - m_LastPoint.x, dy = event.y - m_LastPoint.y;
        // A drag of 5 pixels or less counts as a click and does not zoom: an offset of (3, 4) is
        // exactly 5 and is ignored, while (6, 0) zooms.
        if (std::sqrt(dx * dx + dy * dy) > 5.0)
            GetCameraOp()->FitRectangle(AMath::Vector2(event.x, event.y), m_LastPoint);
        ASceneManager* scene = GetViewContext() ? GetViewContext()->GetSceneManager() : nullptr;
        // The band goes away even when the drag was too short to zoom.
        if (scene)
            scene->ClearNodes(ASceneManager::OverlayLayer);
    }
    // Must come after the zoom, which still needs the old corner in m_LastPoint.
    SetLastPoint(event);
    m_Dragging = false;
    RequestDraw(*this);
    return DrawFlag;
}

// Ends the drag without zooming. It removes only the band and leaves other overlay nodes in place,
// and it asks for a draw only if the band was really in the layer.
int ACameraEditorZoomRect::OnAbort()
{
    m_Dragging = false;
    ASceneManager* scene = GetViewContext() ? GetViewContext()->GetSceneManager() : nullptr;
    if (!scene)
        return HandledFlag;
    const ASceneManager::NodeList& overlay = scene->GetNodes(ASceneManager::OverlayLayer);
    if (std::find(overlay.begin(), overlay.end(), m_pBand) == overlay.end())
        return HandledFlag;
    scene->RemoveNode(m_pBand, ASceneManager::OverlayLayer);
    RequestDraw(*this);
    return DrawFlag | HandledFlag;
}

ACameraEditorWalk::ACameraEditorWalk() {}
ACameraEditorWalk::~ACameraEditorWalk() {}

int ACameraEditorWalk::OnMouseMove(AContextEvent& event)
{
    if (AViewEditor::OnMouseMove(event) & DrawFlag)
        return DrawFlag;
    if (LeftHeld(event))
    {
        const double dx = event.x - m_LastPoint.x, dy = event.y - m_LastPoint.y;
        // Each step turns about one axis only, the one with the larger movement: (3, -8) gives
        // Look(0, -8) and (8, 3) gives Look(8, 0). Equal amounts count as vertical.
        if (std::fabs(dy) >= std::fabs(dx))
            GetCameraOp()->Look(0, int(dy));
        else
            GetCameraOp()->Look(int(dx), 0);
        SetLastPoint(event);
        RequestDraw(*this);
        return DrawFlag;
    }
    SetLastPoint(event);
    return HandledFlag;
}

int ACameraEditorWalk::OnLButtonUp(AContextEvent& event)
{
    SetLastPoint(event);
    RequestDraw(*this);
    return DrawFlag;
}

// The key code goes to the camera operator unfiltered, with 10.0 as its second argument. A false
// answer means that no draw is requested.
int ACameraEditorWalk::OnKeyDown(AContextEvent& event)
{
    if (!GetCameraOp()->Walk(event.keyCode, 10.0))
        return HandledFlag;
    RequestDraw(*this);
    return DrawFlag;
}

} // namespace ZymCore
