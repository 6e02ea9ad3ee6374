// AViewport: window rectangle, zoom steps and the projection matrix of a view.
#include <ZymVizData/AViewport.h>

#include <ZymVizData/GrphUtil.h>

namespace ZymCore
{

namespace
{

// Turns a window rectangle, zoom, extents and depth range into the projection matrix of a view.
// The matrix is stored, and only Initialize, SetType and UpdateProjectionMatrix compute it. After
// Reset, SetExtents, SetZoom or Zoom, the caller must call UpdateProjectionMatrix for the change
// to reach it.
const float kMinZoom = 0.05f;
// Slightly below pi / 4, as the perspective view has always used it.
const float kFieldOfView = 0.7853975f;

} // namespace

AViewport::AViewport() : m_ViewX(0.0), m_ViewY(0.0), m_ViewWidth(100.0), m_ViewHeight(100.0)
{
    Initialize();
}

AViewport::AViewport(double x, double y, double width, double height)
    : m_ViewX(x), m_ViewY(y), m_ViewWidth(width), m_ViewHeight(height)
{
    // Must follow the rectangle's setup, because the matrix computed inside uses its aspect.
    Initialize();
}

void AViewport::Initialize()
{
    m_Type = PT_ORTHOGRAPHIC;
    m_Near = 1.0f;
    m_Far = 100000.0f;
    // With extents of 50 this gives an orthographic width of 50 * 20 = 1000 world units.
    m_Zoom = 20.0f;
    m_Extents = 50.0f;
    UpdateProjectionMatrix();
}

void AViewport::Reset(double x, double y, double width, double height)
{
    m_ViewX = x;
    m_ViewY = y;
    m_ViewWidth = width;
    m_ViewHeight = height;
}

float AViewport::SetExtents(float extents)
{
    m_Extents = extents;
    return m_Extents;
}

void AViewport::SetZoom(float zoom)
{
    // A zoom below the minimum, or NaN, is ignored and the old value stays.
    if (zoom >= kMinZoom)
        m_Zoom = zoom;
}

void AViewport::Zoom(int steps)
{
    // Each step changes the zoom by 0.2 percent: 120 steps give a factor of 0.76 and take 20 to
    // 15.2, while -120 give 1.24 and 24.8. From about 475 steps up the limit applies and keeps the
    // factor positive.
    float factor = 1.0f - 0.002f * static_cast<float>(steps);
    if (factor < kMinZoom)
        factor = kMinZoom;
    SetZoom(m_Zoom * factor);
}

void AViewport::SetType(ProjectionType type)
{
    m_Type = type;
    UpdateProjectionMatrix();
}

float AViewport::Aspect() const
{
    const float width = static_cast<float>(m_ViewWidth);
    const float height = static_cast<float>(m_ViewHeight);
    // Written as negated tests so that NaN also falls back to 1, along with zero and negative
    // sizes.
    if (!(width > 0.0f) || !(height > 0.0f))
        return 1.0f;
    // Height over width, not the more common inverse: an 800 by 600 window gives 0.75.
    return height / width;
}

AMath::Vector2 AViewport::Center() const
{
    return AMath::Vector2(m_ViewX + 0.5 * m_ViewWidth, m_ViewY + 0.5 * m_ViewHeight);
}

AMath::Vector2 AViewport::NearClipPlan() const
{
    // The full width, not half: 1000 by 750 at the default zoom for that window.
    const float size = m_Extents * m_Zoom;
    return AMath::Vector2(size, size * Aspect());
}

const AMath::Matrix4& AViewport::UpdateProjectionMatrix()
{
    const float size = m_Extents * m_Zoom;
    const float aspect = Aspect();
    // Zoom and extents affect only the orthographic matrix; the perspective one uses the fixed
    // field of view.
    if (m_Type == PT_ORTHOGRAPHIC)
        m_ProjectionMatrix = GrphUtil::ComputeOrthoProjection(size, size * aspect, m_Near, m_Far);
    else
        m_ProjectionMatrix = GrphUtil::ComputeFOVProjection(kFieldOfView, aspect, m_Near, m_Far);
    return m_ProjectionMatrix;
}

} // namespace ZymCore
