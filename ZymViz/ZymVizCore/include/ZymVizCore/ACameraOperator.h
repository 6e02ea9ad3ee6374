// ACameraOperator: turns mouse and keyboard gestures into changes of a camera and its viewport.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/Vector2.h>
#include <AMath/Vector3.h>

namespace ZymCore
{

class ACamera;
class AViewport;

// Borrows both the camera and the viewport; every operation ends by building a new view matrix or by
// changing the viewport's zoom and recomputing its projection. Screen points and deltas are window
// pixels with y downwards. An operation that scales by the window's width changes nothing while the
// window is less than one pixel wide or high (a minimised view).
class ACameraOperator
{
public:
    // Windows virtual-key codes of the arrow keys, as the view hands them on.
    enum Key : unsigned int
    {
        KEY_LEFT = 37,
        KEY_UP = 38,
        KEY_RIGHT = 39,
        KEY_DOWN = 40
    };

    ACameraOperator();
    ACameraOperator(ACamera* camera, AViewport* viewport);
    virtual ~ACameraOperator();

    void SetCamera(ACamera* camera) { m_pCamera = camera; }
    void SetViewport(AViewport* viewport) { m_pViewport = viewport; }
    ACamera* GetCamera() const { return m_pCamera; }
    AViewport* GetViewport() const { return m_pViewport; }

    // Views 1 to 6 look along +y, -y, -z, +z, +x, -x about the old target; view 7 looks along
    // (-1, -1, -1) at the origin. Other numbers change nothing.
    void SetStdView(unsigned int n);
    // Keeps the view direction and looks at the box centre so that the box as the view sees it (its
    // eight corners on the view plane), 1.2 times as large, fills the window's narrower side: the
    // orthographic view zooms, the perspective view moves the camera. The target distance becomes
    // the camera's distance from the centre, far enough that no corner is nearer than the near
    // plane. A null or infinite box changes nothing.
    void FitAll(const AMath::AxisAlignedBox& box);
    // With the target straight above or below the position, +y is the up vector; a target at the
    // position itself changes nothing.
    void InitializeCamera(const AMath::Vector3& position, const AMath::Vector3& target);
    // Centres and zooms the view on the window rectangle spanned by the two points.
    void FitRectangle(const AMath::Vector2& a, const AMath::Vector2& b);
    int GetZoom() const;
    // Wheel steps: five of them make one viewport zoom step; perspective views walk instead.
    void Zoom(int n);
    // As Zoom(n), keeping the world point under the window point where it is.
    void Zoom(int n, const AMath::Vector2& point);
    // Keys W A S D and the arrow keys move by the step; other keys answer false and change nothing.
    bool Walk(unsigned int key, double step);
    void Look(int dx, int dy);
    // Orbits about the target point, along the larger of the two deltas only.
    void Rotation(int dx, int dy);
    // Orbits about the centre, refusing vertical turns that would turn the camera over the pole.
    void Rotation(int dx, int dy, const AMath::Vector3& centre);
    // False, and no change, for moves of less than two pixels in both directions.
    bool FreeRotation(int dx, int dy);
    bool FreeRotation(int dx, int dy, const AMath::Vector3& centre);
    void Pan(int dx, int dy);

private:
    bool Ready() const;
    // The window width in whole pixels, or 0 for a window less than a pixel wide or high.
    int PixelWidth() const;
    void SetView(const AMath::Vector3& position, const AMath::Vector3& direction, const AMath::Vector3& up);
    void LocalPan(double x, double y, double scale);

    ACamera* m_pCamera;
    AViewport* m_pViewport;
};

} // namespace ZymCore
