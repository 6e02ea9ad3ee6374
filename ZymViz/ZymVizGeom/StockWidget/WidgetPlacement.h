// WidgetPlacement: the rotation and transform of a widget set from a position and angles in degrees.
#pragma once

#include <AMath/Math.h>
#include <AMath/Matrix3.h>
#include <AMath/Matrix4.h>
#include <AMath/Vector3.h>

namespace ZymCore
{
namespace WidgetPlacement
{

// Rx(x) * Ry(y) * Rz(z) of the angles, given in degrees.
inline AMath::Matrix3 Rotation(const AMath::Vector3& angles)
{
    AMath::Matrix3 rotation;
    rotation.FromEulerAnglesXYZ(AMath::Radian(AMath::Math::DegreesToAngleUnits(angles.x)),
                                AMath::Radian(AMath::Math::DegreesToAngleUnits(angles.y)),
                                AMath::Radian(AMath::Math::DegreesToAngleUnits(angles.z)));
    return rotation;
}

// The rotation first, then the translation.
inline AMath::Matrix4 Transform(const AMath::Vector3& position, const AMath::Matrix3& rotation)
{
    return AMath::Matrix4::getTrans(position) * AMath::Matrix4(rotation);
}

} // namespace WidgetPlacement
} // namespace ZymCore
