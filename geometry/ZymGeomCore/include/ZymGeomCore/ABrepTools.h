// ABrepTools: the static tools that make every elementary B-rep shape and read and write native B-rep files.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <AMath/Vector3.h>

#include <list>
#include <memory>
#include <string>

namespace ZymCore
{

// Declared only: the file operations accept a null pointer to it and never use it.
class AProgressIndicator;

// Every operation returns a new shape pointer, never one shared with an argument, and an empty
// pointer when it fails. Argument checks that report go through AcAssert::Assert with the quoted
// message; everything OpenCASCADE raises during a construction ends it with the empty pointer,
// silently. Lengths are model units, angles degrees. Elements of a list that hold no shape (an
// empty pointer or a null shape) are skipped. A number that is not finite (NaN or infinite) in
// any point, size, radius, height or angle fails the operation: with the operation's message
// where it checks that value (the radii of the sphere, cylinder and cone, and their heights),
// silently otherwise.
class ABrepTools
{
public:
    ABrepTools& operator=(const ABrepTools&) { return *this; }

    // Reads the shape stored in a native B-rep file, of whatever kind. A missing, unreadable or
    // malformed file gives the empty pointer and an error log line; so does a file above 512 MiB,
    // one holding numbers that are not finite, geometry that no finite box holds, or meshes whose
    // triangles or normals the tessellators could not use. Each file is parsed first by the program
    // ZymBrepCheck of the program folder, in a process of its own; without that program no file is read.
    static std::shared_ptr<ATopoShape> ReadBrepFile(const std::wstring& path, AProgressIndicator* progress);
    // Writes the shape in the native format (version 3, with any triangulation the faces carry).
    // The file is replaced only after a complete write: on false the previous file is untouched.
    // False, and nothing written, when there is no shape.
    static bool SaveBrepFile(std::shared_ptr<ATopoShape> shape, const std::wstring& path,
                             AProgressIndicator* progress);
    // Writes one compound of the shapes in list order; an element without a shape reports
    // "NULL TopoShape!" and is left out. What OpenCASCADE raises passes to the caller.
    static bool SaveBrepFile(const std::list<std::shared_ptr<ATopoShape>>& shapes, const std::wstring& path,
                             AProgressIndicator* progress);

