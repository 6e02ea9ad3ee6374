// Quaternion rotations: angle-axis conversions, products and the rotation of vectors.
#include <AMath/Math.h>
#include <AMath/Quaternion.h>

#include <cmath>

namespace AMath
{

const Quaternion Quaternion::ZERO(0.0, 0.0, 0.0, 0.0);
const Quaternion Quaternion::IDENTITY(1.0, 0.0, 0.0, 0.0);

void Quaternion::FromAngleAxis(const Radian& angle, const Vector3& axis)
{
    const Vector3 unit = axis.normalisedCopy();
    if (unit == Vector3::ZERO)
    {
        *this = IDENTITY;
        return;
    }
    const double half = 0.5 * angle.valueRadians();
    const double s = std::sin(half);
    w = std::cos(half);
    x = s * unit.x;
    y = s * unit.y;
    z = s * unit.z;
}

void Quaternion::ToAngleAxis(Radian& angle, Vector3& axis) const
{
    const double sqrLen = x * x + y * y + z * z;
    if (sqrLen > 0.0)
    {
        // Dividing w by the full length keeps the angle right for a quaternion that is not of unit length.
        const double len = std::sqrt(sqrLen + w * w);
        angle = Math::ACos(w / len) * 2.0;
        const double inv = 1.0 / std::sqrt(sqrLen);
        axis = Vector3(x * inv, y * inv, z * inv);
    }
    else
    {
        angle = Radian(0.0);
        axis = Vector3::UNIT_X;
    }
}

Quaternion Quaternion::operator*(const Quaternion& q) const
{
    return Quaternion(w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                      w * q.y + y * q.w + z * q.x - x * q.z, w * q.z + z * q.w + x * q.y - y * q.x);
}

Vector3 Quaternion::operator*(const Vector3& v) const
{
    // v' = v + 2w (u x v) + 2 u x (u x v) with u the vector part: q v q* for a unit q.
    const Vector3 u(x, y, z);
    const Vector3 uv = u.crossProduct(v);
    const Vector3 uuv = u.crossProduct(uv);
    return v + uv * (2.0 * w) + uuv * 2.0;
}

double Quaternion::length() const
{
    return std::sqrt(w * w + x * x + y * y + z * z);
}

double Quaternion::normalise()
{
    const double len = length();
    if (len > 0.0)
    {
        w /= len;
        x /= len;
        y /= len;
        z /= len;
    }
    return len;
}

} // namespace AMath
