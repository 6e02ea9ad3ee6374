// ABrepTools: elementary B-rep constructions and the native B-rep file format.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/AKernelProgress.h>
#include "BrepText.h"
#include "MakeTopoShape.h"
#include "OccConvert.h"
#include "WireCrossing.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>

#include <AMath/Math.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <NCollection_UBTree.hxx>
#include <NCollection_UBTreeFiller.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <ElSLib.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopoDS_Iterator.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrim_Builder.hxx>
#include <BRepPrim_Cone.hxx>
#include <BRepPrim_Cylinder.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZymCore
{

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

using Occ::AreFinite;
using Occ::HeldShapeOf;
using Occ::IsFinite;
using Occ::IsPositive;
using Occ::ShapeOf;
using Occ::ToDir;
using Occ::ToPnt;

// What the kernel needs for one point of a polygon (a vertex, an edge and its line) and of an
// interpolating spline (its pole, parameter and row of the interpolation's system), at the least: a
// list whose size alone is beyond the caller's budget is not begun.
const std::size_t kBytesPerPolygonPoint = 512;
const std::size_t kBytesPerSplinePoint = 256;
// The points added between two questions to the budgets in force.
const int kPointsPerBudgetCheck = 1024;
// The edges joined into a wire between two questions to the budgets in force.
const int kEdgesPerBudgetCheck = 64;
// The sewing gathers the edges it leaves free into wires in one step that no budget reaches, and that
// step grows with the square of their number: some seconds for 20,000. Below this many edges it takes
// milliseconds, and the sewing is begun without looking for edges it must leave free.
const int kEdgesSewnWithoutLook = 4096;
// The edges looked at between two questions to the budgets in force.
const int kEdgesPerLookBudgetCheck = 1024;
// A face of a wire of this many edges or more is made a step at a time, the budgets asked between: the
// kernel's builder takes half a second for 20,000 edges in one call, more than half of it in its
// classifier, which finds the side the wire bounds.
const int kEdgesFacedInSteps = 4096;

// +1 when the face's wire is a polygon on its plane that turns counterclockwise about the plane's
// normal, -1 when it turns clockwise, 0 when it is not a polygon on a plane or bounds too little area
// to tell. The sign of the area of its corners, as the kernel's classifier finds it from points along
// the edges, but from the corners alone.
int PolygonTurn(const TopoDS_Face& face)
{
    TopLoc_Location location;
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, location));
    if (plane.IsNull())
        return 0;
    const gp_Pln onPlane = plane->Pln().Transformed(location.Transformation());
    double area = 0, extent = 0;
    int edges = 0;
    for (TopExp_Explorer edge(face, TopAbs_EDGE); edge.More(); edge.Next())
    {
        const TopoDS_Edge& e = TopoDS::Edge(edge.Current());
        if (++edges % kEdgesPerLookBudgetCheck == 0 && AKernelBudget::Interrupted())
            return 0;
        TopLoc_Location at;
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(e, at, first, last);
        if (curve.IsNull() || BRep_Tool::Degenerated(e) || !curve->IsKind(STANDARD_TYPE(Geom_Line)))
            return 0;
        TopoDS_Vertex from, to;
        TopExp::Vertices(e, from, to, Standard_True);
        if (from.IsNull() || to.IsNull())
            return 0;
        double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
        ElSLib::Parameters(onPlane, BRep_Tool::Pnt(from), u1, v1);
        ElSLib::Parameters(onPlane, BRep_Tool::Pnt(to), u2, v2);
        area += u1 * v2 - u2 * v1;
        extent = std::max({extent, std::abs(u1), std::abs(v1)});
    }
    if (!(std::abs(area) > 1e-9 * extent * extent))
        return 0;
    return area > 0 ? 1 : -1;
}

