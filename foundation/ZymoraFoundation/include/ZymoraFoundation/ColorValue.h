// ColorValue: a colour as four doubles; the default is black with alpha 0.
#pragma once

namespace Zymora
{
namespace API
{

// Components are not clamped: the core keeps them as floats, so a value comes back as the double
// nearest to its float.
struct ColorValue
{
    double r, g, b, a;

    ColorValue() : r(0.0), g(0.0), b(0.0), a(0.0) {}
    ColorValue(double red, double green, double blue, double alpha) : r(red), g(green), b(blue), a(alpha) {}
};

} // namespace API
} // namespace Zymora
