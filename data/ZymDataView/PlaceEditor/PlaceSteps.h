// The turn and preview transform shared by the plain and the assembly placement editors.
#pragma once

#include <AMath/Math.h>
#include <AMath/Matrix3.h>
#include <AMath/Matrix4.h>
#include <AMath/Vector3.h>

namespace ZymCore
{

// The turn after one press of the space bar: 45 degrees more, 360 being 0 again.
inline double NextTurn(double angle)
{
    const double next = angle + 45;
    return next < 360 ? next : 0;
}

// The translation to the point times the rotation about +Z by the angle in degrees.
inline AMath::Matrix4 PreviewTransform(const AMath::Vector3& point, double angle)
{
    AMath::Matrix4 transform = AMath::Matrix4::IDENTITY;
    transform.setTrans(point);
    if (angle > 0)
    {
        AMath::Matrix3 rotation;
        rotation.FromAxisAngle(AMath::Vector3::UNIT_Z, AMath::Radian(angle * AMath::Math::fDeg2Rad));
        transform = transform * AMath::Matrix4(rotation);
    }
    return transform;
}

} // namespace ZymCore
