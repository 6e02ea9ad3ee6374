// AMath::Vector2: a two-component vector of doubles (screen points, texture offsets).
#pragma once

#include <cstddef>

namespace AMath
{

class Vector2
{
public:
    double x, y;

    static const Vector2 ZERO;
    static const Vector2 UNIT_X;
    static const Vector2 UNIT_Y;
    static const Vector2 UNIT_SCALE;

    // The default vector is zero so that nothing stored from an untouched vector varies.
    constexpr Vector2() : x(0.0), y(0.0) {}
    constexpr Vector2(double fx, double fy) : x(fx), y(fy) {}

    double operator[](std::size_t i) const { return (&x)[i]; }
    double& operator[](std::size_t i) { return (&x)[i]; }

    bool operator==(const Vector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2& v) const { return !(*this == v); }

    Vector2 operator+(const Vector2& v) const { return Vector2(x + v.x, y + v.y); }
    Vector2 operator-(const Vector2& v) const { return Vector2(x - v.x, y - v.y); }
    Vector2 operator-() const { return Vector2(-x, -y); }
    Vector2 operator*(double s) const { return Vector2(x * s, y * s); }
    Vector2 operator/(double s) const { return Vector2(x / s, y / s); }
    // Component-wise product and quotient.
    Vector2 operator*(const Vector2& v) const { return Vector2(x * v.x, y * v.y); }
    Vector2 operator/(const Vector2& v) const { return Vector2(x / v.x, y / v.y); }

    Vector2& operator+=(const Vector2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(double s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    double dotProduct(const Vector2& v) const { return x * v.x + y * v.y; }
    double squaredLength() const { return x * x + y * y; }
    double length() const;
    double distance(const Vector2& v) const { return (*this - v).length(); }

    // Scales the vector to unit length and returns the length it had; a zero vector stays zero.
    double normalise();
    Vector2 normalisedCopy() const
    {
        Vector2 v(*this);
        v.normalise();
        return v;
    }
};

inline Vector2 operator*(double s, const Vector2& v)
{
    return v * s;
}

} // namespace AMath
