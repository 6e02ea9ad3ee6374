// The view context: the handle through which commands and editors reach their view.
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataView/AEditor.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AView3d.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/GrphUtil.h>

#include <AMath/Ray.h>

namespace ZymCore
{

// Lets commands and editors reach a view's document, editors, window and scene, and converts
// between pixels and world points. It holds a bare pointer to the view and asks it afresh on each
// call, so a changed document is seen at once, but the view must outlive any use. Window and scene
// exist only for a 3D view; for another view, or none, those getters assert and return null. Both
// conversions from pixel to world build their ray in PickRay, while the way back projects
// directly.
AViewContext::AViewContext(AView* view) : m_pView(view) {}

AViewContext::~AViewContext() {}

ADocument* AViewContext::GetDocument() const
{
    return m_pView ? m_pView->GetDocument() : nullptr;
}

AEditorMgr* AViewContext::GetEditorMgr() const
{
    return m_pView ? m_pView->GetEditorMgr() : nullptr;
}

void AViewContext::RequestDraw()
{
    if (m_pView)
        m_pView->RequestDraw();
}

ARenderWindow* AViewContext::GetRenderWindow() const
{
    // The cast of a null view gives null too, so one assertion covers no view and a view of
    // another kind.
    AView3d* view = dynamic_cast<AView3d*>(m_pView);
    if (!AcAssert::Assert(view != nullptr, "Failed to caset to View3d", __FILE__, __LINE__))
        return nullptr;
    // Null without an assertion when the 3D view has not made its window yet. The view keeps
    // ownership.
    return view->GetRenderWindow().get();
}

ASceneManager* AViewContext::GetSceneManager() const
{
    AView3d* view = dynamic_cast<AView3d*>(m_pView);
    if (!AcAssert::Assert(view != nullptr, "Failed to caset to View3d", __FILE__, __LINE__))
        return nullptr;
    return view->GetSceneManager();
}

namespace
{

// The pick ray through the pixel and the camera it starts from; false without a 3D view or window.
bool PickRay(AViewContext& context, int x, int y, AMath::Ray& ray, const ACamera*& camera)
{
    // The scene is asked for first and the window only if there is one, so a view that is not 3D
    // raises one assertion instead of two.
    ASceneManager* scene = context.GetSceneManager();
    ARenderWindow* window = scene ? context.GetRenderWindow() : nullptr;
    camera = scene ? scene->GetCamera() : nullptr;
    if (!camera || !window || !window->GetViewport())
        return false;
    // The ray is written only on success, so callers must check the result before using it.
    ray = GrphUtil::ComputeScreenRay(x, y, *camera, *window->GetViewport());
    return true;
}

} // namespace

// Returns the origin when no ray can be built. As only a point comes back, a caller that has to
// tell a hit from a miss on the ground should use GroundPoint.
AMath::Vector3 AViewContext::ScreenToScene(int x, int y, const AMath::Plane& plane)
{
    AMath::Ray ray;
    const ACamera* camera = nullptr;
    if (!PickRay(*this, x, y, ray, camera))
        return AMath::Vector3::ZERO;
    return ray.getPoint(ray.intersects(plane).second);
}

// The point is written only on success. A caller such as AStartEndEditor::OnMouseMove can
// therefore leave its line as it was when the cursor is off the ground.
bool AViewContext::GroundPoint(int x, int y, AMath::Vector3& point)
{
    AMath::Ray ray;
    const ACamera* camera = nullptr;
    if (!PickRay(*this, x, y, ray, camera))
        return false;
    // Normal +Z through the origin: the ground is the plane z = 0.
    const std::pair<bool, double> hit =
        ray.intersects(AMath::Plane(AMath::Vector3::UNIT_Z, AMath::Vector3::ZERO));
    if (!hit.first)
        return false;
    const AMath::Vector3 onGround = ray.getPoint(hit.second);
    // The pick ray starts behind the eye: a ground point there is not what the cursor shows.
    if ((onGround - camera->Position()).dotProduct(camera->Direction()) <= 0.0)
        return false;
    // With the camera at (0, 0, 10) looking along (0, 0, -1), ground point (3, 0, 0) gives (3, 0,
    // -10) · (0, 0, -1) = 10 and is accepted. Looking along (0, 0, 1) gives -10 and is refused, as
    // is exactly 0, a point level with the eye.
    point = onGround;
    return true;
}

// Returns (0, 0) when scene, window, camera or viewport is missing, which a caller cannot tell
// from a point that projects there.
AMath::Vector2 AViewContext::SceneToScreen(const AMath::Vector3& point)
{
    ASceneManager* scene = GetSceneManager();
    ARenderWindow* window = scene ? GetRenderWindow() : nullptr;
    if (!scene || !window || !scene->GetCamera() || !window->GetViewport())
        return AMath::Vector2::ZERO;
    return GrphUtil::WorldPoint2ScreenPoint(point, *scene->GetCamera(), *window->GetViewport());
}

// Having no document gives a null element, so callers need only the one null test.
std::shared_ptr<AElement> AViewContext::FindElement(const AObjectId& id) const
{
    ADocument* document = GetDocument();
    return document ? document->FindElement(id) : std::shared_ptr<AElement>();
}

// The pointer is borrowed from the editor manager: fetch it again after a push or abort instead of
// storing it.
AEditor* AViewContext::GetEditor() const
{
    AEditorMgr* manager = GetEditorMgr();
    return manager ? manager->TopEditor().get() : nullptr;
}

} // namespace ZymCore
