// AKernelBudget: the budgets in force on each thread.
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <BRep_CurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Iterator.hxx>

#include <unordered_set>
#include <vector>

namespace ZymCore
{

namespace
{
// Innermost budget of this thread, and head of a chain that goes outwards through m_Outer. It is
// null outside every Scope, and a new thread starts without one, whatever its creator has in
// force.
thread_local AKernelBudget* tInForce = nullptr;

// One vertex, edge or face with its geometry, as the kernel holds it, at the least (a shell of
// separate triangles takes about 2,200 bytes a triangle: a face, three edges and three vertices).
const std::size_t kBytesPerSubShape = 320;
// One pole of a spline or Bezier geometry with its flat knot, and one knot with its multiplicity.
const std::size_t kBytesPerPole = 32;
const std::size_t kBytesPerKnot = 16;

// What the poles and knots of a 3-D curve's geometry take, through the trims and offsets around it.
std::size_t GeometryBytes(Handle(Geom_Curve) curve)
{
    // Each pass either counts a curve or peels one trim or offset off it; the bound of 8 passes
    // ends the walk on deep nesting. A spline of 10 poles and 8 distinct knots gives 10 * 32 + 8 *
    // 16 = 448 bytes, and the same spline inside a trim gives the same.
    for (int depth = 0; depth < 8 && !curve.IsNull(); ++depth)
    {
        if (const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve))
            return std::size_t(spline->NbPoles()) * kBytesPerPole +
                   std::size_t(spline->NbKnots()) * kBytesPerKnot;
        if (const Handle(Geom_BezierCurve) bezier = Handle(Geom_BezierCurve)::DownCast(curve))
            return std::size_t(bezier->NbPoles()) * kBytesPerPole;
        if (const Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
            curve = trimmed->BasisCurve();
        else if (const Handle(Geom_OffsetCurve) offset = Handle(Geom_OffsetCurve)::DownCast(curve))
            curve = offset->BasisCurve();
        else
            break;
    }
    // Lines, circles and other curves without poles end here, as does a null handle;
    // kBytesPerSubShape stands for their geometry.
    return 0;
}

// The same count for the curves an edge has in the parameter space of its faces.
std::size_t GeometryBytes(Handle(Geom2d_Curve) curve)
{
    for (int depth = 0; depth < 8 && !curve.IsNull(); ++depth)
    {
        if (const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(curve))
            return std::size_t(spline->NbPoles()) * kBytesPerPole +
                   std::size_t(spline->NbKnots()) * kBytesPerKnot;
        if (const Handle(Geom2d_BezierCurve) bezier = Handle(Geom2d_BezierCurve)::DownCast(curve))
            return std::size_t(bezier->NbPoles()) * kBytesPerPole;
        if (const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve))
            curve = trimmed->BasisCurve();
        else if (const Handle(Geom2d_OffsetCurve) offset = Handle(Geom2d_OffsetCurve)::DownCast(curve))
            curve = offset->BasisCurve();
        else
            break;
    }
    return 0;
}

// The poles of a surface form a grid, so their number is a product, widened to size_t before it is
// multiplied, while the knots of the two directions add up. With 4 by 5 poles and 2 and 3 knots:
// 20 * 32 + 5 * 16 = 720 bytes. Planes and other kinds not named here count 0.
std::size_t GeometryBytes(Handle(Geom_Surface) surface)
{
    for (int depth = 0; depth < 8 && !surface.IsNull(); ++depth)
    {
        if (const Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface))
            return std::size_t(spline->NbUPoles()) * std::size_t(spline->NbVPoles()) * kBytesPerPole +
                   (std::size_t(spline->NbUKnots()) + std::size_t(spline->NbVKnots())) * kBytesPerKnot;
        if (const Handle(Geom_BezierSurface) bezier = Handle(Geom_BezierSurface)::DownCast(surface))
            return std::size_t(bezier->NbUPoles()) * std::size_t(bezier->NbVPoles()) * kBytesPerPole;
        if (const Handle(Geom_RectangularTrimmedSurface) trimmed =
                Handle(Geom_RectangularTrimmedSurface)::DownCast(surface))
            surface = trimmed->BasisSurface();
        else if (const Handle(Geom_OffsetSurface) offset = Handle(Geom_OffsetSurface)::DownCast(surface))
            surface = offset->BasisSurface();
        else
            break;
    }
    return 0;
}