// The face the kernel's builder makes of a wire, made as it makes it (a surface found through the wire,
// the wire's tolerances and parameters brought to it, the wire turned to bound the finite side) with the
// budgets asked before and between the steps (the search for the surface alone is half the whole for a
// polygon). A polygon on its plane is turned by the sign of its area. A null face when no surface holds
// the wire or a budget is spent.
TopoDS_Face FaceInSteps(const TopoDS_Wire& wire)
{
    if (AKernelBudget::Interrupted())
        return TopoDS_Face();
    const BRepLib_FindSurface found(wire, -1, Standard_False, Standard_True);
    if (!found.Found() || AKernelBudget::Interrupted())
        return TopoDS_Face();
    const double tolerance = std::max(1.2 * found.ToleranceReached(), found.Tolerance());
    BRep_Builder builder;
    TopoDS_Face face;
    builder.MakeFace(face, found.Surface(), found.Location(), tolerance);
    builder.Add(face, wire);
    BRepLib::UpdateTolerances(face);
    if (AKernelBudget::Interrupted())
        return TopoDS_Face();
    BRepLib::SameParameter(face, tolerance, Standard_True);
    if (AKernelBudget::Interrupted())
        return TopoDS_Face();
    if (!BRep_Tool::IsClosed(wire))
        return face;
    const int turn = PolygonTurn(face);
    if (AKernelBudget::Interrupted())
        return TopoDS_Face();
    const bool inside =
        turn != 0 ? turn < 0 : BRepTopAdaptor_FClass2d(face, 0.).PerformInfinitePoint() == TopAbs_IN;
    if (!inside)
        return face;
    TopoDS_Shape turned = face.EmptyCopied();
    for (TopoDS_Iterator bound(face); bound.More(); bound.Next())
        builder.Add(turned, bound.Value().Reversed());
    return TopoDS::Face(turned);
}

void ReportUnreadable(const std::wstring& path)
{
    ALogEvent(LOG_ERROR, L"Cannot read the B-rep file " + path).Raise();
}

// A compound of the shapes in list order; an element without a shape reports the message and is left out.
TopoDS_Compound CompoundOf(const std::list<ShapePtr>& shapes, const char* missingShape)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const ShapePtr& element : shapes)
    {
        // Held, not walked: adding a shape to a compound is one step whatever it holds.
        const TopoDS_Shape* s = HeldShapeOf(element);
        if (!AcAssert::Assert(s != nullptr, missingShape, __FILE__, __LINE__))
            continue;
        builder.Add(compound, *s);
    }
    return compound;
}

// Whether the sewing of these faces and shells may leave no edge free: false when an edge meets no
// edge of another face within the tolerance at its middle, since the sewing joins only edges that
// meet, and a solid's shell has no free edge. Faces given more than once are one face; an edge that
// bounds its face on both sides (a seam) or none (a degenerate one) needs no other. True for few edges,
// whose sewing is quick whatever it leaves free, and false once a budget in force is spent.
bool SewingMayClose(const std::vector<TopoDS_Shape>& sewn, double tolerance)
{
    struct Edge
    {
        TopoDS_Edge edge;
        int face;
    };
    TopTools_IndexedMapOfShape faces;
    std::vector<Edge> edges;
    for (const TopoDS_Shape& shape : sewn)
        for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
        {
            const int before = faces.Extent();
            const int index = faces.Add(face.Current());
            if (index <= before)
                continue;
            for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next())
                edges.push_back({TopoDS::Edge(edge.Current()), index});
        }
    if (edges.size() < std::size_t(kEdgesSewnWithoutLook))
        return true;
    // Each edge's box, the edge's own tolerance and the sewing's around it.
    using Tree = NCollection_UBTree<int, Bnd_Box>;
    Tree tree;
    {
        NCollection_UBTreeFiller<int, Bnd_Box> filler(tree);
        for (std::size_t i = 0; i < edges.size(); ++i)
        {
            if ((i + 1) % kEdgesPerLookBudgetCheck == 0 && AKernelBudget::Interrupted())
                return false;
            Bnd_Box box;
            BRepBndLib::Add(edges[i].edge, box);
            box.Enlarge(tolerance);
            filler.Add(int(i), box);
        }
    }
    // Whether an edge of another face, or the same edge on the face's other side, comes near a point.
    class Near : public Tree::Selector
    {
    public:
        Near(const std::vector<Edge>& edges, const gp_Pnt& point, std::size_t of)
            : m_Edges(edges), m_Point(point), m_Of(of)
        {
        }
        Standard_Boolean Reject(const Bnd_Box& box) const override { return box.IsOut(m_Point); }
        Standard_Boolean Accept(const int& index) override
        {
            const Edge& other = m_Edges[std::size_t(index)];
            const Edge& own = m_Edges[m_Of];
            if (std::size_t(index) != m_Of && (other.face != own.face || other.edge.IsSame(own.edge)))
            {
                myStop = Standard_True;
                return Standard_True;
            }
            return Standard_False;
        }

    private:
        const std::vector<Edge>& m_Edges;
        const gp_Pnt m_Point;
        const std::size_t m_Of;
    };
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        if ((i + 1) % kEdgesPerLookBudgetCheck == 0 && AKernelBudget::Interrupted())
            return false;
        const TopoDS_Edge& edge = edges[i].edge;
        if (BRep_Tool::Degenerated(edge))
            continue;
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        if (curve.IsNull())
            continue; // nothing tells where it lies: the sewing looks
        const gp_Pnt middle = curve->Value(0.5 * (first + last));
        Near near(edges, middle, i);
        if (tree.Select(near) == 0)
            return false;
    }
    return true;
}

