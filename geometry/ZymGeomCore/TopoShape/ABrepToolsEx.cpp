// ABrepToolsEx: the box and the road along a segment, and the triangle shell.
#include <ZymGeomCore/ABrepToolsEx.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/AKernelBudget.h>
#include "MakeTopoShape.h"
#include "OccConvert.h"

#include <ZymCoreService/AcAssert.h>

#include <AMath/Math.h>
#include <AMath/Matrix3.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrim_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <string>

namespace ZymCore
{

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

// What one triangle of a shell costs the kernel (its vertices, edges, wire, plane and face), at the
// least: a shell whose count alone is beyond the caller's budget is not begun.
const std::size_t kBytesPerShellTriangle = 2048;
// The triangles made between two questions to the budgets in force.
const int kTrianglesPerBudgetCheck = 256;

// Segments shorter than this make no box or road.
const double kShortestSegment = 0.01;

// A segment the box and the road can be laid along: at least the shortest length, and finite (a
// segment with an end that is not finite has no length, as a NaN one has none).
bool IsSegment(double length)
{
    return length >= kShortestSegment && std::isfinite(length);
}

// The segment's direction and its side direction (the direction turned a quarter turn about world Z).
struct SegmentFrame
{
    AMath::Vector3 direction;
    AMath::Vector3 side;
};

SegmentFrame FrameOf(const AMath::Vector3& start, const AMath::Vector3& end)
{
    SegmentFrame frame;
    frame.direction = end - start;
    frame.direction.normalise();
    AMath::Matrix3 quarterTurn = AMath::Matrix3::IDENTITY;
    quarterTurn.FromAxisAngle(AMath::Vector3::UNIT_Z, AMath::Math::HALF_PI);
    frame.side = quarterTurn * frame.direction;
    frame.side.normalise();
    return frame;
}

// True when the three points are finite and the third lies off the line through the other two by
// more than the kernel's confusion distance. The face maker accepts a collinear triple and makes a
// face without area that the checker rejects; a triple with coincident points would fail the whole
// shell.
bool SpansAPlane(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c)
{
    for (const gp_Pnt* p : {&a, &b, &c})
        if (!std::isfinite(p->X()) || !std::isfinite(p->Y()) || !std::isfinite(p->Z()))
            return false;
    const gp_Vec ab(a, b), ac(a, c), bc(b, c);
    const double longest = std::max({ab.Magnitude(), ac.Magnitude(), bc.Magnitude()});
    if (!(longest > Precision::Confusion()))
        return false;
    return ab.Crossed(ac).Magnitude() / longest > Precision::Confusion();
}

// A face with an area. The kernel's face maker also accepts a wire whose corners lie on one line and
// makes a face without area, whose prism is no solid; such a face counts as not made.
bool IsFaceWithArea(const ShapePtr& face)
{
    if (!face)
        return false;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(ATopoShapeImpl::GetShape(face.get()), props);
    return props.Mass() > Precision::SquareConfusion();
}

// Whether a step gave its result; one that did not says why, unless a spent budget cut it short, which
// is no fault of the step: whoever put the budget in force says it stopped (a run's stop).
bool Made(bool made, const char* failure, int line)
{
    if (!made && !AKernelBudget::Interrupted())
        AcAssert::Assert(false, failure, __FILE__, line);
    return made;
}

} // namespace

ShapePtr ABrepToolsEx::MakeBox(const AMath::Vector3& start, const AMath::Vector3& end, double width,
                               double height)
{
    if (!IsSegment((end - start).length()))
        return ShapePtr();
    const SegmentFrame frame = FrameOf(start, end);
    const AMath::Vector3 offset = frame.side * (width * 0.5);
    const AMath::Vector3 corners[] = {start + offset, start - offset, end - offset, end + offset};
    const ShapePtr polygon = ABrepTools::MakePolygon(corners, 4);
    if (!Made(polygon != nullptr, "Failed to make polygon", __LINE__))
        return ShapePtr();
    // A rectangle crosses itself only when it has no width or lies along its height, which bounds nothing.
    std::string crossing;
    const ShapePtr face = ABrepTools::MakeFace(polygon, &crossing);
    if (!Made(IsFaceWithArea(face), "Failed to make face!", __LINE__))
        return ShapePtr();
    return AFeatureTools::Extrude(face, height, AMath::Vector3::UNIT_Z);
}

ShapePtr ABrepToolsEx::MakeRoad(const AMath::Vector3& start, const AMath::Vector3& end, double width,
                                double sideHeight, double crownHeight, bool solid)
{
    const double length = (end - start).length();
    if (!IsSegment(length))
        return ShapePtr();
    const SegmentFrame frame = FrameOf(start, end);
    const AMath::Vector3 offset = frame.side * (width * 0.5);
    const AMath::Vector3& up = AMath::Vector3::UNIT_Z;
    const AMath::Vector3 outlinePoints[] = {start + offset, start - offset, start - offset + up * sideHeight,
                                            start + up * crownHeight, start + offset + up * sideHeight};
    const ShapePtr outline = ABrepTools::MakePolygon(outlinePoints, 5);
    if (!Made(outline != nullptr, "Failed to create outline!", __LINE__))
        return ShapePtr();
    if (!solid)
        return AFeatureTools::Extrude(outline, length, frame.direction);
    // A side height below the ground under a crown above it crosses the outline over the ground line. A
    // segment along the height lays the outline on one line, which bounds nothing.
    std::string crossing;
    const ShapePtr face = ABrepTools::MakeFace(outline, &crossing);
    if (!crossing.empty() && frame.side.crossProduct(up).length() > 1e-6)
    {
        Made(false, ("the road's outline crosses itself (" + crossing + ")").c_str(), __LINE__);
        return ShapePtr();
    }
    if (!Made(IsFaceWithArea(face), "Failed to create face!", __LINE__))
        return ShapePtr();
    return AFeatureTools::Extrude(face, length, frame.direction);
}

ShapePtr ABrepToolsEx::MakeMeshShell(const AMath::Vector3* points, int count)
{
    if (!AcAssert::Assert(count % 3 == 0, "Invalid vertex count!", __FILE__, __LINE__))
        return ShapePtr();
    if (count > 0 && !AKernelBudget::Affordable(std::size_t(count / 3) * kBytesPerShellTriangle))
        return ShapePtr();
    return RunGuarded<ShapePtr>(
        [&]
        {
            BRepPrim_Builder builder;
            TopoDS_Shell shell;
            builder.MakeShell(shell);
            for (int i = 0; i + 2 < count; i += 3)
            {
                if ((i / 3) % kTrianglesPerBudgetCheck == 0 && AKernelBudget::Interrupted())
                    return ShapePtr();
                const gp_Pnt a = Occ::ToPnt(points[i]), b = Occ::ToPnt(points[i + 1]),
                             c = Occ::ToPnt(points[i + 2]);
                if (!SpansAPlane(a, b, c))
                    continue;
                BRepBuilderAPI_MakePolygon polygon(a, b, c, Standard_True);
                BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_False);
                if (face.IsDone())
                    builder.AddShellFace(shell, face.Face());
            }
            return MakeTopoShape(shell);
        });
}

} // namespace ZymCore
