// AFeatureTools' modelling operations, APipeShellParam and ACurveTools::SplineToSegments.
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/ACurveTools.h>
#include <ZymGeomCore/APipeShellParam.h>
#include "MakeTopoShape.h"
#include "OccConvert.h"
#include "WireCrossing.h"

#include <ZymCoreService/AcAssert.h>

#include <ZymGeomCore/AKernelProgress.h>
#include <ZymGeomCore/AShapeOccurrences.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepLib.hxx>
#include <Geom_Plane.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepFilletAPI_MakeFillet2d.hxx>
#include <ChFi3d_ChBuilder.hxx>
#include <ChFiDS_Spine.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <string>

namespace ZymCore
{

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

using Occ::IsFinite;
using Occ::ShapeOf;
using Occ::ToDir;
using Occ::ToPnt;
using Occ::ToVec;

// Revolutions by less than this many radians are taken as a request for the full turn.
const double kSmallestRevolution = 0.01;

// The wire of an edge or a wire; a null wire for any other kind.
TopoDS_Wire AsWire(const TopoDS_Shape& shape)
{
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    if (shape.ShapeType() == TopAbs_EDGE)
        return BRepBuilderAPI_MakeWire(TopoDS::Edge(shape)).Wire();
    return TopoDS_Wire();
}

// False, after saying so with `name`, when a closed section on a plane crosses itself: the cap the kernel
// makes of it and the walls it sweeps from it cross too. False as well once a budget in force is spent.
bool Uncrossed(const TopoDS_Shape& section, const std::string& name)
{
    if (section.ShapeType() != TopAbs_WIRE)
        return true;
    WireCrossing crossing;
    switch (FindWireCrossing(TopoDS::Wire(section), crossing))
    {
    case CrossingVerdict::UNCROSSED:
        return true;
    case CrossingVerdict::CROSSED:
        AcAssert::Assert(false, name + " crosses itself (" + DescribeCrossing(crossing) + ")", __FILE__,
                         __LINE__);
        return false;
    case CrossingVerdict::STOPPED:
        break;
    }
    return false;
}

// The vertex that places a section at a point of the path: the path's own vertex at that point when it
// has one, else a new vertex there. OpenCASCADE 7.6 places a section only at a vertex of the path's
// own topology; for any other vertex it raises, which fails the sweep.
TopoDS_Vertex SectionLocation(const TopoDS_Wire& path, const gp_Pnt& point)
{
    for (TopExp_Explorer vertex(path, TopAbs_VERTEX); vertex.More(); vertex.Next())
    {
        const TopoDS_Vertex& candidate = TopoDS::Vertex(vertex.Current());
        if (BRep_Tool::Pnt(candidate).Distance(point) <= BRep_Tool::Tolerance(candidate))
            return candidate;
    }
    return BRepBuilderAPI_MakeVertex(point).Vertex();
}

// The edges looked at for faces in one surface between two questions to the budgets in force.
const int kEdgesPerUnificationCheck = 1024;

// What rounding one corner of a face costs the kernel (the arc, the two trimmed sides and their
// vertices, in the face it rebuilds), at the least: a face whose corners alone are beyond the caller's
// budget is not begun.
const std::size_t kBytesPerFilletedCorner = 2048;

// A copy of the shape whose edges on planes carry their curves on those planes. The kernel finds such
// a curve again by projection at every question otherwise, and the fillets and chamfers ask for every
// edge of a face whenever they look at the face.
TopoDS_Shape WithPlanarCurves(const TopoDS_Shape& shape)
{
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(shape, Standard_False).Shape();
    for (TopExp_Explorer face(copy, TopAbs_FACE); face.More(); face.Next())
    {
        const TopoDS_Face& f = TopoDS::Face(face.Current());
        TopLoc_Location location;
        if (!Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(f, location)).IsNull())
            for (TopExp_Explorer edge(f, TopAbs_EDGE); edge.More(); edge.Next())
                BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(edge.Current()), f);
    }
    return copy;
}