// The solid bounded by the faces of the sewing joined along the edges where they meet (faces made one by
// one, or the triangles of a mesh, meet there without sharing their edges) and by the shells of the solids
// given; empty when the sewn faces do not close, and once a budget in force is spent.
ShapePtr SewnSolid(BRepBuilderAPI_Sewing& sewing, const std::vector<TopoDS_Shell>& closedShells)
{
    const Handle(AKernelProgress) progress = new AKernelProgress();
    sewing.Perform(progress->Start());
    if (progress->Stopped())
        return ShapePtr();
    const TopoDS_Shape sewn = sewing.SewedShape();
    if (sewn.IsNull())
        return ShapePtr();
    // A face the sewing joined to nothing bounds no solid.
    if (TopExp_Explorer(sewn, TopAbs_FACE, TopAbs_SHELL).More())
        return ShapePtr();
    BRepBuilderAPI_MakeSolid solid;
    bool anyShell = false;
    for (TopExp_Explorer shell(sewn, TopAbs_SHELL); shell.More(); shell.Next())
    {
        solid.Add(TopoDS::Shell(shell.Current()));
        anyShell = true;
    }
    for (const TopoDS_Shell& shell : closedShells)
        solid.Add(shell);
    if (!anyShell || !solid.IsDone())
        return ShapePtr();
    // The faces were joined as they came: the shell may hold the solid's material outside. Orienting
    // classifies a point against every face, which takes its time with no question to a budget: it is
    // not begun once one is spent.
    TopoDS_Solid made = solid.Solid();
    if (AKernelBudget::Interrupted() || !BRepLib::OrientClosedSolid(made))
        return ShapePtr();
    return MakeCheckedShape(made, CHECK_SHELLS);
}

// The wire of one closed edge on a conic.
template <class Conic> ShapePtr MakeClosedCurveWire(const Conic& conic)
{
    BRepBuilderAPI_MakeEdge edge(conic);
    if (!edge.IsDone())
        return ShapePtr();
    BRepBuilderAPI_MakeWire wire(edge.Edge());
    if (!wire.IsDone())
        return ShapePtr();
    return MakeTopoShape(wire.Shape());
}

ShapePtr MakePolygonWire(const AMath::Vector3* points, int count, bool close)
{
    if (count < 2 || !points || !AreFinite(points, static_cast<std::size_t>(count)))
        return ShapePtr();
    if (!AKernelBudget::Affordable(std::size_t(count) * kBytesPerPolygonPoint))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepBuilderAPI_MakePolygon polygon;
            for (int i = 0; i < count; ++i)
            {
                if (i % kPointsPerBudgetCheck == 0 && AKernelBudget::Interrupted())
                    return ShapePtr();
                polygon.Add(ToPnt(points[i]));
            }
            if (close)
                polygon.Close();
            return MakeTopoShape(polygon.Shape());
        });
}

// The frame, angle and top radius of a cylinder or cone are finite (its radius and height are
// checked with their messages).
bool IsFiniteRevolvedShell(const AMath::Vector3& base, const AMath::Vector3& axis, double angle,
                           double topRadius = 0.0)
{
    return IsFinite(base) && IsFinite(axis) && std::isfinite(angle) && std::isfinite(topRadius);
}

// Closed shell of a cylinder or cone; an angle strictly inside (0, 360) degrees cuts a sector.
template <class Primitive> ShapePtr MakeRevolvedShell(Primitive& primitive, double angle)
{
    if (angle > 0.0 && angle < 360.0)
        primitive.Angle(angle * AMath::Math::fDeg2Rad);
    return MakeTopoShape(primitive.Shell());
}

} // namespace

ShapePtr ABrepTools::ReadBrepFile(const std::wstring& path, AProgressIndicator*)
{
    TopoDS_Shape shape;
    if (!ReadBrepText(path, shape))
    {
        // A read that a spent budget cut short is no fault of the file: whoever put the budget in force
        // says it stopped (a run's stop).
        if (!AKernelBudget::Interrupted())
            ReportUnreadable(path);
        return ShapePtr();
    }
    // Finite numbers can still place geometry past the range of a double (a location's scale times a
    // point): no finite box holds such a shape, and the display cannot mesh it.
    const ShapePtr read = MakeTopoShape(shape);
    if (std::isinf(read->GetReach()))
    {
        ReportUnreadable(path);
        return ShapePtr();
    }
    return read;
}

