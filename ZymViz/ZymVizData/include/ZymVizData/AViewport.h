// AViewport: the window rectangle of a view, its projection kind and zoom, and the projection matrix.
#pragma once

#include <AMath/Matrix4.h>
#include <AMath/Vector2.h>

#include <cstdint>

namespace ZymCore
{

// The orthographic view is Extents() * GetZoom() world units wide; its height follows the window's
// height-to-width ratio. A window with no width or no height counts as square, so that a minimised
// view keeps a finite projection.
class AViewport
{
public:
    enum ProjectionType : int32_t
    {
        PT_ORTHOGRAPHIC = 0,
        PT_PERSPECTIVE = 1 // every value other than PT_ORTHOGRAPHIC projects in perspective
    };

    // A 100 by 100 window at (0, 0).
    AViewport();
    AViewport(double x, double y, double width, double height);

    // Stores the rectangle only; the caller recomputes the projection when it needs to.
    void Reset(double x, double y, double width, double height);

    double GetX() const { return m_ViewX; }
    double GetY() const { return m_ViewY; }
    double GetWidth() const { return m_ViewWidth; }
    double GetHeight() const { return m_ViewHeight; }
    float GetNear() const { return m_Near; }
    float GetFar() const { return m_Far; }
    float GetZoom() const { return m_Zoom; }
    float Extents() const { return m_Extents; }
    ProjectionType GetType() const { return m_Type; }

    // SetExtents, SetZoom and Zoom leave the projection matrix as it is: the caller calls
    // UpdateProjectionMatrix afterwards.
    float SetExtents(float extents);
    // Zooms below 0.05 are refused and the old zoom stays.
    void SetZoom(float zoom);
    // Positive steps zoom in, each by 0.2 percent; the zoom never drops below 0.05.
    void Zoom(int steps);
    // Stores the kind and recomputes the projection.
    void SetType(ProjectionType type);

    // Height divided by width, in single precision (1 for a window with no width or no height).
    float Aspect() const;
    AMath::Vector2 Center() const;
    // The orthographic view's width and height in world units.
    AMath::Vector2 NearClipPlan() const;

    const AMath::Matrix4& UpdateProjectionMatrix();
    const AMath::Matrix4& ProjectionMatrix() const { return m_ProjectionMatrix; }

private:
    void Initialize();

    ProjectionType m_Type;
    double m_ViewX;
    double m_ViewY;
    double m_ViewWidth;
    double m_ViewHeight;
    float m_Zoom;
    float m_Extents;
    float m_Near;
    float m_Far;
    AMath::Matrix4 m_ProjectionMatrix;
};

} // namespace ZymCore
