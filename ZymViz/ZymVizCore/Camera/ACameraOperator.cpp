// The camera operator: standard views, fitting, zooming, walking, looking, orbiting and panning.
#include <ZymVizCore/ACameraOperator.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>

#include <AMath/Math.h>
#include <AMath/Quaternion.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZymCore
{

namespace
{

// Turns user gestures into camera moves: an operation reads the camera's current position,
// direction and up, works out new ones and hands them to SetView, which rebuilds the view matrix.
// In an orthographic view the size of the picture belongs to the viewport instead, so fitting and
// zooming there also set its zoom and must follow with UpdateProjectionMatrix. The camera's target
// distance defines the point ahead of the eye that standard views and orbits without a given
// centre pivot on; FitAll and InitializeCamera set it. SetView, PixelWidth and LocalPan use the
// pointers unchecked, so Ready has to come first.
const double Pi = AMath::Math::PI;
// Fit All leaves a fifth of the box's size free around it.
const double kFitMargin = 1.2;

// Angles are in radians. The result is applied as q * vector.
AMath::Quaternion Turn(double angle, const AMath::Vector3& axis)
{
    return AMath::Quaternion(AMath::Radian(angle), axis);
}

} // namespace

ACameraOperator::ACameraOperator() : m_pCamera(nullptr), m_pViewport(nullptr) {}

ACameraOperator::ACameraOperator(ACamera* camera, AViewport* viewport)
    : m_pCamera(camera), m_pViewport(viewport)
{
}

ACameraOperator::~ACameraOperator() = default;

// Passes on the assertion's result, so callers can both report a missing pointer and return early
// with one test.
bool ACameraOperator::Ready() const
{
    return AcAssert::Assert(m_pCamera && m_pViewport, "Camera or viewport is NULL!", __FILE__, __LINE__);
}

// Returns 0 when either side of the window is below one pixel, and callers take 0 as "do nothing".
// This keeps the divisions by the width away from zero. Written as a negated >=, the test also
// catches a size that is not a number.
int ACameraOperator::PixelWidth() const
{
    if (!(m_pViewport->GetWidth() >= 1.0 && m_pViewport->GetHeight() >= 1.0))
        return 0;
    return static_cast<int>(m_pViewport->GetWidth());
}

void ACameraOperator::SetView(const AMath::Vector3& position, const AMath::Vector3& direction,
                              const AMath::Vector3& up)
{
    m_pCamera->ViewMatrix(GrphUtil::ComputeViewMatrix(position, direction, up));
}

// Turns the camera to a fixed direction while keeping the target point and the distance to it.
// With the target at the origin and a distance of 10, view 1 looks along +Y from (0, -10, 0). An
// unknown number leaves the camera as it was.
void ACameraOperator::SetStdView(unsigned int n)
{
    if (!Ready())
        return;
    const float d = m_pCamera->TargetDistance();
    // Taken from the old direction, before the new one is chosen; it is the point that stays in
    // the middle of the view.
    AMath::Vector3 target = m_pCamera->Position() + m_pCamera->Direction() * d;
    AMath::Vector3 dir;
    AMath::Vector3 up;
    switch (n)
    {
    case 1:
        dir = AMath::Vector3::UNIT_Y;
        up = AMath::Vector3::UNIT_Z;
        break;
    case 2:
        dir = AMath::Vector3::NEGATIVE_UNIT_Y;
        up = AMath::Vector3::UNIT_Z;
        break;
    case 3:
        dir = AMath::Vector3::NEGATIVE_UNIT_Z;
        up = AMath::Vector3::UNIT_Y;
        break;
    case 4:
        dir = AMath::Vector3::UNIT_Z;
        up = AMath::Vector3::UNIT_Y;
        break;
    case 5:
        dir = AMath::Vector3::UNIT_X;
        up = AMath::Vector3::UNIT_Z;
        break;
    case 6:
        dir = AMath::Vector3::NEGATIVE_UNIT_X;
        up = AMath::Vector3::UNIT_Z;
        break;
    case 7:
        dir = AMath::Vector3(-1.0, -1.0, -1.0).normalisedCopy();
        // dir x Z is the view's right, and right x dir is the part of Z at right angles to dir.
        // Here that points along (-1, -1, 2), so Z still leans upwards on the screen.
        up = dir.crossProduct(AMath::Vector3::UNIT_Z).crossProduct(dir);
        // This view looks at the world origin, not at the current target.
        target = AMath::Vector3::ZERO;
        break;
    default:
        return;
    }
    SetView(target - dir * d, dir, up);
}

// Keeps the viewing direction and moves the eye so that the box's centre lies straight ahead. A
// perspective view fits by distance, an orthographic one by zoom.
void ACameraOperator::FitAll(const AMath::AxisAlignedBox& box)
{
    // A null or infinite box has no centre or size to fit.
    if (!Ready() || !box.isFinite())
        return;
    // The view's own axes, as the view matrix builds them from the direction and the up vector.
    const AMath::Vector3 dir = m_pCamera->Direction().normalisedCopy();
    const AMath::Vector3 right = dir.crossProduct(m_pCamera->Up()).normalisedCopy();
    const AMath::Vector3 up = right.crossProduct(dir).normalisedCopy();
    // A normalised vector has length 1 unless it was zero to begin with, so 0.5 tells the two
    // apart. Zero means that direction and up are parallel, or one is missing, and no view axes
    // can be built.
    if (right.squaredLength() < 0.5 || up.squaredLength() < 0.5)
        return;
    // How far the box's eight corners reach from its centre along each view axis.
    const AMath::Vector3 half = box.getHalfSize();
    // Adding absolute products gives the farthest corner without visiting all eight. A half size
    // of (1, 2, 3) along the axis (0.6, 0.8, 0) reaches 0.6 + 1.6 = 2.2, which the margin raises
    // to 2.64.
    const auto reach = [&half](const AMath::Vector3& axis)
    { return std::abs(half.x * axis.x) + std::abs(half.y * axis.y) + std::abs(half.z * axis.z); };
    const double halfWidth = reach(right) * kFitMargin;
    const double halfHeight = reach(up) * kFitMargin;
    const double halfDepth = reach(dir) * kFitMargin;
    // Height over width; the narrower side of the window decides.
    const double aspect = m_pViewport->Aspect();
    const double nearPlane = m_pViewport->GetNear();
    const double farPlane = m_pViewport->GetFar();

    double distance = m_pCamera->TargetDistance();
    if (m_pViewport->GetType() == AViewport::PT_PERSPECTIVE)
    {
        // The projection's own field of view: its y scale is 1 / tan(fov / 2).
        const double yScale = m_pViewport->ProjectionMatrix()[1][1];
        if (yScale > 0.0)
            distance = halfDepth + std::max(halfHeight, halfWidth * aspect) * yScale;
        // Keeps the front of the box from coming nearer than the near plane, also when yScale gave
        // no distance and the old one is still in use.
        distance = std::max(distance, halfDepth + nearPlane);
    }
    else
    {
        // Orthographic: the distance only has to keep the whole box between the clipping planes.
        if (distance < halfDepth + nearPlane || distance + halfDepth > farPlane)
            distance = halfDepth + nearPlane;
        // The world width the window must show. Dividing halfHeight by aspect turns a needed
        // height into the width that brings it: halfHeight 3 at aspect 0.5 needs a half width of
        // 6.
        const double width = 2.0 * std::max(halfWidth, halfHeight / aspect);
        if (width > 0.0)
        {
            // Extents times zoom is the visible world width, the same relation Pan and
            // FitRectangle use, so the zoom is the wanted width over the extents.
            m_pViewport->SetZoom(static_cast<float>(width / m_pViewport->Extents()));
            m_pViewport->UpdateProjectionMatrix();
        }
    }
    // Puts the target point on the box's centre, so that later orbits turn about what was just
    // fitted.
    m_pCamera->TargetDistance(static_cast<float>(distance));
    SetView(box.getCenter() - dir * distance, dir, up);
}

// Places the eye at position, looking at target, with Z as upright as the direction allows.
// Coinciding points give no direction and leave the camera unchanged.
void ACameraOperator::InitializeCamera(const AMath::Vector3& position, const AMath::Vector3& target)
{
    if (!Ready())
        return;
    const AMath::Vector3 v = target - position;
    const double distance = v.length();
    if (distance <= 0.0)
        return;
    // The negated double product equals Z * |v|^2 - v * (v.Z), the part of Z at right angles to
    // the view. For v = (0, 5, -5) it is (0, 25, 25), which points up and forward.
    AMath::Vector3 up = -(v.crossProduct(v.crossProduct(AMath::Vector3::UNIT_Z)));
    // Looking straight up or down leaves nothing of Z, so Y takes its place.
    if (up.normalise() <= 0.0)
        up = AMath::Vector3::UNIT_Y;
    m_pCamera->TargetDistance(static_cast<float>(distance));
    SetView(position, v, up);
}

// Centres the view on a rectangle given in window pixels by any two opposite corners, then zooms
// until it fills the window. In an 800 x 600 window, (100, 100) to (300, 250) pans by -200 and 125
// pixels and divides the zoom by 4.
void ACameraOperator::FitRectangle(const AMath::Vector2& a, const AMath::Vector2& b)
{
    if (!Ready() || PixelWidth() == 0)
        return;
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const double w = x1 - x0, h = y1 - y0;
    const double W = m_pViewport->GetWidth(), H = m_pViewport->GetHeight();

    // World units per pixel at the present zoom. The pan must use this value, so it is read and
    // applied before the zoom changes.
    const float scale = m_pViewport->Extents() * m_pViewport->GetZoom() / static_cast<float>(W);
    const int px = static_cast<int>(x0 + w / 2 - W / 2);
    // Window y grows downwards while LocalPan's y moves up, hence the reversed subtraction.
    const int py = static_cast<int>(H / 2 - (y0 + h / 2));
    LocalPan(px, py, scale);

    // A rectangle of no width (or no height) zooms by the other ratio alone; a point zooms not at all.
    const float fx = w > 0.0 ? static_cast<float>(W / w) : HUGE_VALF;
    const float fy = h > 0.0 ? static_cast<float>(H / h) : HUGE_VALF;
    // The smaller ratio wins, so that the whole rectangle stays visible.
    const float f = std::min(fx, fy);
    if (f < 0.0001f || !std::isfinite(f))
        return;
    m_pViewport->SetZoom(m_pViewport->GetZoom() / f);
    m_pViewport->UpdateProjectionMatrix();
}

// The fraction is cut off: a zoom of 0.5 reads as 0.
int ACameraOperator::GetZoom() const
{
    if (!Ready())
        return 0;
    return static_cast<int>(m_pViewport->GetZoom());
}

// A perspective view zooms by walking |n| units along the view direction, forward for positive n.
// An orthographic view hands n / 5 to the viewport; the integer division turns 12 into 2 and
// anything from -4 to 4 into 0.
void ACameraOperator::Zoom(int n)
{
    if (!Ready())
        return;
    if (m_pViewport->GetType() == AViewport::PT_PERSPECTIVE)
    {
        Walk(n > 0 ? 'W' : 'S', std::abs(static_cast<double>(n)));
        return;
    }
    m_pViewport->Zoom(n / 5);
    m_pViewport->UpdateProjectionMatrix();
}

// Zooms an orthographic view about a window point, so that what lies under the point stays there.
// Perspective views and windows without size use the plain zoom.
void ACameraOperator::Zoom(int n, const AMath::Vector2& point)
{
    if (n == 0 || !Ready())
        return;
    const int width = PixelWidth();
    if (m_pViewport->GetType() == AViewport::PT_PERSPECTIVE || width == 0)
    {
        Zoom(n);
        return;
    }
    const double W = m_pViewport->GetWidth();
    const double ox = point.x - W / 2;
    const double oy = point.y - m_pViewport->GetHeight() / 2;
    const double c = m_pViewport->NearClipPlan().x / W;
    // Brings the point to the middle at the old scale; the pan after the zoom takes it back at the
    // new one. With the point 200 pixels to the right and the scale going from 0.125 to 0.0625,
    // the camera moves 25 right, then 12.5 left.
    LocalPan(c * ox, -(c * oy), 1.0);
    Zoom(n);
    // Read again because the zoom has changed the clip plane's size; reusing c would undo the
    // first pan exactly.
    const double c2 = m_pViewport->NearClipPlan().x / W;
    LocalPan(-(c2 * ox), c2 * oy, 1.0);
}

// Moves the eye by step world units and keeps direction and up. The target distance is untouched,
// so the target point travels along. Returns false for a key it does not handle.
bool ACameraOperator::Walk(unsigned int key, double step)
{
    if (!Ready())
        return false;
    AMath::Vector3 pos = m_pCamera->Position();
    const AMath::Vector3 dir = m_pCamera->Direction();
    switch (key)
    {
    case 'A':
    case KEY_LEFT:
        pos += -step * m_pCamera->Right();
        break;
    case 'D':
    case KEY_RIGHT:
        pos += step * m_pCamera->Right();
        break;
    case 'W':
    case KEY_UP:
        pos += step * dir;
        break;
    case 'S':
    case KEY_DOWN:
        pos += -step * dir;
        break;
    default:
        return false;
    }
    SetView(pos, dir, m_pCamera->Up());
    return true;
}

// Turns the camera on the spot. A drag across the full window width is half a turn, so 400 of 800
// pixels give 90 degrees.
void ACameraOperator::Look(int dx, int dy)
{
    if (!Ready())
        return;
    const int width = PixelWidth();
    if (width == 0)
        return;
    const float k = static_cast<float>(Pi) / static_cast<float>(width);
    AMath::Vector3 dir = m_pCamera->Direction();
    AMath::Vector3 up = m_pCamera->Up().normalisedCopy();
    if (dx != 0)
        dir = Turn(dx * k, up) * dir;
    if (dy != 0)
    {
        // Built after the horizontal turn, from the already turned direction, so both turns add
        // up.
        const AMath::Vector3 a = dir.crossProduct(up).normalisedCopy();
        const AMath::Quaternion q = Turn(-dy * k, a);
        dir = (q * dir).normalisedCopy();
        // Up has to tilt with the direction, or the two would no longer be at right angles.
        up = (q * up).normalisedCopy();
    }
    SetView(m_pCamera->Position(), dir, up);
}

// Orbits about the target point. The larger movement picks the axis, and equal amounts, zero
// included, do nothing. The full window width stands for 270 degrees.
void ACameraOperator::Rotation(int dx, int dy)
{
    if (!Ready())
        return;
    const int width = PixelWidth();
    if (width == 0)
        return;
    const float k = 1.5f * static_cast<float>(Pi) / static_cast<float>(width);
    const float d = m_pCamera->TargetDistance();
    AMath::Vector3 dir = m_pCamera->Direction();
    AMath::Vector3 right = m_pCamera->Right();
    AMath::Vector3 up = m_pCamera->Up().normalisedCopy();
    const AMath::Vector3 target = m_pCamera->Position() + dir * d;
    if (std::abs(dy) < std::abs(dx))
    {
        double angle = dx * k;
        if (AMath::Vector3::UNIT_Z.dotProduct(dir) < 0.0)
            angle = -angle;
        // Turning about the world's Z rather than the view's up keeps the horizon level; up is
        // then rebuilt from the turned right and direction.
        const AMath::Quaternion q = Turn(angle, AMath::Vector3::UNIT_Z);
        dir = q * dir;
        right = q * right;
        up = right.crossProduct(dir);
    }
    else if (std::abs(dx) < std::abs(dy))
    {
        const AMath::Quaternion q = Turn(-dy * k, right);
        dir = q * dir;
        up = q * up;
    }
    else
        return;
    // Restores unit length after the turn, so that dir * d is again exactly the distance d and
    // repeated drags do not drift.
    dir.normalise();
    SetView(target - dir * d, dir, up);
}

// Orbits about a given point, which need not lie in the middle of the view. The vector from eye to
// centre turns together with the camera's axes, so the centre keeps its place on the screen and
// its distance r.
void ACameraOperator::Rotation(int dx, int dy, const AMath::Vector3& centre)
{
    if (!Ready())
        return;
    const int width = PixelWidth();
    if (width == 0)
        return;
    const float k = 1.5f * static_cast<float>(Pi) / static_cast<float>(width);
    const AMath::Vector3 pos = m_pCamera->Position();
    AMath::Vector3 dir = m_pCamera->Direction();
    AMath::Vector3 right = m_pCamera->Right();
    AMath::Vector3 up = m_pCamera->Up().normalisedCopy();
    AMath::Vector3 v = centre - pos;
    const double r = v.length();
    v.normalise();
    if (std::abs(dy) < std::abs(dx))
    {
        const AMath::Quaternion q = Turn(-dx * k, AMath::Vector3::UNIT_Z);
        v = q * v;
        right = q * right;
        dir = q * dir;
        up = right.crossProduct(dir);
    }
    else if (std::abs(dx) < std::abs(dy))
    {
        const AMath::Quaternion q = Turn(-dy * k, right);
        v = q * v;
        up = q * up;
        dir = q * dir;
        // A tilt that would turn the camera upside down is dropped whole: SetView has not been
        // called yet, so the old view stays.
        if (AMath::Vector3::UNIT_Z.dotProduct(up) < 0.0)
            return;
    }
    else
        return;
    v.normalise();
    dir.normalise();
    SetView(centre - v * r, dir, up);
}

// Orbits about the target with no level horizon: both movements act in one call, about the view's
// own axes. Returns false, with the view unchanged, when both movements are under two pixels.
bool ACameraOperator::FreeRotation(int dx, int dy)
{
    if (std::abs(dx) < 2 && std::abs(dy) < 2)
        return false;
    if (!Ready())
        return false;
    const int width = PixelWidth();
    if (width == 0)
        return false;
    const float k = 1.5f * static_cast<float>(Pi) / static_cast<float>(width);
    const float d = m_pCamera->TargetDistance();
    AMath::Vector3 dir = m_pCamera->Direction();
    AMath::Vector3 right = m_pCamera->Right();
    AMath::Vector3 up = m_pCamera->Up().normalisedCopy();
    const AMath::Vector3 target = m_pCamera->Position() + dir * d;
    const AMath::Quaternion q1 = Turn(-dx * k, up);
    dir = q1 * dir;
    right = q1 * right;
    // Uses right as the first turn left it, which keeps the axes at right angles to each other.
    const AMath::Quaternion q2 = Turn(-dy * k, right);
    dir = q2 * dir;
    up = q2 * up;
    dir.normalise();
    SetView(target - dir * d, dir, up);
    return true;
}

// As the free rotation about the target, but the vector to the given centre is carried through
// both turns to keep that point in place on the screen.
bool ACameraOperator::FreeRotation(int dx, int dy, const AMath::Vector3& centre)
{
    if (std::abs(dx) < 2 && std::abs(dy) < 2)
        return false;
    if (!Ready())
        return false;
    const int width = PixelWidth();
    if (width == 0)
        return false;
    const float k = 1.5f * static_cast<float>(Pi) / static_cast<float>(width);
    AMath::Vector3 dir = m_pCamera->Direction();
    AMath::Vector3 right = m_pCamera->Right();
    AMath::Vector3 up = m_pCamera->Up().normalisedCopy();
    AMath::Vector3 v = centre - m_pCamera->Position();
    const double r = v.length();
    v.normalise();
    const AMath::Quaternion q1 = Turn(-dx * k, up);
    dir = q1 * dir;
    v = q1 * v;
    right = q1 * right;
    const AMath::Quaternion q2 = Turn(-dy * k, right);
    dir = q2 * dir;
    v = q2 * v;
    up = q2 * up;
    v.normalise();
    dir.normalise();
    SetView(centre - v * r, dir, up);
    return true;
}

// Shifts the eye in the plane of the screen, x to the right and y up. Scale turns the amounts into
// world units; callers that already have world units pass 1.
void ACameraOperator::LocalPan(double x, double y, double scale)
{
    const AMath::Vector3 dir = m_pCamera->Direction().normalisedCopy();
    const AMath::Vector3 right = m_pCamera->Right().normalisedCopy();
    // Points down the screen: for dir = Y and right = X it is -Z. That is why y is subtracted
    // below.
    const AMath::Vector3 u = dir.crossProduct(right).normalisedCopy();
    const AMath::Vector3 pos = m_pCamera->Position() + (right * x - u * y) * scale;
    SetView(pos, m_pCamera->Direction(), m_pCamera->Up());
}

void ACameraOperator::Pan(int dx, int dy)
{
    if (!Ready())
        return;
    const int width = PixelWidth();
    if (width == 0)
        return;
    // World units per pixel: extents 100, zoom 0.5 and a width of 500 give 0.1, so dragging 20
    // pixels moves the camera 2 units.
    const float scale =
        m_pViewport->Extents() * m_pViewport->GetZoom() / static_cast<float>(m_pViewport->GetWidth());
    LocalPan(dx, dy, scale);
}

} // namespace ZymCore
