// ACamera: the eye of a view, kept as a view matrix and its inverse, the camera's frame in the world.
#pragma once

#include <AMath/Matrix4.h>
#include <AMath/Vector3.h>

namespace ZymCore
{

// Both matrices are stored in the order that OpenGL loads them (column-major: e12, e13, e14 hold the
// translation), which is the transpose of the math library's own row-major reading.
class ACamera
{
public:
    // The matrices are the identity until the render core sets the view matrix.
    ACamera();
    // The view matrix and its inverse; a null view matrix gives the identity. The second matrix is
    // not used.
    ACamera(const AMath::Matrix4* viewMatrix, const AMath::Matrix4* unused);
    ACamera(const ACamera& other);
    ACamera& operator=(const ACamera& other);
    virtual ~ACamera();

    // A new copy of this camera, owned by the caller (an ACamera behind the untyped pointer).
    virtual void* Clone() const;

    // Stores the matrix and its inverse as the camera's frame; a singular matrix gives a zero frame.
    void ViewMatrix(const AMath::Matrix4& viewMatrix);
    const AMath::Matrix4& ViewMatrix() const { return m_ViewMatrix; }

    // The camera's frame in world space, as stored (not renormalised). Direction points towards what
    // the camera sees.
    AMath::Vector3 Position() const;
    AMath::Vector3 Direction() const;
    AMath::Vector3 Up() const;
    AMath::Vector3 Right() const;

    // The distance from the eye to the point that orbiting turns about.
    float TargetDistance() const { return m_TargetDistance; }
    void TargetDistance(float distance) { m_TargetDistance = distance; }

private:
    AMath::Matrix4 m_WorldMatrix;
    AMath::Matrix4 m_ViewMatrix;
    float m_TargetDistance;
};

} // namespace ZymCore
