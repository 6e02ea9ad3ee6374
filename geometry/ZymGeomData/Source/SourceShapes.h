// SourceShapes: the steps the point and curve sources share when they add their shapes.
#pragma once

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomCore/ATopoShape.h>

#include <AMath/Vector3.h>

#include <memory>
#include <vector>

namespace ZymCore
{

namespace SourceShapes
{

// Adds the wire, or with filled the face it bounds; a missing wire or face adds nothing.
void AddFilled(ABuildResult* result, const std::shared_ptr<ATopoShape>& wire, bool filled);

// The kernel's polyline (or spline) through the points; a straight edge for two points when the
// kernel makes one; nothing for fewer than two.
void AddThroughPoints(ABuildResult* result, const std::vector<AMath::Vector3>& points, bool spline);

} // namespace SourceShapes

} // namespace ZymCore
