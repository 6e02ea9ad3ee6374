// AViewContext: the handle of one view that commands and editors are given.
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <AMath/Plane.h>
#include <AMath/Vector2.h>
#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

class ADocument;
class AEditor;
class AEditorMgr;
class AElement;
class ARenderWindow;
class ASceneManager;
class AView;

// Holds nothing but the view, which it does not own, and answers by asking it. The render window
// and scene manager exist only on a 3D view: on another view they assert "Failed to caset to View3d"
// and answer null.
class AViewContext
{
public:
    explicit AViewContext(AView* view);
    AViewContext(const AViewContext&) = default;
    AViewContext& operator=(const AViewContext&) = default;
    virtual ~AViewContext();

    AView* GetView() const { return m_pView; }
    ADocument* GetDocument() const;
    AEditorMgr* GetEditorMgr() const;
    void RequestDraw();
    ARenderWindow* GetRenderWindow() const;
    ASceneManager* GetSceneManager() const;

    // The point where the pick ray through the window pixel meets the plane; the hit itself is not
    // checked, so a ray parallel to the plane gives its start. The origin without a 3D view or window.
    AMath::Vector3 ScreenToScene(int x, int y, const AMath::Plane& plane);
    // The point where the pick ray through the window pixel meets the ground plane z = 0 in front of
    // the eye: what the cursor shows on the ground. False when the ray runs parallel to the ground or
    // meets it at or behind the eye, and without a 3D view or window.
    bool GroundPoint(int x, int y, AMath::Vector3& point);
    // The window pixel of the scene point; the origin without a 3D view or window.
    AMath::Vector2 SceneToScreen(const AMath::Vector3& point);
    // The document's element of the id; empty without a document.
    std::shared_ptr<AElement> FindElement(const AObjectId& id) const;
    // The top editor, valid only while it stays on the stack; null when the stack is empty.
    AEditor* GetEditor() const;

private:
    AView* m_pView;
};

} // namespace ZymCore