bool ABrepTools::SaveBrepFile(ShapePtr shape, const std::wstring& path, AProgressIndicator*)
{
    // A null shape would be written as a file that holds no shape and reads back as none.
    const TopoDS_Shape* s = ShapeOf(shape);
    if (!s)
        return false;
    return WriteBrepText(*s, path);
}

bool ABrepTools::SaveBrepFile(const std::list<ShapePtr>& shapes, const std::wstring& path,
                              AProgressIndicator*)
{
    return WriteBrepText(CompoundOf(shapes, "NULL TopoShape!"), path);
}

ShapePtr ABrepTools::MakeVertex(const AMath::Vector3& point)
{
    if (!IsFinite(point))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepBuilderAPI_MakeVertex vertex(ToPnt(point));
            return vertex.IsDone() ? MakeTopoShape(vertex.Shape()) : ShapePtr();
        });
}

ShapePtr ABrepTools::MakeLine(const AMath::Vector3& start, const AMath::Vector3& end)
{
    if (!IsFinite(start) || !IsFinite(end))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepBuilderAPI_MakeEdge edge(ToPnt(start), ToPnt(end));
            return edge.IsDone() ? MakeTopoShape(edge.Shape()) : ShapePtr();
        });
}

ShapePtr ABrepTools::MakeCircle(const AMath::Vector3& centre, double radius, const AMath::Vector3& normal)
{
    // The kernel would make a circle of radius 0: a closed edge of no length that no face takes.
    if (!IsPositive(radius) || !IsFinite(centre) || !IsFinite(normal))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&] { return MakeClosedCurveWire(gp_Circ(gp_Ax2(ToPnt(centre), ToDir(normal)), radius)); });
}

ShapePtr ABrepTools::MakeEllipse(const AMath::Vector3& centre, double majorRadius, double minorRadius,
                                 const AMath::Vector3& normal)
{
    // A minor radius of 0 would flatten the ellipse to a segment run through twice.
    if (!IsPositive(minorRadius) || !std::isfinite(majorRadius) || !IsFinite(centre) || !IsFinite(normal))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&] {
            return MakeClosedCurveWire(
                gp_Elips(gp_Ax2(ToPnt(centre), ToDir(normal)), majorRadius, minorRadius));
        });
}

ShapePtr ABrepTools::MakeArc(const AMath::Vector3& start, const AMath::Vector3& end,
                             const AMath::Vector3& centre)
{
    if (start == end || !IsFinite(start) || !IsFinite(end) || !IsFinite(centre))
        return ShapePtr();
    // A distance beyond the range of a float becomes an infinite radius.
    const float radius = static_cast<float>((start - centre).length());
    if (!std::isfinite(radius))
        return ShapePtr();
    AMath::Vector3 normal = (start - centre).crossProduct(end - centre);
    normal.normalise();
    if (normal == AMath::Vector3::ZERO)
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            const gp_Circ circle(gp_Ax2(ToPnt(centre), ToDir(normal)), radius);
            GC_MakeArcOfCircle arc(circle, ToPnt(start), ToPnt(end), Standard_False);
            const Handle(Geom_TrimmedCurve) curve = arc.Value();
            BRepBuilderAPI_MakeEdge edge(curve);
            return edge.IsDone() ? MakeTopoShape(edge.Shape()) : ShapePtr();
        });
}

ShapePtr ABrepTools::MakeArc3Pts(const AMath::Vector3& start, const AMath::Vector3& end,
                                 const AMath::Vector3& middle)
{
    if (!IsFinite(start) || !IsFinite(end) || !IsFinite(middle))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            GC_MakeArcOfCircle arc(ToPnt(start), ToPnt(middle), ToPnt(end));
            const Handle(Geom_TrimmedCurve) curve = arc.Value();
            if (curve.IsNull())
                return ShapePtr();
            BRepBuilderAPI_MakeEdge edge(curve);
            return edge.IsDone() ? MakeTopoShape(edge.Shape()) : ShapePtr();
        });
}

