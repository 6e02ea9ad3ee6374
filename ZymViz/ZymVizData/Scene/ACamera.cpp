// ACamera: the view matrix, its inverse and the camera frame read from it.
#include <ZymVizData/ACamera.h>

namespace ZymCore
{

ACamera::ACamera() : m_TargetDistance(0.0f) {}

ACamera::ACamera(const AMath::Matrix4* viewMatrix, const AMath::Matrix4*) : m_TargetDistance(0.0f)
{
    if (viewMatrix)
        ViewMatrix(*viewMatrix);
}

ACamera::ACamera(const ACamera& other) = default;

ACamera& ACamera::operator=(const ACamera& other) = default;

ACamera::~ACamera() {}

void* ACamera::Clone() const
{
    return new ACamera(*this);
}

void ACamera::ViewMatrix(const AMath::Matrix4& viewMatrix)
{
    m_ViewMatrix = viewMatrix;
    // The inverse of a transpose is the transpose of the inverse, so the library's inverse serves
    // the column-major storage as it is.
    m_WorldMatrix = viewMatrix.inverse();
}

AMath::Vector3 ACamera::Position() const
{
    return AMath::Vector3(m_WorldMatrix.m[3][0], m_WorldMatrix.m[3][1], m_WorldMatrix.m[3][2]);
}

AMath::Vector3 ACamera::Direction() const
{
    return AMath::Vector3(m_WorldMatrix.m[2][0], m_WorldMatrix.m[2][1], m_WorldMatrix.m[2][2]);
}

AMath::Vector3 ACamera::Up() const
{
    return AMath::Vector3(m_WorldMatrix.m[1][0], m_WorldMatrix.m[1][1], m_WorldMatrix.m[1][2]);
}

AMath::Vector3 ACamera::Right() const
{
    return AMath::Vector3(m_WorldMatrix.m[0][0], m_WorldMatrix.m[0][1], m_WorldMatrix.m[0][2]);
}

} // namespace ZymCore