// Whether two faces that meet along an edge lie in one surface: both on one plane, or on the same surface
// of the kernel's. A Boolean leaves the faces of its operands that lie in one plane apart, meeting along an
// edge that no bevel or rounding can follow.
bool InOneSurface(const TopoDS_Face& a, const TopoDS_Face& b)
{
    TopLoc_Location atA, atB;
    const Handle(Geom_Surface)& surfaceA = BRep_Tool::Surface(a, atA);
    const Handle(Geom_Surface)& surfaceB = BRep_Tool::Surface(b, atB);
    if (surfaceA.IsNull() || surfaceB.IsNull())
        return false;
    if (surfaceA == surfaceB && atA.IsEqual(atB))
        return true;
    const Handle(Geom_Plane) planeA = Handle(Geom_Plane)::DownCast(surfaceA);
    const Handle(Geom_Plane) planeB = Handle(Geom_Plane)::DownCast(surfaceB);
    if (planeA.IsNull() || planeB.IsNull())
        return false;
    const gp_Pln onA = planeA->Pln().Transformed(atA.Transformation());
    const gp_Pln onB = planeB->Pln().Transformed(atB.Transformation());
    return onA.Axis().IsParallel(onB.Axis(), Precision::Angular()) &&
           onA.Distance(onB.Location()) <= Precision::Confusion();
}

// The shape with the faces that lie in one surface merged into one face, and the edges that then run on
// from each other along one curve into one edge; the shape itself, at the cost of a look at each edge,
// when no two faces that meet lie in one surface. The kernel's unification leaves the shape given as it
// was. A null shape once a budget in force is spent.
TopoDS_Shape Unified(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
    bool merges = false;
    for (int i = 1; i <= faces.Extent() && !merges; ++i)
    {
        if (i % kEdgesPerUnificationCheck == 0 && AKernelBudget::Interrupted())
            return TopoDS_Shape();
        const TopTools_ListOfShape& beside = faces(i);
        if (beside.Extent() == 2 && !beside.First().IsSame(beside.Last()))
            merges = InOneSurface(TopoDS::Face(beside.First()), TopoDS::Face(beside.Last()));
    }
    if (!merges)
        return shape;
    ShapeUpgrade_UnifySameDomain unify(shape, Standard_True, Standard_True, Standard_False);
    // Every edge is bevelled or rounded: nothing needs to be followed through the merge.
    unify.History().Nullify();
    unify.Build();
    return unify.Shape().IsNull() ? shape : unify.Shape();
}

// "the edge from (0, 0, 10) to (30, 0, 10)".
std::string EdgeText(const TopoDS_Edge& edge)
{
    TopoDS_Vertex from, to;
    TopExp::Vertices(edge, from, to);
    if (from.IsNull() || to.IsNull())
        return "an edge";
    if (from.IsSame(to))
        return "the closed edge through " + PointText(BRep_Tool::Pnt(from));
    return "the edge from " + PointText(BRep_Tool::Pnt(from)) + " to " + PointText(BRep_Tool::Pnt(to));
}

// Says, when the kernel's builder of fillets or chamfers tells, at which edge or corner it failed and why:
// "the kernel could not bevel the edge from (0, 0, 10) to (30, 0, 10): no bevel of those distances fits
// between the faces beside it". Says nothing when it does not tell, and when a budget cut it short.
// `firstEdge` gives the first edge of a contour of the builder's.
template <class Builder, class FirstEdge>
void ReportFailure(const Builder& builder, FirstEdge firstEdge, bool round)
{
    if (AKernelBudget::Interrupted())
        return;
    const std::string feature = round ? "a rounding of that radius" : "a bevel of those distances";
    for (int i = 1; i <= builder.NbFaultyContours(); ++i)
    {
        const int contour = builder.FaultyContour(i);
        const TopoDS_Edge edge = firstEdge(contour);
        if (edge.IsNull())
            continue;
        std::string why;
        switch (builder.StripeStatus(contour))
        {
        case ChFiDS_StartsolFailure:
            why = "no " + feature.substr(2) + " fits between the faces beside it";
            break;
        case ChFiDS_WalkingFailure:
            why = feature + " could not be carried along it between the faces beside it";
            break;
        case ChFiDS_TwistedSurface:
            why = feature + " would twist along it";
            break;
        default:
            why = "the kernel found no surface for " + feature + " along it";
            break;
        }
        AcAssert::Assert(false,
                         std::string("the kernel could not ") + (round ? "round " : "bevel ") +
                             EdgeText(edge) + ": " + why,
                         __FILE__, __LINE__);
        return;
    }
    if (builder.NbFaultyVertices() > 0)
        AcAssert::Assert(false,
                         std::string("the kernel could not join the ") + (round ? "roundings" : "bevels") +
                             " of the edges that meet at " +
                             PointText(BRep_Tool::Pnt(builder.FaultyVertex(1))),
                         __FILE__, __LINE__);
}

