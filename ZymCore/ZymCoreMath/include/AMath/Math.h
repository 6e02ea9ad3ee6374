// AMath::Math: angle constants and conversions, and the intersection tests between planes, rays and boxes.
#pragma once

#include <AMath/Radian.h>

#include <utility>

namespace AMath
{

class AxisAlignedBox;
class Plane;
class Ray;

class Math
{
public:
    Math() = delete;

    static constexpr double PI = 3.14159265358979323846;
    static constexpr double TWO_PI = 2.0 * PI;
    static constexpr double HALF_PI = 0.5 * PI;
    static constexpr double fDeg2Rad = PI / 180.0;
    static constexpr double fRad2Deg = 180.0 / PI;

    // The library's angle unit is the radian.
    static double DegreesToAngleUnits(double degrees) { return degrees * fDeg2Rad; }
    static double AngleUnitsToDegrees(double units) { return units * fRad2Deg; }

    // Arc cosine that accepts values just outside -1..1 from rounding: 1 or more gives 0, -1 or less
    // gives PI. NaN stays NaN.
    static Radian ACos(double value);

    // True when the box meets the plane (touching counts); a null box never, an infinite box always.
    static bool intersects(const Plane& plane, const AxisAlignedBox& box);

    // Whether the ray meets the plane at or ahead of its origin, and the ray parameter t of the meeting
    // point (origin + direction * t). A ray parallel to the plane gives (false, 0); a plane behind the
    // origin gives false with its negative t. A ray with a non-finite coordinate gives (false, 0).
    static std::pair<bool, double> intersects(const Ray& ray, const Plane& plane);

    // Whether the ray meets the box, and the ray parameter of the first point of the box along the ray:
    // 0 when the origin lies in the box (the boundary counts). A null box is never met (false, 0); an
    // infinite box is met at 0. A ray with a non-finite coordinate meets no box (false, 0).
    static std::pair<bool, double> intersects(const Ray& ray, const AxisAlignedBox& box);
};

} // namespace AMath
