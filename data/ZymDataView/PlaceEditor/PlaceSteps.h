// The placement editors' small geometric rules: the turn, the preview transform, the axis snap.
#pragma once

#include <AMath/Math.h>
#include <AMath/Matrix3.h>
#include <AMath/Matrix4.h>
#include <AMath/Vector3.h>

#include <cmath>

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

// The point moved so that the segment from the start runs parallel to X when it leans more to X
// than to Y, else (a tie included) parallel to Y; z is left as it is.
inline AMath::Vector3 SnapToAxis(const AMath::Vector3& start, AMath::Vector3 point)
{
    if (std::fabs(point.y - start.y) < std::fabs(point.x - start.x))
        point.y = start.y;
    else
        point.x = start.x;
    return point;
}

} // namespace ZymCore
