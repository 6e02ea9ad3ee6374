// ACurveTools: samples the interpolating spline through a list of points.
#pragma once

#include <AMath/Vector3.h>

#include <vector>

namespace ZymCore
{

class ACurveTools
{
public:
    ACurveTools& operator=(const ACurveTools&) { return *this; }

    // Replaces out by segments + 1 points of the spline through the points (as ABrepTools::MakeSpline
    // makes it), equally spaced in the curve's parameter, not in arc length; the first and last are
    // the curve's ends. False, leaving out as it was, for fewer than 3 points, fewer than 2 segments,
    // points that are not finite or points the kernel cannot interpolate.
    static bool SplineToSegments(const std::vector<AMath::Vector3>& points, int segments,
                                 std::vector<AMath::Vector3>& out);
};

} // namespace ZymCore