ShapePtr ABrepTools::MakeWire(const std::list<ShapePtr>& shapes)
{
    if (shapes.empty())
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepBuilderAPI_MakeWire wire;
            ShapeFix_ShapeTolerance tolerance;
            int added = 0;
            for (const ShapePtr& element : shapes)
            {
                // Adding an edge searches the wire made so far.
                if (++added % kEdgesPerBudgetCheck == 0 && AKernelBudget::Interrupted())
                    return ShapePtr();
                const TopoDS_Shape* s = ShapeOf(element);
                if (!s)
                    continue;
                const TopAbs_ShapeEnum kind = s->ShapeType();
                if (!AcAssert::Assert(kind == TopAbs_WIRE || kind == TopAbs_EDGE, "Invalid Shape!", __FILE__,
                                      __LINE__))
                    continue;
                tolerance.SetTolerance(*s, 1e-05, TopAbs_SHAPE);
                if (kind == TopAbs_WIRE)
                    wire.Add(TopoDS::Wire(*s));
                else
                    wire.Add(TopoDS::Edge(*s));
            }
            return wire.IsDone() ? MakeTopoShape(wire.Shape()) : ShapePtr();
        });
}

ShapePtr ABrepTools::MakeFace(ShapePtr wire, std::string* crossing)
{
    const TopoDS_Shape* s = ShapeOf(wire);
    if (!s)
        return ShapePtr();
    std::string where;
    const ShapePtr face = RunGuarded<ShapePtr>(
        [&]
        {
            // The builder makes a face of an open wire without a complaint.
            const TopoDS_Wire& bounds = TopoDS::Wire(*s);
            int edges = 0;
            for (TopoDS_Iterator edge(bounds); edge.More() && edges < kEdgesFacedInSteps; edge.Next())
                ++edges;
            ShapePtr made;
            if (edges >= kEdgesFacedInSteps)
            {
                const TopoDS_Face inSteps = FaceInSteps(bounds);
                made = inSteps.IsNull() ? ShapePtr() : MakeCheckedShape(inSteps, CHECK_BOUNDS);
            }
            else
            {
                BRepBuilderAPI_MakeFace builder(bounds, Standard_False);
                made = builder.IsDone() ? MakeCheckedShape(builder.Shape(), CHECK_BOUNDS) : ShapePtr();
            }
            if (!made)
                return made;
            // So does it of a wire that crosses itself: the face, and every solid made of it, is malformed.
            WireCrossing crossed;
            switch (FindWireCrossing(bounds, TopoDS::Face(ATopoShapeImpl::GetShape(made.get())), crossed))
            {
            case CrossingVerdict::UNCROSSED:
                return made;
            case CrossingVerdict::CROSSED:
                where = DescribeCrossing(crossed);
                return ShapePtr();
            case CrossingVerdict::STOPPED:
                break;
            }
            return ShapePtr();
        });
    if (!where.empty())
    {
        if (crossing)
            *crossing = where;
        else
            AcAssert::Assert(false, "the wire crosses itself (" + where + ")", __FILE__, __LINE__);
    }
    return face;
}

ShapePtr ABrepTools::MakeSphere(const AMath::Vector3& centre, double radius)
{
    if (!AcAssert::Assert(IsPositive(radius), "Invalid Radius!", __FILE__, __LINE__))
        return ShapePtr();
    if (!IsFinite(centre))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepPrimAPI_MakeSphere sphere(ToPnt(centre), radius);
            return MakeTopoShape(sphere.Shape());
        });
}

ShapePtr ABrepTools::MakeCompound(const std::list<ShapePtr>& shapes)
{
    return MakeTopoShape(CompoundOf(shapes, "NULL"));
}

ShapePtr ABrepTools::MakePolyline(const AMath::Vector3* points, int count)
{
    return MakePolygonWire(points, count, false);
}

ShapePtr ABrepTools::MakeSpline(const AMath::Vector3* points, int count)
{
    if (count < 2 || !points || !AreFinite(points, static_cast<std::size_t>(count)))
        return ShapePtr();
    if (!AKernelBudget::Affordable(std::size_t(count) * kBytesPerSplinePoint))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepBuilderAPI_MakeEdge edge(Occ::InterpolatingSpline(points, count));
            return MakeTopoShape(edge.Shape());
        });
}

ShapePtr ABrepTools::MakePolygon(const AMath::Vector3* points, int count)
{
    return MakePolygonWire(points, count, true);
}

ShapePtr ABrepTools::MakeShell(const std::list<ShapePtr>& shapes)
{
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepPrim_Builder builder;
            TopoDS_Shell shell;
            builder.MakeShell(shell);
            for (const ShapePtr& element : shapes)
            {
                const TopoDS_Shape* s = ShapeOf(element);
                if (s && s->ShapeType() == TopAbs_FACE)
                    builder.AddShellFace(shell, TopoDS::Face(*s));
            }
            return MakeTopoShape(shell);
        });
}

