// ABrepToolsEx: a box and a road laid along a segment, and a shell of triangles.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// The box and the road share two directions: d, the segment from start to end normalised, and the
// side direction s, d turned a quarter turn about world Z and normalised. For a horizontal segment
// s is horizontal and perpendicular to it (a segment along +X gives s along +Y); for a sloping one
// s keeps d's Z component and is not perpendicular to d. A segment shorter than 0.01, or with an
// end that is not finite, fails silently. A width or height that is not finite fails like any
// other the tools cannot build with: through the base's message, or silently in the extrusion.
class ABrepToolsEx
{
public:
    ABrepToolsEx& operator=(const ABrepToolsEx&) { return *this; }

    // A solid whose base is the rectangle of the width centred on the segment, extruded along world
    // +Z by the height. Reports "Failed to make polygon" or "Failed to make face!" when the base
    // cannot be made or has no area (a vertical segment puts its corners on one line).
    static std::shared_ptr<ATopoShape> MakeBox(const AMath::Vector3& start, const AMath::Vector3& end,
                                               double width, double height);
    // A prism along the segment whose section at the start point is the pentagon start + o,
    // start - o, start - o + sideHeight Z, start + crownHeight Z, start + o + sideHeight Z, with
    // o = s * width / 2. With solid set, a solid; otherwise the five swept faces without end caps.
    // Reports "Failed to create outline!" or "Failed to create face!" when a step fails or the
    // section has no area.
    static std::shared_ptr<ATopoShape> MakeRoad(const AMath::Vector3& start, const AMath::Vector3& end,
                                                double width, double sideHeight, double crownHeight,
                                                bool solid);
    // A shell of one planar triangular face per consecutive triple of the count points (not sewn,
    // not oriented). A triple that spans no plane (collinear, coincident or not finite points) is
    // left out. A count that is not a multiple of 3 reports "Invalid vertex count!"; a count of 0 or
    // below gives a shell without faces. Under a budget (AKernelBudget), a shell of more triangles than
    // it can afford is not begun and one made when it is spent is given up; both fail silently.
    static std::shared_ptr<ATopoShape> MakeMeshShell(const AMath::Vector3* points, int count);
};

} // namespace ZymCore