ShapePtr Fillet2d(const TopoDS_Face& face, double radius)
{
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
    if (!AKernelBudget::Affordable(std::size_t(vertices.Extent()) * kBytesPerFilletedCorner))
        return ShapePtr();
    BRepFilletAPI_MakeFillet2d fillet(face);
    if (fillet.Status() == ChFi2d_NotPlanar)
        return ShapePtr();
    // Each corner rebuilds the face, so the corners cost the square of the sides: the budgets are
    // asked at every one.
    for (int i = 1; i <= vertices.Extent(); ++i)
    {
        if (AKernelBudget::Interrupted())
            return ShapePtr();
        fillet.AddFillet(TopoDS::Vertex(vertices(i)), radius);
    }
    fillet.Build();
    if (fillet.Status() != ChFi2d_IsDone)
        return ShapePtr();
    return MakeCheckedShape(fillet.Shape());
}

ShapePtr Fillet3d(const TopoDS_Shape& input, double radius)
{
    const TopoDS_Shape unified = Unified(input);
    if (unified.IsNull())
        return ShapePtr();
    const TopoDS_Shape shape = WithPlanarCurves(unified);
    BRepFilletAPI_MakeFillet fillet(shape, ChFi3d_Rational);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    // Adding an edge walks the contour of the edges that continue it smoothly (on a prism of many sides,
    // all of them), so a large shape spends its time here, before the build: the budgets are asked at
    // every edge.
    for (int i = 1; i <= edges.Extent(); ++i)
    {
        if (AKernelBudget::Interrupted())
            return ShapePtr();
        fillet.Add(radius, TopoDS::Edge(edges(i)));
    }
    const Handle(AKernelProgress) progress = new AKernelProgress();
    fillet.Build(progress->Start());
    if (progress->Stopped())
        return ShapePtr();
    if (!fillet.IsDone())
    {
        ReportFailure(
            fillet,
            [&](int contour)
            { return fillet.NbEdges(contour) > 0 ? fillet.Edge(contour, 1) : TopoDS_Edge(); },
            true);
        return ShapePtr();
    }
    return MakeCheckedShape(fillet.Shape());
}

// What sweeping one edge costs the kernel (its face, surface, side edges and vertices), at the least.
const std::size_t kBytesPerSweptEdge = 2048;

// The edges the kernel sweeps: every occurrence, counted without a walk over them.
std::size_t EdgesOf(const TopoDS_Shape& shape)
{
    const std::uint64_t edges = AShapeOccurrences(TopAbs_EDGE).Of(shape);
    return edges > std::size_t(-1) ? std::size_t(-1) : std::size_t(edges);
}

// False when `edges` swept along a path of `pathEdges` edges make more faces than the budgets in force
// can afford. An extrusion, a revolution and the kernel's pipe shell take no progress range: once
// begun they run to their end.
bool AffordsSweep(std::size_t edges, std::size_t pathEdges = 1)
{
    // The product of two counts can overflow where each one fits.
    if (pathEdges != 0 && edges > std::size_t(-1) / kBytesPerSweptEdge / pathEdges)
        return AKernelBudget::Affordable(std::size_t(-1));
    return AKernelBudget::Affordable(edges * pathEdges * kBytesPerSweptEdge);
}

// What lofting one edge of a section to the next costs the kernel, at the least: a loft of 200 sections of
// 200 edges grows the heap by 384 MiB.
const std::size_t kBytesPerLoftedFace = 8192;

bool AffordsSweep(const TopoDS_Shape& shape)
{
    return !AKernelBudget::Current() || AffordsSweep(EdgesOf(shape));
}

} // namespace

ShapePtr AFeatureTools::Extrude(ShapePtr shape, double height, const AMath::Vector3& direction)
{
    const TopoDS_Shape* s = ShapeOf(shape);
    // The product can overflow where its factors do not.
    const AMath::Vector3 sweep = direction * height;
    if (!s || !IsFinite(direction) || !std::isfinite(height) || !IsFinite(sweep))
        return ShapePtr();
    if (!AffordsSweep(*s))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepPrimAPI_MakePrism prism(*s, ToVec(sweep), Standard_False, Standard_True);
            if (!prism.IsDone())
                return ShapePtr();
            return MakeTopoShape(prism.Shape());
        });
}

