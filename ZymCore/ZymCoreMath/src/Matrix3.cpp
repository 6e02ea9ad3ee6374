// Matrix3 constants, products and the rotations built from an axis or from Euler angles.
#include <AMath/Math.h>
#include <AMath/Matrix3.h>

#include <cmath>

namespace AMath
{

const Matrix3 Matrix3::ZERO(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
const Matrix3 Matrix3::IDENTITY(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);

bool Matrix3::operator==(const Matrix3& o) const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != o.m[r][c])
                return false;
    return true;
}

Matrix3 Matrix3::operator*(const Matrix3& o) const
{
    Matrix3 p;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.m[r][c] = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c];
    return p;
}

Vector3 Matrix3::operator*(const Vector3& v) const
{
    return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                   m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

void Matrix3::FromAxisAngle(const Vector3& axis, const Radian& angle)
{
    const Vector3 u = axis.normalisedCopy();
    if (u == Vector3::ZERO)
    {
        *this = IDENTITY;
        return;
    }
    const double c = std::cos(angle.valueRadians());
    const double s = std::sin(angle.valueRadians());
    const double t = 1.0 - c;
    m[0][0] = t * u.x * u.x + c;
    m[0][1] = t * u.x * u.y - s * u.z;
    m[0][2] = t * u.x * u.z + s * u.y;
    m[1][0] = t * u.x * u.y + s * u.z;
    m[1][1] = t * u.y * u.y + c;
    m[1][2] = t * u.y * u.z - s * u.x;
    m[2][0] = t * u.x * u.z - s * u.y;
    m[2][1] = t * u.y * u.z + s * u.x;
    m[2][2] = t * u.z * u.z + c;
}

void Matrix3::FromEulerAnglesXYZ(const Radian& x, const Radian& y, const Radian& z)
{
    const double cx = std::cos(x.valueRadians()), sx = std::sin(x.valueRadians());
    const double cy = std::cos(y.valueRadians()), sy = std::sin(y.valueRadians());
    const double cz = std::cos(z.valueRadians()), sz = std::sin(z.valueRadians());
    const Matrix3 rx(1.0, 0.0, 0.0, 0.0, cx, -sx, 0.0, sx, cx);
    const Matrix3 ry(cy, 0.0, sy, 0.0, 1.0, 0.0, -sy, 0.0, cy);
    const Matrix3 rz(cz, -sz, 0.0, sz, cz, 0.0, 0.0, 0.0, 1.0);
    *this = rx * (ry * rz);
}

bool Matrix3::ToEulerAnglesXYZ(Radian& x, Radian& y, Radian& z) const
{
    // Rx Ry Rz has first row (cy cz, -cy sz, sy) and last column (sy, -sx cy, cx cy).
    const double sy = m[0][2];
    if (sy < 1.0)
    {
        if (sy > -1.0)
        {
            x = Radian(std::atan2(-m[1][2], m[2][2]));
            y = Radian(std::asin(sy));
            z = Radian(std::atan2(-m[0][1], m[0][0]));
            return true;
        }
        // y = -PI/2: the second row is (sin(z - x), cos(z - x), 0).
        x = Radian(-std::atan2(m[1][0], m[1][1]));
        y = Radian(-Math::HALF_PI);
        z = Radian(0.0);
        return false;
    }
    // y = PI/2: the second row is (sin(x + z), cos(x + z), 0).
    x = Radian(std::atan2(m[1][0], m[1][1]));
    y = Radian(Math::HALF_PI);
    z = Radian(0.0);
    return false;
}

} // namespace AMath
