// WireCrossing: the pairs of a wire's edges whose boxes on the face meet, found by a sweep, each decided
// as two segments or by the kernel's wire analysis.
#include "WireCrossing.h"

#include <ZymGeomCore/AKernelBudget.h>

#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box2d.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <ElSLib.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <gp.hxx>
#include <gp_Pln.hxx>
#include <IntRes2d_SequenceOfIntersectionPoint.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeAnalysis_Wire.hxx>
#include <ShapeExtend_WireData.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace ZymCore
{

namespace
{

// The edges looked at between two questions to the budgets in force.
const int kEdgesPerBudgetCheck = 1024;
// Two straight edges lie clear of each other on the face when the ends of one lie farther than this from the
// other's line; the kernel's analysis finds meetings to a tenth of it.
const double kClear = 1e-9;
// Two straight edges from one corner are taken to run back along each other below this sine of the angle
// between them; above it they meet at the corner alone.
const double kRunningBackSine = 1e-6;

// What the check keeps of one edge: its box on the face, its ends on the face and its corners in the
// order the wire runs.
struct EdgeOnFace
{
    bool known = false;
    bool straight = false;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    gp_Pnt2d from, to;
    TopoDS_Vertex first, last;

    void Bound(const Bnd_Box2d& box)
    {
        known = !box.IsVoid();
        if (known)
            box.Get(xMin, yMin, xMax, yMax);
    }
};

// Whether a straight edge that runs on from the end of another runs back along it, over more than their
// corners' tolerances; where the two part, the far end of the shorter, is then `at`.
bool RunsBack(const EdgeOnFace& in, const EdgeOnFace& out, gp_Pnt& at)
{
    const gp_Vec2d back(in.to, in.from), on(out.from, out.to);
    if (!(back.Dot(on) > 0 &&
          std::abs(back.Crossed(on)) <= kRunningBackSine * back.Magnitude() * on.Magnitude()))
        return false;
    const TopoDS_Vertex& corner = in.last;
    const TopoDS_Vertex& farEnd = on.Magnitude() <= back.Magnitude() ? out.last : in.first;
    if (corner.IsNull() || farEnd.IsNull())
        return false;
    at = BRep_Tool::Pnt(farEnd);
    return at.Distance(BRep_Tool::Pnt(corner)) > BRep_Tool::Tolerance(corner) + BRep_Tool::Tolerance(farEnd);
}

// Whether two straight edges lie clear of each other: the ends of one on one side of the other's line. Of
// two segments that do not meet one always does, unless they lie on one line; those that come within a
// hair of meeting are left to the kernel's analysis.
bool Apart(const EdgeOnFace& a, const EdgeOnFace& b)
{
    const auto clear = [](const EdgeOnFace& line, const EdgeOnFace& other)
    {
        const gp_Vec2d along(line.from, line.to);
        const double length = along.Magnitude();
        if (!(length > gp::Resolution()))
            return false;
        const double from = along.Crossed(gp_Vec2d(line.from, other.from)) / length;
        const double to = along.Crossed(gp_Vec2d(line.from, other.to)) / length;
        return (from > kClear && to > kClear) || (from < -kClear && to < -kClear);
    };
    return clear(a, b) || clear(b, a);
}

// Whether the edge's curve is a line.
bool IsStraight(const TopoDS_Edge& edge)
{
    TopLoc_Location location;
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    return !curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom_Line));
}

// Lines and conics never cross themselves within one turn, which is all an edge holds of them.
bool MayCrossItself(GeomAbs_CurveType type)
{
    return type != GeomAbs_Line && type != GeomAbs_Circle && type != GeomAbs_Ellipse &&
           type != GeomAbs_Hyperbola && type != GeomAbs_Parabola;
}