ShapePtr AFeatureTools::Revol(ShapePtr shape, const AMath::Vector3& point, const AMath::Vector3& direction,
                              double angle)
{
    const TopoDS_Shape* s = ShapeOf(shape);
    if (!s || !IsFinite(point) || !IsFinite(direction) || !std::isfinite(angle))
        return ShapePtr();
    if (!AffordsSweep(*s))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            const gp_Ax1 axis(ToPnt(point), ToDir(direction));
            // A revolution that is not done still gives a handle, holding a null shape.
            const auto result = [](BRepPrimAPI_MakeRevol& revol)
            { return MakeTopoShape(revol.IsDone() ? revol.Shape() : TopoDS_Shape()); };
            if (angle >= kSmallestRevolution && angle <= 2.0 * M_PI)
            {
                BRepPrimAPI_MakeRevol revol(*s, axis, angle, Standard_False);
                return result(revol);
            }
            BRepPrimAPI_MakeRevol revol(*s, axis, Standard_False);
            return result(revol);
        });
}

ShapePtr AFeatureTools::Boolean(ShapePtr a, ShapePtr b, ABooleanOp op)
{
    if (!AcAssert::Assert(op == BOOLEAN_FUSE || op == BOOLEAN_COMMON || op == BOOLEAN_CUT,
                          "Invalid Boolean type!", __FILE__, __LINE__))
        return ShapePtr();
    const TopoDS_Shape* sa = ShapeOf(a);
    const TopoDS_Shape* sb = ShapeOf(b);
    if (!sa || !sb)
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            TopoDS_Shape result;
            const Handle(AKernelProgress) progress = new AKernelProgress();
            // Shape() raises when the operation is not done.
            if (op == BOOLEAN_FUSE)
                result = BRepAlgoAPI_Fuse(*sa, *sb, progress->Start()).Shape();
            else if (op == BOOLEAN_COMMON)
                result = BRepAlgoAPI_Common(*sa, *sb, progress->Start()).Shape();
            else
                result = BRepAlgoAPI_Cut(*sa, *sb, progress->Start()).Shape();
            if (result.IsNull() || progress->Stopped())
                return ShapePtr();
            return MakeTopoShape(result);
        });
}

ShapePtr AFeatureTools::Fillet(ShapePtr shape, double radius)
{
    const TopoDS_Shape* s = ShapeOf(shape);
    if (!s || s->ShapeType() > TopAbs_FACE || !std::isfinite(radius))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            if (s->ShapeType() == TopAbs_FACE)
                return Fillet2d(TopoDS::Face(*s), radius);
            return Fillet3d(*s, radius);
        });
}

ShapePtr AFeatureTools::Chamfer(ShapePtr shape, double first, double second)
{
    const TopoDS_Shape* s = ShapeOf(shape);
    if (!s || !std::isfinite(first) || !std::isfinite(second))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            const TopoDS_Shape unified = Unified(*s);
            if (unified.IsNull())
                return ShapePtr();
            const TopoDS_Shape own = WithPlanarCurves(unified);
            ChFi3d_ChBuilder chamfer(own);
            TopTools_IndexedDataMapOfShapeListOfShape faces;
            TopExp::MapShapesAndAncestors(own, TopAbs_EDGE, TopAbs_FACE, faces);
            // An edge without a face raises here, which fails the whole chamfer.
            // As for the fillet, the time goes in adding the edges.
            for (int i = 1; i <= faces.Extent(); ++i)
            {
                if (AKernelBudget::Interrupted())
                    return ShapePtr();
                chamfer.Add(first, second, TopoDS::Edge(faces.FindKey(i)), TopoDS::Face(faces(i).First()));
            }
            chamfer.Compute();
            if (!chamfer.IsDone())
            {
                ReportFailure(
                    chamfer,
                    [&](int contour)
                    {
                        const Handle(ChFiDS_Spine) spine = chamfer.Value(contour);
                        return spine.IsNull() || spine->NbEdges() < 1 ? TopoDS_Edge() : spine->Edges(1);
                    },
                    false);
                return ShapePtr();
            }
            if (AKernelBudget::Interrupted())
                return ShapePtr();
            return MakeCheckedShape(chamfer.Shape());
        });
}

namespace
{
// "a face", "an edge": a kind of shape as a sentence names it.
const char* KindOf(TopAbs_ShapeEnum kind)
{
    static const char* const kNames[] = {"a compound", "a compound solid", "a solid",  "a shell", "a face",
                                         "a wire",     "an edge",          "a vertex", "a shape"};
    return kNames[kind >= TopAbs_COMPOUND && kind <= TopAbs_SHAPE ? kind : TopAbs_SHAPE];
}
} // namespace