// What the poles of an edge's curve and of its curves on faces take.
std::size_t GeometryBytesOfEdge(const TopoDS_Shape& edge)
{
    const Handle(BRep_TEdge) tedge = Handle(BRep_TEdge)::DownCast(edge.TShape());
    if (tedge.IsNull())
        return 0;
    std::size_t bytes = 0;
    for (BRep_ListIteratorOfListOfCurveRepresentation it(tedge->Curves()); it.More(); it.Next())
    {
        // An edge usually has one 3-D curve and a parameter curve for each face it bounds. A seam,
        // where a closed surface meets itself, has two on the same face, hence PCurve2 inside the
        // branch for PCurve. A null curve is harmless, as GeometryBytes gives 0 for it.
        const Handle(BRep_CurveRepresentation)& representation = it.Value();
        if (representation->IsCurve3D())
            bytes += GeometryBytes(representation->Curve3D());
        else if (representation->IsCurveOnSurface())
        {
            bytes += GeometryBytes(representation->PCurve());
            if (representation->IsCurveOnClosedSurface())
                bytes += GeometryBytes(representation->PCurve2());
        }
    }
    return bytes;
}

// Counts the surface alone; BytesOf reaches the face's edges by its own walk and adds them there.
std::size_t GeometryBytesOfFace(const TopoDS_Shape& face)
{
    const Handle(BRep_TFace) tface = Handle(BRep_TFace)::DownCast(face.TShape());
    return tface.IsNull() ? 0 : GeometryBytes(tface->Surface());
}
} // namespace

AKernelBudget::~AKernelBudget() {}

// The size is ignored: a budget that keeps this answer never makes Affordable refuse.
bool AKernelBudget::Afford(std::size_t)
{
    return true;
}

// A budget nested in another is over as soon as either is spent, so an inner one cannot extend the
// time or work an outer one grants.
bool AKernelBudget::IsSpentHereOrOuter()
{
    for (AKernelBudget* budget = this; budget; budget = budget->m_Outer)
        if (budget->IsSpent())
            return true;
    return false;
}

AKernelBudget* AKernelBudget::Current()
{
    return tInForce;
}

// Without a budget in force nothing is interrupted. Long waits ask this repeatedly, as the polling
// loops of AHelperProgram do between waits of at most 100 ms.
bool AKernelBudget::Interrupted()
{
    return tInForce && tInForce->IsSpentHereOrOuter();
}

// Every budget of the chain has to agree: an inner one that affords the bytes does not help if an
// outer one refuses. With none in force any size is affordable.
bool AKernelBudget::Affordable(std::size_t bytes)
{
    for (AKernelBudget* budget = tInForce; budget; budget = budget->m_Outer)
        if (!budget->Afford(bytes))
            return false;
    return true;
}

// An estimate from counts, not a measurement. A lone flat triangle with straight edges is one
// face, three edges and three vertices: 7 * 320 = 2,240 bytes. ABrepFileService::LoadFile uses the
// result to charge a shape to its cache.
std::size_t AKernelBudget::BytesOf(const ATopoShape& shape)
{
    if (shape.IsNull())
        return 0;
    // The kernel holds each sub-shape once however many times it occurs (a compound of compounds may
    // hold one sphere a hundred million times in a few kilobytes): each distinct one is visited once.
    std::unordered_set<const TopoDS_TShape*> seen;
    // An explicit stack instead of recursion, so deeply nested compounds cannot exhaust the call
    // stack. The const_cast only serves GetShape's parameter; the shape is just read here.
    std::vector<TopoDS_Shape> pending{ATopoShapeImpl::GetShape(const_cast<ATopoShape*>(&shape))};
    std::size_t parts = 0;
    std::size_t geometry = 0;
    while (!pending.empty())
    {
        // A copy, not a reference: pop_back destroys the element.
        const TopoDS_Shape s = pending.back();
        pending.pop_back();
        // The TShape pointer is the identity, so one part placed at several locations or
        // orientations counts once. The test is needed here as well as before the push, since a
        // child can be pushed by two parents before its first visit.
        if (!seen.insert(s.TShape().get()).second)
            continue;
        switch (s.ShapeType())
        {
        case TopAbs_VERTEX:
            ++parts;
            break;
        case TopAbs_EDGE:
            ++parts;
            geometry += GeometryBytesOfEdge(s);
            break;
        case TopAbs_FACE:
            ++parts;
            geometry += GeometryBytesOfFace(s);
            break;
        // Wires, shells, solids and compounds add nothing themselves, but their children are still
        // walked.
        default:
            break;
        }
        // The two false arguments leave out composing the parent's orientation and location into
        // each child, which the count does not use.
        for (TopoDS_Iterator child(s, false, false); child.More(); child.Next())
            if (!seen.count(child.Value().TShape().get()))
                pending.push_back(child.Value());
    }
    return parts * kBytesPerSubShape + geometry;
}

// Puts the budget at the head of this thread's chain. It must outlive the scope, and must not
// already be in force on the chain: its m_Outer would then lead back to itself and the walks
// outwards would have no end.
AKernelBudget::Scope::Scope(AKernelBudget& budget) : m_Previous(tInForce)
{
    budget.m_Outer = tInForce;
    tInForce = &budget;
}

// Scopes must end in the reverse of the order they began, on the thread that began them, as local
// variables do; otherwise tInForce could be left on a budget whose scope is over.
AKernelBudget::Scope::~Scope()
{
    tInForce = m_Previous;
}

} // namespace ZymCore
