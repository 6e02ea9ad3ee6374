// Vector2: a two-dimensional vector of doubles.
#pragma once

namespace Zymora
{
namespace API
{

struct Vector2
{
    double x, y;

    Vector2() : x(0.0), y(0.0) {}
    Vector2(double fx, double fy) : x(fx), y(fy) {}
};

} // namespace API
} // namespace Zymora
