// ATopoEdgeExplor: lists the distinct edges of a shape and samples one edge into a polyline.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <list>
#include <memory>
#include <vector>

namespace ZymCore
{

class ATopoEdgeExplor
{
public:
    ATopoEdgeExplor& operator=(const ATopoEdgeExplor&) { return *this; }

    // Appends one new shape pointer per distinct edge (an edge bounding two faces counts once),
    // in the order first met; an edge appends the given pointer itself. False for a vertex, and
    // after "Null TopoShape!" (empty pointer) or "Null Shape!" (null shape).
    static bool Explor(const std::shared_ptr<ATopoShape>& shape,
                       std::list<std::shared_ptr<ATopoShape>>& edges);

    // Replaces the points with the edge's polyline, three floats a point in model coordinates,
    // running in the curve's parameter direction whatever the edge's orientation. The sampling
    // deflection is 0.001, and 1e-7 of the edge's extent for an edge longer or wider than 10,000
    // units, so that a very large edge gets a bounded polyline; the argument is accepted and not
    // used. False, silently, for an
    // edge without a 3D curve, one the kernel fails to sample, or no shape; the points are then
    // left as they were. Another kind raises Standard_TypeMismatch ("TopoDS::Edge").
    static bool Explor(const std::shared_ptr<ATopoShape>& edge, std::vector<float>* points,
                       double deflection);
};

} // namespace ZymCore
