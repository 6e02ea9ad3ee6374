// WireCrossing: where the wire bounding a face crosses itself, the one check of every face made of a wire,
// and how a failure line names a point.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <string>

namespace ZymCore
{

// Two edges of a wire that meet other than at the corner they share (a bow tie, a step that runs back
// across the wall beside it), or one edge that crosses itself (first equals second). Edges are numbered
// from 1 in the order the wire runs through them: edge i of a polygon runs from its point i to point
// i + 1, and its last edge closes it.
struct WireCrossing
{
    int first = 0;
    int second = 0;
    gp_Pnt at;
};

enum class CrossingVerdict
{
    UNCROSSED,
    CROSSED,
    // A budget in force was spent before the check could tell.
    STOPPED
};

// Whether the wire, which bounds the face, crosses itself on the face's surface, and where (`crossing`)
// when it does, its edges numbered as the wire runs (the face may hold it turned the other way). Only
// edges whose boxes on the face meet are looked at, found by sweeping the boxes along one axis: a ring or
// a star of thousands of corners costs about what the face's making costs, not the n² of the kernel's own
// walk over every pair. Straight edges on a plane are decided as segments: those that share a corner meet
// again only when one runs back along the other, and those whose ends lie clear of the other's line do not
// meet. The kernel's wire analysis decides the rest. The budgets in force are asked every thousand edges.
__attribute__((visibility("hidden"))) CrossingVerdict
FindWireCrossing(const TopoDS_Wire& wire, const TopoDS_Face& face, WireCrossing& crossing);

// The same for a closed wire alone, on the plane that holds it: the cap that a loft or a sweep makes of
// its section. A wire that is open or that no plane holds bounds no such cap and is UNCROSSED.
__attribute__((visibility("hidden"))) CrossingVerdict FindWireCrossing(const TopoDS_Wire& wire,
                                                                       WireCrossing& crossing);

// A point as a failure line names it: "(10, 2.5, 0)", six digits to a coordinate.
__attribute__((visibility("hidden"))) std::string PointText(const gp_Pnt& point);

// "edges 2 and 5 meet at (10, 2.5, 0)", "edge 3 crosses itself at (1, 1, 0)".
__attribute__((visibility("hidden"))) std::string DescribeCrossing(const WireCrossing& crossing);

} // namespace ZymCore