ShapePtr ABrepTools::MakeSolid(const std::list<ShapePtr>& shapes)
{
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepBuilderAPI_MakeSolid solid;
            // The faces bound the solid together, as one shell: it closes when they share their edges.
            BRepPrim_Builder builder;
            TopoDS_Shell faces;
            builder.MakeShell(faces);
            // What sewing joins when the faces and shells do not close by their shared edges: each face
            // given, and the faces of each shell given.
            BRepBuilderAPI_Sewing sewing;
            // The shells of the solids given, which closed before.
            std::vector<TopoDS_Shell> closedShells;
            bool anyFace = false;
            bool anyShell = false;
            bool anyToSew = false;
            std::vector<TopoDS_Shape> toSew;
            for (const ShapePtr& element : shapes)
            {
                const TopoDS_Shape* s = ShapeOf(element);
                if (!s)
                    continue;
                switch (s->ShapeType())
                {
                case TopAbs_FACE:
                    builder.AddShellFace(faces, TopoDS::Face(*s));
                    sewing.Add(*s);
                    toSew.push_back(*s);
                    anyFace = anyToSew = true;
                    break;
                case TopAbs_SHELL:
                    solid.Add(TopoDS::Shell(*s));
                    sewing.Add(*s);
                    toSew.push_back(*s);
                    anyShell = anyToSew = true;
                    break;
                case TopAbs_SOLID:
                    for (TopExp_Explorer shells(*s, TopAbs_SHELL, TopAbs_SHAPE); shells.More(); shells.Next())
                    {
                        solid.Add(TopoDS::Shell(shells.Current()));
                        closedShells.push_back(TopoDS::Shell(shells.Current()));
                        anyShell = true;
                    }
                    break;
                default:
                    break;
                }
            }
            if (anyFace)
                solid.Add(faces);
            // The builder makes a solid of no shell, and of shells that do not close, without a complaint.
            if ((!anyFace && !anyShell) || !solid.IsDone())
                return ShapePtr();
            if (const ShapePtr closed = MakeCheckedShape(solid.Solid(), CHECK_SHELLS))
                return closed;
            // The check ends early once a budget is spent; the sewing is not begun then.
            // Nor when it must leave an edge free: its gathering of free edges is then long for nothing.
            return anyToSew && !AKernelBudget::Interrupted() && SewingMayClose(toSew, sewing.Tolerance())
                       ? SewnSolid(sewing, closedShells)
                       : ShapePtr();
        });
}

ShapePtr ABrepTools::MakeCylinder(const AMath::Vector3& base, const AMath::Vector3& axis, double radius,
                                  double height, double angle)
{
    if (!AcAssert::Assert(IsPositive(radius), "", __FILE__, __LINE__))
        return ShapePtr();
    if (!AcAssert::Assert(IsPositive(height), "", __FILE__, __LINE__))
        return ShapePtr();
    if (!IsFiniteRevolvedShell(base, axis, angle))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepPrim_Cylinder cylinder(gp_Ax2(ToPnt(base), ToDir(axis)), radius, height);
            return MakeRevolvedShell(cylinder, angle);
        });
}

ShapePtr ABrepTools::MakeBox(const AMath::Vector3& corner, const AMath::Vector3& axis,
                             const AMath::Vector3& size)
{
    if (!IsFinite(corner) || !IsFinite(axis) || !IsFinite(size))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepPrimAPI_MakeBox box(gp_Ax2(ToPnt(corner), ToDir(axis)), size.x, size.y, size.z);
            return MakeTopoShape(box.Solid());
        });
}

ShapePtr ABrepTools::MakeCone(const AMath::Vector3& base, const AMath::Vector3& axis, double baseRadius,
                              double height, double topRadius, double angle)
{
    if (!AcAssert::Assert(IsPositive(baseRadius), "", __FILE__, __LINE__))
        return ShapePtr();
    if (!AcAssert::Assert(IsPositive(height), "", __FILE__, __LINE__))
        return ShapePtr();
    if (!IsFiniteRevolvedShell(base, axis, angle, topRadius))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepPrim_Cone cone(gp_Ax2(ToPnt(base), ToDir(axis)), baseRadius, topRadius, height);
            return MakeRevolvedShell(cone, angle);
        });
}

} // namespace ZymCore
