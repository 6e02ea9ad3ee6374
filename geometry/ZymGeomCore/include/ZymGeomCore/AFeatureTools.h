// AFeatureTools: the modelling operations that make new shapes from existing ones, and the shape transforms.
#pragma once

#include <ZymGeomCore/APipeShellParam.h>
#include <ZymGeomCore/ATopoShape.h>

#include <AMath/Matrix4.h>
#include <AMath/Quaternion.h>
#include <AMath/Vector3.h>

#include <list>
#include <memory>

namespace ZymCore
{

enum ABooleanOp
{
    BOOLEAN_FUSE = 0,   // union of the two shapes
    BOOLEAN_COMMON = 1, // intersection
    BOOLEAN_CUT = 2     // the first shape minus the second
};

// Every operation returns a new shape pointer and leaves its arguments as they were, except the
// in-place transforms. A failure gives the empty pointer (false for the in-place forms); only the
// failures documented with a message are reported, through AcAssert::Assert. Whatever OpenCASCADE
// raises ends the operation the same way. Arguments without a shape (an empty pointer or a null
// shape) fail silently, and so do numbers that are not finite (NaN or infinite) in any point,
// direction, height, angle, radius, distance or factor. Under a budget (AKernelBudget) the Booleans,
// fillets, chamfers, the section, the loft and the pipe stop once it is spent, and an extrusion of
// more edges than it can afford is not begun; both fail silently.
class AFeatureTools
{
public:
    AFeatureTools& operator=(const AFeatureTools&) { return *this; }

    // The prism swept by the shape along direction * height: the direction is not normalised, so
    // the sweep is height times its length long. A face gives a solid, a wire a shell, an edge a face.
    static std::shared_ptr<ATopoShape> Extrude(std::shared_ptr<ATopoShape> shape, double height,
                                               const AMath::Vector3& direction);
    // The shape revolved about the axis by an angle in radians. An angle from 0.01 to 2 PI (both
    // included) is used as it is; any other, 0 and negative angles among them, gives the full turn.
    // A revolution the kernel cannot make (a profile crossing the axis) gives a non-empty pointer
    // whose handle is null; only a raised failure gives the empty pointer.
    static std::shared_ptr<ATopoShape> Revol(std::shared_ptr<ATopoShape> shape, const AMath::Vector3& point,
                                             const AMath::Vector3& direction, double angle);
    // Fuse, common, or a minus b. Another op reports "Invalid Boolean type!". A null result fails.
    static std::shared_ptr<ATopoShape> Boolean(std::shared_ptr<ATopoShape> a, std::shared_ptr<ATopoShape> b,
                                               ABooleanOp op);
    // Rounds with the one radius every corner of a planar face, or every edge of a shell, solid or
    // compound. Wires, edges, vertices and faces that are not planar fail silently, and so does a result
    // that the kernel's checker finds invalid (a radius too large for the shape). Faces of a shell or
    // solid that meet and lie in one surface (a union's operands' sides in one plane) are merged into
    // one face first, in a copy: the shape given stays as it was. A rounding the kernel cannot build
    // reports at which edge and why when the kernel tells ("the kernel could not round the edge from
    // (0, 0, 10) to (30, 0, 10): no rounding of that radius fits between the faces beside it"), or at
    // which corner it could not join the roundings of its edges.
    static std::shared_ptr<ATopoShape> Fillet(std::shared_ptr<ATopoShape> shape, double radius);
    // Chamfers every edge; the first distance is measured on the first face found for the edge. Faces
    // in one surface are merged first, and a bevel the kernel cannot build is reported, as for the fillet
    // ("the kernel could not bevel the edge ..."). A result that the kernel's checker finds invalid fails
    // silently.
    static std::shared_ptr<ATopoShape> Chamfer(std::shared_ptr<ATopoShape> shape, double first,
                                               double second);
    // A smooth (not ruled) loft through the wires and edges of the list in order: a shell, or with
    // solid set a solid closed by the first and last sections. An element without a shape reports
    // "section 2 is empty", one of another kind "section 3 is a face, not a wire or an edge" (counted
    // from 1 in the list); both are skipped. Fewer than 2
    // elements, fewer than 2 sections left after skipping, and a result that the kernel's checker
    // finds invalid, fail silently. A closed section on a plane that crosses itself fails the loft with
    // "section 2 crosses itself (edges 1 and 3 meet at (x, y, z))", sections numbered from 1 in the list.
    static std::shared_ptr<ATopoShape> MakeLoft(const std::list<std::shared_ptr<ATopoShape>>& sections,
                                                bool solid);
    // The solid swept by the profiles along the path: closed wires and edges, or one face (its holes
    // swept too), which only mode 0 sweeps and only at its own place. A missing auxiliary shape in
    // modes 3 and 4, an empty profile list and a profile without a shape are reported with an empty
    // message (the last is skipped). A path that is neither edge nor wire, a sweep that does not close
    // into a solid (an open profile), a face among several profiles or in another mode, and a result
    // that the kernel's checker finds invalid, fail silently. A closed profile wire on a plane that
    // crosses itself fails the sweep with "the profile crosses itself (edges ...)" ("profile 2 ..."
    // among several).
    static std::shared_ptr<ATopoShape> MakePipeShell(const APipeShellParam& param);
    // A wire of the edges where the two shapes meet; no section, or edges that do not form one
    // wire, fail silently.
    static std::shared_ptr<ATopoShape> SurfaceSection(std::shared_ptr<ATopoShape> a,
                                                      std::shared_ptr<ATopoShape> b);

