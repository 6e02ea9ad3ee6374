// Vector3's arithmetic, normalisation and angle.
#include <ZymoraFoundation/Vector3.h>

#include <AMath/Math.h>

#include <cmath>

namespace Zymora
{
namespace API
{

// Gives the three-component vector its arithmetic, length, distance, products and angle, all in
// double precision. The operators return new vectors; only assignment and normalize change the
// object itself.
Vector3& Vector3::operator=(const Vector3& other)
{
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

Vector3 Vector3::operator-(const Vector3& v) const
{
    return Vector3(x - v.x, y - v.y, z - v.z);
}

Vector3 Vector3::operator+(const Vector3& v) const
{
    return Vector3(x + v.x, y + v.y, z + v.z);
}

// Multiplies component by component: (1,2,3) * (4,5,6) gives (4,10,18). The scalar product is
// dotProduct.
Vector3 Vector3::operator*(const Vector3& v) const
{
    return Vector3(x * v.x, y * v.y, z * v.z);
}

Vector3 Vector3::operator*(double s) const
{
    return Vector3(x * s, y * s, z * s);
}

Vector3 Vector3::operator/(double s) const
{
    return Vector3(x / s, y / s, z / s);
}

double Vector3::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

double Vector3::distance(const Vector3& v) const
{
    return (*this - v).length();
}

double Vector3::dotProduct(const Vector3& v) const
{
    return x * v.x + y * v.y + z * v.z;
}

// Returns the length from before the change: (3,0,4) gives 5 and becomes (0.6,0,0.8). A vector no
// longer than 1e-8 stays as it is, which avoids dividing by zero.
double Vector3::normalize()
{
    const double len = length();
    if (len > 1e-8)
    {
        const double inv = 1.0 / len;
        x *= inv;
        y *= inv;
        z *= inv;
    }
    return len;
}

Vector3 Vector3::crossProduct(const Vector3& v) const
{
    return Vector3(y * v.z - v.y * z, z * v.x - x * v.z, x * v.y - y * v.x);
}

double Vector3::angleBetween(const Vector3& v) const
{
    // The floor is the single-precision 1e-6, so a zero vector gives a cosine of 0, not a NaN.
    const double floor = static_cast<double>(1e-6f);
    double p = length() * v.length();
    if (p < floor)
        p = floor;
    double c = dotProduct(v) / p;
    // Rounding can push the cosine of parallel vectors just past 1 or -1, where the arc cosine is
    // undefined.
    if (c > 1.0)
        c = 1.0;
    else if (c < -1.0)
        c = -1.0;
    return AMath::Math::ACos(c).valueRadians();
}

} // namespace API
} // namespace Zymora
