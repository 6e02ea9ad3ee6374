// BrepTools: every B-rep construction a script or a host program can ask the geometry kernel for.
#pragma once

#include <ZymoraFoundation/TopoShape.h>
#include <ZymoraFoundation/TopoShapeList.h>
#include <ZymoraFoundation/Vector3.h>
#include <ZymoraFoundation/Vector3List.h>

namespace Zymora
{
namespace API
{

// Each operation checks its input first: a failed check posts its message (after an empty shape
// wrapper's own nil-object message), calls no kernel operation and gives an empty TopoShape. A shape
// the kernel cannot build comes back null, so scripts test IsNull. The kernel works on the caller's
// own shapes and leaves them as they were. Lengths are model units; angles are degrees except for
// Revol, which takes radians.
class BrepTools
{
public:
    BrepTools();
    BrepTools(const BrepTools& other);
    BrepTools& operator=(const BrepTools& other);
    ~BrepTools();

    // A shape stored in a native B-rep file.
    TopoShape ReadBreapFile(const char* path);

    TopoShape MakeLine(const Vector3& start, const Vector3& end);
    TopoShape MakeCircle(const Vector3& centre, double radius, const Vector3& normal);
    TopoShape MakeEllipse(const Vector3& centre, double majorRadius, double minorRadius,
                          const Vector3& normal);
    TopoShape MakeArc(const Vector3& start, const Vector3& end, const Vector3& centre);
    TopoShape MakeArc3Pts(const Vector3& start, const Vector3& end, const Vector3& middle);

    // With 0 or 1 points an empty shape, with 2 the MakeLine edge between them.
    TopoShape MakeSpline(const Vector3List& points);
    TopoShape MakePolyline(const Vector3List& points);
    TopoShape MakePolygon(const Vector3List& points);
    // One triangle per consecutive triple of points.
    TopoShape MakeMeshShell(const Vector3List& points);

    TopoShape MakeWire(const TopoShapeList& edges);
    TopoShape MakeFace(const TopoShape& wire);
    TopoShape MakeShell(const TopoShapeList& faces);
    TopoShape MakeSolid(const TopoShapeList& facesOrShells);
    TopoShape MakeCompound(const TopoShapeList& shapes);

    TopoShape MakeSphere(const Vector3& centre, double radius);
    // Extends by size along the frame whose Z axis is the direction.
    TopoShape MakeBox(const Vector3& origin, const Vector3& direction, const Vector3& size);
    // The width centred on the segment from start to end, raised by the height.
    TopoShape MakeBox(const Vector3& start, const Vector3& end, double width, double height);
    TopoShape MakeCylinder(const Vector3& base, const Vector3& axis, double radius, double height,
                           double angle);
    TopoShape MakeCone(const Vector3& base, const Vector3& axis, double baseRadius, double height,
                       double topRadius, double angle);

    TopoShape BooleanAdd(const TopoShape& a, const TopoShape& b);
    // a minus b. To cut many holes, cut once with MakeCompound of the tools, not once per hole. The
    // tools must be solids: MakeCylinder and MakeCone give closed shells, so a hole is
    // Extrude(MakeFace(MakeCircle(...)), ...).
    TopoShape BooleanCut(const TopoShape& a, const TopoShape& b);
    TopoShape BooleanCommon(const TopoShape& a, const TopoShape& b);
    TopoShape SurfaceSection(const TopoShape& a, const TopoShape& b);

    TopoShape Extrude(const TopoShape& shape, double length, const Vector3& direction);
    TopoShape Revol(const TopoShape& shape, const Vector3& point, const Vector3& direction, double angle);
    TopoShape Fillet(const TopoShape& shape, double radius);
    TopoShape Chamfer(const TopoShape& shape, double first, double second);
    TopoShape MakeLoft(const TopoShapeList& sections, bool solid);
    TopoShape Sweep(TopoShape profile, const TopoShape& path);

    // The reflection in the plane through the point normal to the normal.
    TopoShape MakeMirror(const TopoShape& shape, const Vector3& point, const Vector3& normal);
    TopoShape Translate(const TopoShape& shape, const Vector3& offset);
    TopoShape Scale(const TopoShape& shape, const Vector3& centre, double factor);
    // About the axis through the origin.
    TopoShape Rotation(const TopoShape& shape, const Vector3& axis, double angle);

    // A road along the segment: width, side height, crown height; solid or its open faces.
    TopoShape MakeRoad(const Vector3& start, const Vector3& end, double width, double sideHeight,
                       double crownHeight, bool solid);

    // Appends segments + 1 points of the spline through the points to output; false, leaving the
    // output as it was, when the spline cannot be sampled.
    bool SplineToSegments(const Vector3List& points, int segments, Vector3List& output);
};

} // namespace API
} // namespace Zymora