    static std::shared_ptr<ATopoShape> MakeVertex(const AMath::Vector3& point);
    // A straight edge; coincident points fail.
    static std::shared_ptr<ATopoShape> MakeLine(const AMath::Vector3& start, const AMath::Vector3& end);
    // A wire of one closed circular edge in the plane through the centre normal to the normal.
    // A radius not greater than 0 fails silently: a circle must have an extent.
    static std::shared_ptr<ATopoShape> MakeCircle(const AMath::Vector3& centre, double radius,
                                                  const AMath::Vector3& normal);
    // A wire of one closed elliptic edge whose major axis lies along the frame's X axis. The minor
    // radius must be greater than 0 and not greater than the major radius, else it fails silently.
    static std::shared_ptr<ATopoShape> MakeEllipse(const AMath::Vector3& centre, double majorRadius,
                                                   double minorRadius, const AMath::Vector3& normal);
    // An edge on the shorter circular arc between start and end, counter-clockwise from start
    // about (start - centre) x (end - centre); the edge itself runs from the end back to the
    // start. The radius is |start - centre| in single precision; the arc ends where the ray from
    // the centre through the end point meets the circle. Start equal to end, or the three points
    // on one line, fail silently.
    static std::shared_ptr<ATopoShape> MakeArc(const AMath::Vector3& start, const AMath::Vector3& end,
                                               const AMath::Vector3& centre);
    // A circular edge from start through middle to end (note the argument order).
    static std::shared_ptr<ATopoShape> MakeArc3Pts(const AMath::Vector3& start, const AMath::Vector3& end,
                                                   const AMath::Vector3& middle);
    // A wire of the edges and wires in list order; each given edge and wire first gets the
    // tolerance 1e-05 on itself (the caller's shapes keep it). Other kinds report "Invalid Shape!".
    static std::shared_ptr<ATopoShape> MakeWire(const std::list<std::shared_ptr<ATopoShape>>& shapes);
    // A face bounded by the wire, on the surface the kernel finds for it. A wire that is open fails
    // silently. A wire that crosses itself (two of its edges meet other than at the corner they share,
    // or an edge crosses itself) fails too: it reports "the wire crosses itself (edges 2 and 5 meet at
    // (x, y, z))", the edges numbered from 1 as the wire runs, or, when `crossing` is given, puts where
    // it crosses there ("edges 2 and 5 meet at (x, y, z)") and reports nothing.
    static std::shared_ptr<ATopoShape> MakeFace(std::shared_ptr<ATopoShape> wire,
                                                std::string* crossing = nullptr);
    // A solid sphere; a radius not greater than 0 reports "Invalid Radius!".
    static std::shared_ptr<ATopoShape> MakeSphere(const AMath::Vector3& centre, double radius);
    // A compound of the shapes in list order; an element without a shape reports "NULL". Never
    // empty: an empty list gives an empty compound. What OpenCASCADE raises passes to the caller.
    static std::shared_ptr<ATopoShape> MakeCompound(const std::list<std::shared_ptr<ATopoShape>>& shapes);
    // The polyline, spline and polygon of more points than a budget in force (AKernelBudget) can
    // afford are not begun, and the polyline and polygon are given up once it is spent; both fail
    // silently.
    // An open wire through the points in order; fewer than 2 points fail silently.
    static std::shared_ptr<ATopoShape> MakePolyline(const AMath::Vector3* points, int count);
    // An edge on the B-spline interpolating the points; fewer than 2 points fail silently.
    static std::shared_ptr<ATopoShape> MakeSpline(const AMath::Vector3* points, int count);
    // A closed wire through the points, closed from the last back to the first.
    static std::shared_ptr<ATopoShape> MakePolygon(const AMath::Vector3* points, int count);
    // A shell that collects the faces of the list as they are (not sewn); other kinds are skipped.
    static std::shared_ptr<ATopoShape> MakeShell(const std::list<std::shared_ptr<ATopoShape>>& shapes);
    // A solid bounded by the shells of the list: the faces are gathered into one shell, a solid
    // gives its shells; other kinds are skipped. Faces and shells that meet edge to edge without
    // sharing their edges (faces made one by one, the triangles of a mesh shell) are sewn there
    // first, within the budgets in force. A list without a face, shell or solid, and shells that do
    // not close even so (or that the kernel's checker finds invalid), fail silently.
    static std::shared_ptr<ATopoShape> MakeSolid(const std::list<std::shared_ptr<ATopoShape>>& shapes);
    // A closed shell (not a solid) of a cylinder along the axis from the base centre. An angle
    // strictly between 0 and 360 degrees makes a sector from the frame's X axis, any other the
    // full cylinder. Radius and height must be greater than 0 (reported with an empty message).
    static std::shared_ptr<ATopoShape> MakeCylinder(const AMath::Vector3& base, const AMath::Vector3& axis,
                                                    double radius, double height, double angle);
    // A solid box with the corner as one vertex, extending by size.x, size.y, size.z along the
    // X, Y and Z axes of the frame whose Z axis is the given axis.
    static std::shared_ptr<ATopoShape> MakeBox(const AMath::Vector3& corner, const AMath::Vector3& axis,
                                               const AMath::Vector3& size);
    // A closed shell of a cone; the height stands second, as in MakeCylinder. The top radius may
    // be 0 (a pointed cone). Same angle rule and checks as MakeCylinder.
    static std::shared_ptr<ATopoShape> MakeCone(const AMath::Vector3& base, const AMath::Vector3& axis,
                                                double baseRadius, double height, double topRadius,
                                                double angle);
};

} // namespace ZymCore