    // Transforms. The copying forms return the transformed shape under a new pointer; the
    // in-place forms replace the shape in the handle's holder, so every handle sharing it sees the
    // change, and on failure return false with the shape unchanged. No failure is reported.

    // The symmetry about the line through p1 towards p2: a half turn about that line, which mirrors
    // a shape lying in a plane through the line across the line. Equal points fail.
    static std::shared_ptr<ATopoShape> MakeMirror(std::shared_ptr<ATopoShape> shape, const AMath::Vector3& p1,
                                                  const AMath::Vector3& p2);
    // The reflection in the plane through the point normal to the normal. A zero normal fails.
    static std::shared_ptr<ATopoShape> MakeMirrorPlane(std::shared_ptr<ATopoShape> shape,
                                                       const AMath::Vector3& point,
                                                       const AMath::Vector3& normal);
    // Scaling about the centre; a zero factor fails.
    static std::shared_ptr<ATopoShape> Scale(std::shared_ptr<ATopoShape> shape, const AMath::Vector3& centre,
                                             double factor);
    // The quaternion's rotation about an axis through the origin.
    static std::shared_ptr<ATopoShape> Rotation(std::shared_ptr<ATopoShape> shape,
                                                const AMath::Quaternion& q);
    // A rotation by degrees about the axis through the point; a zero direction fails.
    static std::shared_ptr<ATopoShape> Rotation(std::shared_ptr<ATopoShape> shape,
                                                const AMath::Vector3& point, const AMath::Vector3& direction,
                                                double degrees);
    static std::shared_ptr<ATopoShape> Translate(std::shared_ptr<ATopoShape> shape,
                                                 const AMath::Vector3& offset);
    // The upper three rows of the matrix, the fourth column being the translation. The upper 3 x 3
    // block must be a rotation times a uniform scale, to rounding; any other matrix fails.
    static std::shared_ptr<ATopoShape> Transform(std::shared_ptr<ATopoShape> shape, const AMath::Matrix4& m);
    static bool ScaleInplace(std::shared_ptr<ATopoShape> shape, const AMath::Vector3& centre, double factor);
    static bool RotationInplace(std::shared_ptr<ATopoShape> shape, const AMath::Quaternion& q);
    static bool TranslateInplace(std::shared_ptr<ATopoShape> shape, const AMath::Vector3& offset);
};

} // namespace ZymCore
