// The vector constants and the vector operations that need a square root.
#include <AMath/Vector2.h>
#include <AMath/Vector3.h>
#include <AMath/Vector4.h>

#include <cmath>

namespace AMath
{

// Defines the shared vector constants, and computes lengths and in-place normalisation. Each
// normalise measures the length once, divides the components by it and returns the old length, so
// a caller can recognise a zero vector by the result 0.
const Vector2 Vector2::ZERO(0.0, 0.0);
const Vector2 Vector2::UNIT_X(1.0, 0.0);
const Vector2 Vector2::UNIT_Y(0.0, 1.0);
const Vector2 Vector2::UNIT_SCALE(1.0, 1.0);

const Vector3 Vector3::ZERO(0.0, 0.0, 0.0);
const Vector3 Vector3::UNIT_X(1.0, 0.0, 0.0);
const Vector3 Vector3::UNIT_Y(0.0, 1.0, 0.0);
const Vector3 Vector3::UNIT_Z(0.0, 0.0, 1.0);
const Vector3 Vector3::NEGATIVE_UNIT_X(-1.0, 0.0, 0.0);
const Vector3 Vector3::NEGATIVE_UNIT_Y(0.0, -1.0, 0.0);
const Vector3 Vector3::NEGATIVE_UNIT_Z(0.0, 0.0, -1.0);
const Vector3 Vector3::UNIT_SCALE(1.0, 1.0, 1.0);

const Vector4 Vector4::ZERO(0.0, 0.0, 0.0, 0.0);

double Vector2::length() const
{
    return std::sqrt(squaredLength());
}

double Vector2::normalise()
{
    const double len = length();
    // A zero vector is left as it is, since 0 / 0 would fill it with NaN.
    if (len > 0.0)
    {
        x /= len;
        y /= len;
    }
    return len;
}

double Vector3::length() const
{
    return std::sqrt(squaredLength());
}

double Vector3::normalise()
{
    // The length is kept before the components change, because they are overwritten one by one.
    // For example, (0, 3, 4) becomes (0, 0.6, 0.8) and 5 is returned.
    const double len = length();
    if (len > 0.0)
    {
        x /= len;
        y /= len;
        z /= len;
    }
    return len;
}

} // namespace AMath