ShapePtr AFeatureTools::MakeLoft(const std::list<ShapePtr>& sections, bool solid)
{
    if (sections.size() < 2)
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepOffsetAPI_ThruSections loft(solid, Standard_False, 1e-06);
            int added = 0;
            int place = 0;
            for (const ShapePtr& section : sections)
            {
                const std::string which = "section " + std::to_string(++place);
                const TopoDS_Shape* s = ShapeOf(section);
                if (!AcAssert::Assert(s != nullptr, which + " is empty", __FILE__, __LINE__))
                    continue;
                if (!AcAssert::Assert(s->ShapeType() == TopAbs_WIRE || s->ShapeType() == TopAbs_EDGE,
                                      which + " is " + KindOf(s->ShapeType()) + ", not a wire or an edge",
                                      __FILE__, __LINE__))
                    continue;
                if (!Uncrossed(*s, which))
                    return ShapePtr();
                loft.AddWire(AsWire(*s));
                ++added;
            }
            // The kernel's loft through a single section does not fail cleanly: it crashes.
            if (added < 2)
                return ShapePtr();
            // The kernel's loft asks its progress range too seldom to be stopped inside: one whose faces
            // (an edge of each section to the next) the memory left cannot hold is not begun.
            if (AKernelBudget::Current())
            {
                std::size_t edges = 0;
                for (const ShapePtr& section : sections)
                    if (const TopoDS_Shape* s = ShapeOf(section))
                        edges += EdgesOf(*s);
                const std::size_t bytes = edges > std::size_t(-1) / kBytesPerLoftedFace
                                              ? std::size_t(-1)
                                              : edges * kBytesPerLoftedFace;
                if (!AKernelBudget::Affordable(bytes))
                    return ShapePtr();
            }
            loft.CheckCompatibility(Standard_False);
            const Handle(AKernelProgress) progress = new AKernelProgress();
            loft.Build(progress->Start());
            if (!loft.IsDone() || progress->Stopped())
                return ShapePtr();
            return MakeCheckedShape(loft.Shape());
        });
}

ShapePtr AFeatureTools::MakePipeShell(const APipeShellParam& param)
{
    const TopoDS_Shape* spine = ShapeOf(param.m_Spine);
    if (!spine)
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            const TopoDS_Wire path = AsWire(*spine);
            if (path.IsNull())
                return ShapePtr();
            if (AKernelBudget::Current())
            {
                std::size_t profileEdges = 0;
                for (const APipeShellParam::SectionProfile& profile : param.m_Profiles)
                    if (const TopoDS_Shape* section = ShapeOf(profile.m_Profile))
                        profileEdges += EdgesOf(*section);
                if (!AffordsSweep(profileEdges, EdgesOf(path)))
                    return ShapePtr();
            }
            // The pipe shell sweeps wires only; one face, holes and all, is swept by the kernel's pipe,
            // which takes that one profile in the default orientation (mode 0, Frenet) at its own place.
            const TopoDS_Shape* first =
                param.m_Profiles.empty() ? nullptr : ShapeOf(param.m_Profiles.front().m_Profile);
            if (first && first->ShapeType() == TopAbs_FACE)
            {
                if (param.m_Profiles.size() != 1 || param.m_Mode != 0 ||
                    param.m_Profiles.front().m_UseLocation)
                    return ShapePtr();
                BRepOffsetAPI_MakePipe pipe(path, *first, GeomFill_IsFrenet);
                if (!pipe.IsDone() || AKernelBudget::Interrupted())
                    return ShapePtr();
                return MakeCheckedShape(pipe.Shape());
            }
            BRepOffsetAPI_MakePipeShell pipe(path);
            const bool needsAuxiliary = param.m_Mode == 3 || param.m_Mode == 4;
            const TopoDS_Shape* auxiliary = ShapeOf(param.m_Auxiliary);
            if (needsAuxiliary && !AcAssert::Assert(auxiliary != nullptr, "", __FILE__, __LINE__))
                return ShapePtr();
            switch (param.m_Mode)
            {
            case 0:
                pipe.SetMode(Standard_True);
                break;
            case 1:
                if (!IsFinite(param.m_Location) || !IsFinite(param.m_Direction))
                    return ShapePtr();
                pipe.SetMode(gp_Ax2(ToPnt(param.m_Location), ToDir(param.m_Direction)));
                break;
            case 2:
                if (!IsFinite(param.m_Direction))
                    return ShapePtr();
                pipe.SetMode(ToDir(param.m_Direction));
                break;
            case 3:
                pipe.SetMode(*auxiliary);
                break;
            case 4:
            {
                const TopoDS_Wire auxiliaryPath = AsWire(*auxiliary);
                if (auxiliaryPath.IsNull())
                    return ShapePtr();
                pipe.SetMode(auxiliaryPath, param.m_CurvilinearEquivalence,
                             param.m_KeepContact ? BRepFill_Contact : BRepFill_NoContact);
                break;
            }
            default:
                break;
            }
            if (!AcAssert::Assert(!param.m_Profiles.empty(), "", __FILE__, __LINE__))
                return ShapePtr();
            int position = 0;
            for (const APipeShellParam::SectionProfile& profile : param.m_Profiles)
            {
                ++position;
                const TopoDS_Shape* section = ShapeOf(profile.m_Profile);
                if (!AcAssert::Assert(section != nullptr, "", __FILE__, __LINE__))
                    continue;
                if (!Uncrossed(*section, param.m_Profiles.size() == 1
                                             ? std::string("the profile")
                                             : "profile " + std::to_string(position)))
                    return ShapePtr();
                if (profile.m_UseLocation)
                {
                    // A place that is not finite is off the path, as any other place off its vertices.
                    if (!IsFinite(profile.m_Location))
                        return ShapePtr();
                    pipe.Add(*section, SectionLocation(path, ToPnt(profile.m_Location)),
                             profile.m_WithContact, profile.m_WithCorrection);
                }
                else
                {
                    pipe.Add(*section, profile.m_WithContact, profile.m_WithCorrection);
                }
            }
            const Handle(AKernelProgress) progress = new AKernelProgress();
            pipe.Build(progress->Start());
            if (!pipe.IsDone() || progress->Stopped() || !pipe.MakeSolid())
                return ShapePtr();
            return MakeCheckedShape(pipe.Shape());
        });
}

