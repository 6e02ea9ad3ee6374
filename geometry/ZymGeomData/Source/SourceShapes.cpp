// SourceShapes: filled outlines and curves through point lists.
#include "Source/SourceShapes.h"

#include <ZymGeomCore/ABrepTools.h>

#include <limits>

namespace ZymCore
{

namespace SourceShapes
{

// Turns outlines and point lists into shapes for the sources and adds them to the caller's result.
// Input that cannot give a shape leaves that result as it was.
void AddFilled(ABuildResult* result, const std::shared_ptr<ATopoShape>& wire, bool filled)
{
    if (!wire)
        return;
    result->Add(filled ? ABrepTools::MakeFace(wire) : wire);
}

void AddThroughPoints(ABuildResult* result, const std::vector<AMath::Vector3>& points, bool spline)
{
    if (points.size() < 2 || points.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return;
    if (points.size() == 2)
    {
        // When no straight edge can be made, control falls through and the general curve is tried
        // with the same two points.
        std::shared_ptr<ATopoShape> line = ABrepTools::MakeLine(points[0], points[1]);
        if (line)
        {
            result->Add(line);
            return;
        }
    }
    // The size check above keeps this cast within the range of int.
    const int count = static_cast<int>(points.size());
    result->Add(spline ? ABrepTools::MakeSpline(points.data(), count)
                       : ABrepTools::MakePolyline(points.data(), count));
}

} // namespace SourceShapes

} // namespace ZymCore