CrossingVerdict CrossingOfWire(const TopoDS_Wire& wire, const TopoDS_Face& face, WireCrossing& crossing)
{
    const Handle(ShapeExtend_WireData) data = new ShapeExtend_WireData(wire);
    const int count = data->NbEdges();
    ShapeAnalysis_Wire analysis(data, face, Precision::Confusion());
    IntRes2d_SequenceOfIntersectionPoint points2d;
    TColgp_SequenceOfPnt points3d;
    TColStd_SequenceOfReal errors;
    // Numbered from 1 as the analysis numbers them.
    std::vector<EdgeOnFace> edges(std::size_t(count) + 1);
    ShapeAnalysis_Edge ends;
    TopLoc_Location location;
    const Handle(Geom_Plane) onPlane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, location));
    const gp_Pln plane = onPlane.IsNull() ? gp_Pln() : onPlane->Pln().Transformed(location.Transformation());
    for (int i = 1; i <= count; ++i)
    {
        if (i % kEdgesPerBudgetCheck == 0 && AKernelBudget::Interrupted())
            return CrossingVerdict::STOPPED;
        const TopoDS_Edge& edge = data->Edge(i);
        if (BRep_Tool::Degenerated(edge))
            continue;
        EdgeOnFace& onFace = edges[std::size_t(i)];
        onFace.first = ends.FirstVertex(edge);
        onFace.last = ends.LastVertex(edge);
        if (!onPlane.IsNull() && IsStraight(edge) && !onFace.first.IsNull() && !onFace.last.IsNull())
        {
            // A straight edge on a plane is the segment between its corners there: what the kernel would
            // find by projecting its line, in a fraction of the time.
            double u = 0, v = 0;
            ElSLib::Parameters(plane, BRep_Tool::Pnt(onFace.first), u, v);
            onFace.from.SetCoord(u, v);
            ElSLib::Parameters(plane, BRep_Tool::Pnt(onFace.last), u, v);
            onFace.to.SetCoord(u, v);
            Bnd_Box2d box;
            box.Add(onFace.from);
            box.Add(onFace.to);
            box.Enlarge(BRep_Tool::Tolerance(edge));
            onFace.Bound(box);
            onFace.straight = true;
            continue;
        }
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (curve.IsNull())
            continue;
        const Geom2dAdaptor_Curve adaptor(curve, first, last);
        Bnd_Box2d box;
        BndLib_Add2dCurve::Add(adaptor, BRep_Tool::Tolerance(edge), box);
        onFace.Bound(box);
        onFace.straight = adaptor.GetType() == GeomAbs_Line;
        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
        onFace.from = adaptor.Value(reversed ? last : first);
        onFace.to = adaptor.Value(reversed ? first : last);
        if (MayCrossItself(adaptor.GetType()) && analysis.CheckSelfIntersectingEdge(i, points2d, points3d) &&
            points3d.Length() > 0)
        {
            crossing.first = crossing.second = i;
            crossing.at = points3d.First();
            return CrossingVerdict::CROSSED;
        }
    }
    const bool closed =
        count > 1 && ends.LastVertex(data->Edge(count)).IsSame(ends.FirstVertex(data->Edge(1)));
    // Whether two edges whose boxes meet meet themselves, and where; the pair of the lowest numbers is the
    // one named.
    bool crossed = false;
    const auto meet = [&](int i, int j)
    {
        if (i > j)
            std::swap(i, j);
        if (crossed && std::make_pair(i, j) >= std::make_pair(crossing.first, crossing.second))
            return;
        const EdgeOnFace& edge = edges[std::size_t(i)];
        const EdgeOnFace& other = edges[std::size_t(j)];
        // Edges that follow each other share a corner, where the analysis lets them meet.
        const bool next = j == i + 1, closing = closed && i == 1 && j == count;
        gp_Pnt at;
        bool met = false;
        if (next || closing)
        {
            const EdgeOnFace& in = next ? edge : other;
            const EdgeOnFace& out = next ? other : edge;
            if (in.straight && out.straight)
                met = RunsBack(in, out, at);
            else if (analysis.CheckIntersectingEdges(next ? j : 1, points2d, points3d, errors) &&
                     points3d.Length() > 0)
            {
                met = true;
                at = points3d.First();
            }
        }
        else if (!(edge.straight && other.straight && Apart(edge, other)) &&
                 analysis.CheckIntersectingEdges(i, j, points2d, points3d, errors) && points3d.Length() > 0)
        {
            met = true;
            at = points3d.First();
        }
        if (!met)
            return;
        crossed = true;
        crossing.first = i;
        crossing.second = j;
        crossing.at = at;
    };
    // The boxes swept along X: each edge is paired with the edges before it in the sweep whose boxes reach
    // its own, a look at each pair whose boxes meet across X.
    std::vector<int> order;
    order.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i)
        if (edges[std::size_t(i)].known)
            order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return edges[std::size_t(a)].xMin < edges[std::size_t(b)].xMin; });
    std::vector<int> open;
    int swept = 0;
    for (const int i : order)
    {
        if (++swept % kEdgesPerBudgetCheck == 0 && AKernelBudget::Interrupted())
            return CrossingVerdict::STOPPED;
        const EdgeOnFace& edge = edges[std::size_t(i)];
        for (std::size_t k = 0; k < open.size();)
        {
            const EdgeOnFace& other = edges[std::size_t(open[k])];
            if (other.xMax < edge.xMin)
            {
                open[k] = open.back();
                open.pop_back();
                continue;
            }
            if (other.yMax >= edge.yMin && other.yMin <= edge.yMax)
                meet(i, open[k]);
            ++k;
        }
        open.push_back(i);
    }
    if (crossed)
        return CrossingVerdict::CROSSED;
    return CrossingVerdict::UNCROSSED;
}

// A coordinate as a person reads it: six digits, and 0 for what the arithmetic left of a 0 beside the
// point's size.
std::string Coordinate(double value, double size)
{
    if (std::abs(value) <= 1e-9 * size)
        value = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

CrossingVerdict FindWireCrossing(const TopoDS_Wire& wire, const TopoDS_Face& face, WireCrossing& crossing)
{
    return CrossingOfWire(wire, face, crossing);
}

CrossingVerdict FindWireCrossing(const TopoDS_Wire& wire, WireCrossing& crossing)
{
    if (!BRep_Tool::IsClosed(wire))
        return CrossingVerdict::UNCROSSED;
    const BRepLib_FindSurface plane(wire, -1, Standard_True, Standard_False);
    if (!plane.Found())
        return CrossingVerdict::UNCROSSED;
    // A face of the plane alone: the wire's edges find their curves on it, and the wire is not added to
    // it, which would mark the caller's wire as part of a shape.
    BRep_Builder builder;
    TopoDS_Face onPlane;
    builder.MakeFace(onPlane, plane.Surface(), plane.Location(), Precision::Confusion());
    return CrossingOfWire(wire, onPlane, crossing);
}

std::string PointText(const gp_Pnt& point)
{
    const double size = std::max({std::abs(point.X()), std::abs(point.Y()), std::abs(point.Z())});
    return "(" + Coordinate(point.X(), size) + ", " + Coordinate(point.Y(), size) + ", " +
           Coordinate(point.Z(), size) + ")";
}

std::string DescribeCrossing(const WireCrossing& crossing)
{
    const std::string at = PointText(crossing.at);
    if (crossing.first == crossing.second)
        return "edge " + std::to_string(crossing.first) + " crosses itself at " + at;
    return "edges " + std::to_string(crossing.first) + " and " + std::to_string(crossing.second) +
           " meet at " + at;
}

} // namespace ZymCore