ShapePtr AFeatureTools::SurfaceSection(ShapePtr a, ShapePtr b)
{
    const TopoDS_Shape* sa = ShapeOf(a);
    const TopoDS_Shape* sb = ShapeOf(b);
    if (!sa || !sb)
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepAlgoAPI_Section section(*sa, *sb, Standard_False);
            const Handle(AKernelProgress) progress = new AKernelProgress();
            section.Build(progress->Start());
            if (!section.IsDone() || progress->Stopped())
                return ShapePtr();
            BRepBuilderAPI_MakeWire wire;
            for (TopExp_Explorer edge(section.Shape(), TopAbs_EDGE); edge.More(); edge.Next())
            {
                // Adding an edge searches the wire made so far.
                if (AKernelBudget::Interrupted())
                    return ShapePtr();
                wire.Add(TopoDS::Edge(edge.Current()));
            }
            if (!wire.IsDone())
                return ShapePtr();
            return MakeTopoShape(wire.Wire());
        });
}

APipeShellParam::SectionProfile::SectionProfile()
    : m_WithContact(false), m_WithCorrection(false), m_UseLocation(false)
{
}

APipeShellParam::APipeShellParam() : m_Mode(0), m_CurvilinearEquivalence(false), m_KeepContact(false) {}

APipeShellParam::APipeShellParam(const APipeShellParam& other) = default;

APipeShellParam& APipeShellParam::operator=(const APipeShellParam& other) = default;

APipeShellParam::~APipeShellParam() {}

void APipeShellParam::AddProfile(const SectionProfile& profile)
{
    m_Profiles.push_back(profile);
}

bool ACurveTools::SplineToSegments(const std::vector<AMath::Vector3>& points, int segments,
                                   std::vector<AMath::Vector3>& out)
{
    if (points.size() < 3 || segments < 2 || !Occ::AreFinite(points.data(), points.size()))
        return false;
    // Sampled into a vector of its own, so that out changes only on success.
    std::vector<AMath::Vector3> samples;
    const bool sampled = RunGuarded<bool>(
        [&]
        {
            const Handle(Geom_BSplineCurve) curve =
                Occ::InterpolatingSpline(points.data(), static_cast<int>(points.size()));
            const double u0 = curve->FirstParameter(), u1 = curve->LastParameter();
            const double step = (u1 - u0) / segments;
            samples.resize(static_cast<std::size_t>(segments) + 1);
            for (int i = 0; i < segments; ++i)
                samples[i] = Occ::ToVector3(curve->Value(u0 + i * step));
            samples[segments] = Occ::ToVector3(curve->Value(u1));
            return true;
        });
    if (!sampled)
        return false;
    out.swap(samples);
    return true;
}

} // namespace ZymCore
