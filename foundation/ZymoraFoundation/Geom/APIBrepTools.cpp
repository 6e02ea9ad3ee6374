// BrepTools: input checks, conversion to the kernel's types and one kernel call per operation.
#include <ZymoraFoundation/BrepTools.h>

#include "Core/APICheck.h"

#include <ZymoraFoundation/ScriptCallSite.h>

#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ABrepToolsEx.h>
#include <ZymGeomCore/ACurveTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/APipeShellParam.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include <ZymGeomCore/ATopoFaceExplor.h>

#include <AMath/Math.h>
#include <AMath/Quaternion.h>

#include <cmath>
#include <initializer_list>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Zymora
{
namespace API
{

namespace
{
const char* const kSource = "..\\Geom\\APIBrepTools";

using Detail::ToCore;
using ZymCore::ABrepTools;
using ZymCore::ABrepToolsEx;
using ZymCore::AFeatureTools;

std::vector<AMath::Vector3> ToCore(const Vector3List& points)
{
    std::vector<AMath::Vector3> out;
    out.reserve(points.GetImpl().size());
    for (const Vector3& p : points.GetImpl())
        out.push_back(Detail::ToCore(p));
    return out;
}

// False for a null shape, after an empty wrapper's own nil-object message.
bool NoneNull(const TopoShape& a)
{
    return !Detail::NullShape(a, "TopoShape::IsNull", kSource, __LINE__);
}

// The first of an operation's input shapes, in argument order, that is null, with why the operation
// refuses it: "the tool is empty (Fillet at script:3)", each shape named as the operation names it.
// Null when none is.
const TopoShape* EmptyInput(std::initializer_list<std::pair<const char*, const TopoShape*>> shapes,
                            std::string& why)
{
    for (const auto& shape : shapes)
        if (!NoneNull(*shape.second))
        {
            why = std::string(shape.first) + " is empty" + Detail::Origin(*shape.second);
            return shape.second;
        }
    return nullptr;
}

// What a number an operation is given must be. Every rule refuses NaN, the infinities, and a number
// whose size the kernel takes for infinite (Precision::Infinite()): a sphere of radius 1e300 is built,
// but its mesh for display never ends. The rules of sizes (all but Finite) refuse a size the kernel
// cannot tell from 0 as they refuse 0 (NotNegative takes 0 itself).
enum class Rule
{
    Positive,
    NotNegative,
    NotZero,
    Finite
};

struct Number
{
    const char* name;
    double value;
    Rule rule;
};

using Detail::kKernelInfinite;
using Detail::kKernelPrecision;

// Why the first of the numbers that is no number the kernel can take, else the first that breaks its
// rule, else the first size too small for the kernel, is refused; empty when every one is taken. `broken`,
// when given, is the operation's own word for a number that breaks its rule.
std::string Refusal(std::initializer_list<Number> numbers, const char* broken = nullptr)
{
    for (const Number& n : numbers)
    {
        const std::string name = n.name;
        if (std::isnan(n.value))
            return name + " is not a number";
        if (std::isinf(n.value))
            return name + " should be finite";
        if (std::fabs(n.value) >= kKernelInfinite)
            return name + " should be less than 2e+100 in size";
    }
    for (const Number& n : numbers)
    {
        const std::string name = n.name;
        std::string why;
        if (n.rule == Rule::Positive && !(n.value > 0.0))
            why = name + " should be greater than 0";
        else if (n.rule == Rule::NotNegative && n.value < 0.0)
            why = name + " should not be negative";
        else if (n.rule == Rule::NotZero && n.value == 0.0)
            why = name + " should not be 0";
        if (!why.empty())
            return broken ? std::string(broken) : why;
    }
    for (const Number& n : numbers)
        if (n.rule != Rule::Finite && n.value != 0.0 && std::fabs(n.value) < kKernelPrecision)
            return std::string(n.name) +
                   (n.rule == Rule::NotNegative ? " should be 0 or at least " : " should be at least ") +
                   "1e-07 in size";
    return std::string();
}

// True when an element of the list is of a kind from `first` to `last` (kinds numbered as the kernel's).
bool AnyOf(const TopoShapeList& shapes, ZymCore::TopoShapeType first, ZymCore::TopoShapeType last)
{
    for (const std::shared_ptr<ZymCore::ATopoShape>& shape : shapes.GetImpl())
        if (shape && shape->GetShapeType() >= first && shape->GetShapeType() <= last)
            return true;
    return false;
}

// The curves and meshes through points. Fewer than 2 points are refused, as the makers of shapes from a
// list refuse an empty one: a failed result the script may test, which names what it was given where
// it is used later ("MakePolygon at script:3 was given 0 points"); 2 points make the line between them.
template <class Make> TopoShape ThroughPoints(const char* operation, const Vector3List& points, Make make)
{
    API_CALL(operation);
    if (points.Size() < 2)
    {
        const std::string given =
            "was given " + std::to_string(points.Size()) + (points.Size() == 1 ? " point" : " points");
        const TopoShape refused = API_REFUSED(operation, "it takes 2 points at least and " + given);
        ScriptCallSite::Made(refused.GetImpl(), operation, given);
        return refused;
    }
    if (points.Size() == 2)
        return API_BUILT(ABrepTools::MakeLine(ToCore(points[0]), ToCore(points[1])), operation, nullptr);
    const std::vector<AMath::Vector3> core = ToCore(points);
    return API_BUILT(make(core.data(), static_cast<int>(core.size())), operation, nullptr);
}

// A wire as an operation made it, its origin filed: a face refused for the wire's crossing names where
// the wire was made.
TopoShape WireFiled(const TopoShape& made, const char* operation)
{
    if (made.GetImpl() && !made.GetImpl()->IsNull())
        ScriptCallSite::Made(made.GetImpl(), operation);
    return made;
}

// "a solid", "a vertex": a shape of the kind, as a refusal names what it was given.
std::string KindName(ZymCore::TopoShapeType kind)
{
    static const char* const kNames[] = {"a compound", "a compound solid", "a solid",  "a shell", "a face",
                                         "a wire",     "an edge",          "a vertex", "a shape"};
    return kNames[kind >= ZymCore::TOPO_COMPOUND && kind <= ZymCore::TOPO_SHAPE ? kind : ZymCore::TOPO_SHAPE];
}

// "a compound of 2 faces", "a compound of 1 face and 3 edges": what a compound holds, told by its faces
// and the edges given that bound none of them.
std::string CompoundOf(std::size_t faces, std::size_t looseEdges)
{
    const auto count = [](std::size_t n, const char* one, const char* many)
    { return std::to_string(n) + " " + (n == 1 ? one : many); };
    if (faces == 0 && looseEdges == 0)
        return "an empty compound";
    std::string held;
    if (faces > 0)
        held = count(faces, "face", "faces");
    if (looseEdges > 0)
        held += (held.empty() ? "" : " and ") + count(looseEdges, "edge", "edges");
    return "a compound of " + held;
}

// A shell, face or lower kind: the Booleans work on solids (or compounds of them).
bool NotSolid(const TopoShape& shape)
{
    return shape.GetImpl()->GetShapeType() >= ZymCore::TOPO_SHELL;
}

TopoShape Boolean(const TopoShape& a, const TopoShape& b, ZymCore::ABooleanOp op, const char* operation)
{
    API_CALL(operation);
    const bool cut = op == ZymCore::BOOLEAN_CUT;
    std::string nothing;
    if (const TopoShape* empty = EmptyInput(
            {{cut ? "the shape to cut" : "the first shape", &a}, {cut ? "the tool" : "the second shape", &b}},
            nothing))
        return API_REFUSED_INPUT(operation, nothing, *empty);
    const std::shared_ptr<ZymCore::ATopoShape> result = AFeatureTools::Boolean(a.GetImpl(), b.GetImpl(), op);
    // The kernel refuses to mix a solid with a shell or face (what MakeCylinder and MakeCone give).
    const char* why = nullptr;
    if (NotSolid(a))
        why =
            op == ZymCore::BOOLEAN_CUT ? "the shape to cut is not a solid" : "the first shape is not a solid";
    else if (NotSolid(b))
        why = op == ZymCore::BOOLEAN_CUT ? "the tool is not a solid" : "the second shape is not a solid";
    return API_BUILT(result, operation, why);
}
} // namespace

BrepTools::BrepTools() {}
BrepTools::BrepTools(const BrepTools& other) {}
BrepTools& BrepTools::operator=(const BrepTools& other)
{
    return *this;
}
BrepTools::~BrepTools() {}

TopoShape BrepTools::ReadBreapFile(const char* path)
{
    if (!Detail::Fits(path))
        return TopoShape();
    // Named as scripts call it.
    API_CALL("ReadBrepFile");
    // The reader posts its own line for a file it cannot read; the failed result is the script's to test.
    const std::shared_ptr<ZymCore::ATopoShape> read = ABrepTools::ReadBrepFile(Detail::Wide(path), nullptr);
    return API_BUILT(read, "ReadBrepFile", "the file holds no shape that could be read");
}

TopoShape BrepTools::MakeLine(const Vector3& start, const Vector3& end)
{
    API_CALL("MakeLine");
    return API_BUILT(ABrepTools::MakeLine(ToCore(start), ToCore(end)), "MakeLine", nullptr);
}

TopoShape BrepTools::MakeCircle(const Vector3& centre, double radius, const Vector3& normal)
{
    API_CALL("MakeCircle");
    const std::string refusal = Refusal({{"Radius", radius, Rule::Positive}});
    if (!refusal.empty())
        return API_REFUSED("MakeCircle", refusal);
    return API_BUILT(ABrepTools::MakeCircle(ToCore(centre), radius, ToCore(normal)), "MakeCircle", nullptr);
}

TopoShape BrepTools::MakeEllipse(const Vector3& centre, double majorRadius, double minorRadius,
                                 const Vector3& normal)
{
    API_CALL("MakeEllipse");
    const std::string refusal = Refusal(
        {{"Major radius", majorRadius, Rule::Positive}, {"Minor radius", minorRadius, Rule::Positive}});
    if (!refusal.empty())
        return API_REFUSED("MakeEllipse", refusal);
    return API_BUILT(ABrepTools::MakeEllipse(ToCore(centre), majorRadius, minorRadius, ToCore(normal)),
                     "MakeEllipse", nullptr);
}

TopoShape BrepTools::MakeArc(const Vector3& start, const Vector3& end, const Vector3& centre)
{
    API_CALL("MakeArc");
    return API_BUILT(ABrepTools::MakeArc(ToCore(start), ToCore(end), ToCore(centre)), "MakeArc", nullptr);
}

TopoShape BrepTools::MakeArc3Pts(const Vector3& start, const Vector3& end, const Vector3& middle)
{
    API_CALL("MakeArc3Pts");
    return API_BUILT(ABrepTools::MakeArc3Pts(ToCore(start), ToCore(end), ToCore(middle)), "MakeArc3Pts",
                     nullptr);
}

TopoShape BrepTools::MakeSpline(const Vector3List& points)
{
    return ThroughPoints("MakeSpline", points, ABrepTools::MakeSpline);
}

TopoShape BrepTools::MakePolyline(const Vector3List& points)
{
    return ThroughPoints("MakePolyline", points, ABrepTools::MakePolyline);
}

TopoShape BrepTools::MakePolygon(const Vector3List& points)
{
    return WireFiled(ThroughPoints("MakePolygon", points, ABrepTools::MakePolygon), "MakePolygon");
}

TopoShape BrepTools::MakeMeshShell(const Vector3List& points)
{
    return ThroughPoints("MakeMeshShell", points, ABrepToolsEx::MakeMeshShell);
}

TopoShape BrepTools::MakeWire(const TopoShapeList& edges)
{
    API_CALL("MakeWire");
    if (edges.Size() == 0)
        return API_REFUSED("MakeWire", "Input edges number is 0!");
    return WireFiled(API_BUILT(ABrepTools::MakeWire(edges.GetImpl()), "MakeWire", nullptr), "MakeWire");
}

TopoShape BrepTools::MakeFace(const TopoShape& wire)
{
    API_CALL("MakeFace");
    if (!NoneNull(wire))
        return API_REFUSED_INPUT("MakeFace", "the wire is empty" + Detail::Origin(wire), wire);
    std::string crossing;
    const std::shared_ptr<ZymCore::ATopoShape> face = ABrepTools::MakeFace(wire.GetImpl(), &crossing);
    if (crossing.empty())
        return API_BUILT(face, "MakeFace", nullptr);
    // " (MakePolygon at script:3)" names where the wire was made.
    const std::string origin = Detail::Origin(wire);
    const std::string why =
        "the wire" + (origin.size() > 3 ? " from " + origin.substr(2, origin.size() - 3) : std::string()) +
        " crosses itself (" + crossing + ")";
    return API_BUILT(face, "MakeFace", why.c_str());
}

TopoShape BrepTools::MakeShell(const TopoShapeList& faces)
{
    API_CALL("MakeShell");
    if (faces.Size() == 0)
        return API_REFUSED("MakeShell", "Input face number is 0");
    return API_BUILT(ABrepTools::MakeShell(faces.GetImpl()), "MakeShell", nullptr);
}

TopoShape BrepTools::MakeSolid(const TopoShapeList& facesOrShells)
{
    API_CALL("MakeSolid");
    if (facesOrShells.Size() == 0)
        return API_REFUSED("MakeSolid", "Input face/shell number is 0");
    return API_BUILT(ABrepTools::MakeSolid(facesOrShells.GetImpl()), "MakeSolid",
                     AnyOf(facesOrShells, ZymCore::TOPO_SOLID, ZymCore::TOPO_FACE)
                         ? "the shells do not close"
                         : "the list holds no face, shell or solid");
}

TopoShape BrepTools::MakeCompound(const TopoShapeList& shapes)
{
    API_CALL("MakeCompound");
    if (shapes.Size() == 0)
        return API_REFUSED("MakeCompound", "Input shape number is 0");
    return API_BUILT(ABrepTools::MakeCompound(shapes.GetImpl()), "MakeCompound", nullptr);
}

TopoShape BrepTools::MakeSphere(const Vector3& centre, double radius)
{
    API_CALL("MakeSphere");
    const std::string refusal =
        Refusal({{"Radius", radius, Rule::Positive}}, "Radius should be greater than 0!");
    if (!refusal.empty())
        return API_REFUSED("MakeSphere", refusal);
    return API_BUILT(ABrepTools::MakeSphere(ToCore(centre), radius), "MakeSphere", nullptr);
}

TopoShape BrepTools::MakeBox(const Vector3& origin, const Vector3& direction, const Vector3& size)
{
    API_CALL("MakeBox");
    // The height may point down the axis.
    const std::string refusal = Refusal(
        {{"Size", size.x, Rule::Positive}, {"Size", size.y, Rule::Positive}, {"Size", size.z, Rule::NotZero}},
        "Size should be greater than 0");
    if (!refusal.empty())
        return API_REFUSED("MakeBox", refusal);
    return API_BUILT(ABrepTools::MakeBox(ToCore(origin), ToCore(direction), ToCore(size)), "MakeBox",
                     nullptr);
}

TopoShape BrepTools::MakeBox(const Vector3& start, const Vector3& end, double width, double height)
{
    API_CALL("MakeBox");
    const std::string refusal = Refusal({{"Width", width, Rule::NotZero}, {"Height", height, Rule::NotZero}},
                                        "Width and height should greater than 0");
    if (!refusal.empty())
        return API_REFUSED("MakeBox", refusal);
    return API_BUILT(ABrepToolsEx::MakeBox(ToCore(start), ToCore(end), width, height), "MakeBox", nullptr);
}

TopoShape BrepTools::MakeCylinder(const Vector3& base, const Vector3& axis, double radius, double height,
                                  double angle)
{
    API_CALL("MakeCylinder");
    const std::string refusal = Refusal({{"Radius", radius, Rule::Positive},
                                         {"Height", height, Rule::Positive},
                                         {"Angle", angle, Rule::Finite}},
                                        "Radius and Height should be greater than 0");
    if (!refusal.empty())
        return API_REFUSED("MakeCylinder", refusal);
    return API_BUILT(ABrepTools::MakeCylinder(ToCore(base), ToCore(axis), radius, height, angle),
                     "MakeCylinder", nullptr);
}

TopoShape BrepTools::MakeCone(const Vector3& base, const Vector3& axis, double baseRadius, double height,
                              double topRadius, double angle)
{
    API_CALL("MakeCone");
    // The radius and height keep their long-standing word; a negative top radius is named.
    std::string refusal = Refusal({{"Radius", baseRadius, Rule::Positive},
                                   {"Height", height, Rule::Positive},
                                   {"Top radius", topRadius, Rule::Finite},
                                   {"Angle", angle, Rule::Finite}},
                                  "Radius and Height should be greater than 0");
    if (refusal.empty())
        refusal = Refusal({{"Top radius", topRadius, Rule::NotNegative}});
    if (!refusal.empty())
        return API_REFUSED("MakeCone", refusal);
    return API_BUILT(ABrepTools::MakeCone(ToCore(base), ToCore(axis), baseRadius, height, topRadius, angle),
                     "MakeCone", nullptr);
}

TopoShape BrepTools::BooleanAdd(const TopoShape& a, const TopoShape& b)
{
    return Boolean(a, b, ZymCore::BOOLEAN_FUSE, "BooleanAdd");
}

TopoShape BrepTools::BooleanCut(const TopoShape& a, const TopoShape& b)
{
    return Boolean(a, b, ZymCore::BOOLEAN_CUT, "BooleanCut");
}

TopoShape BrepTools::BooleanCommon(const TopoShape& a, const TopoShape& b)
{
    return Boolean(a, b, ZymCore::BOOLEAN_COMMON, "BooleanCommon");
}

TopoShape BrepTools::SurfaceSection(const TopoShape& a, const TopoShape& b)
{
    API_CALL("SurfaceSection");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the first shape", &a}, {"the second shape", &b}}, nothing))
        return API_REFUSED_INPUT("SurfaceSection", nothing, *empty);
    return API_BUILT(AFeatureTools::SurfaceSection(a.GetImpl(), b.GetImpl()), "SurfaceSection", nullptr);
}

TopoShape BrepTools::Extrude(const TopoShape& shape, double length, const Vector3& direction)
{
    API_CALL("Extrude");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the shape", &shape}}, nothing))
        return API_REFUSED_INPUT("Extrude", nothing, *empty);
    const std::string refusal = Refusal({{"Length", length, Rule::NotZero}});
    if (!refusal.empty())
        return API_REFUSED("Extrude", refusal);
    return API_BUILT(AFeatureTools::Extrude(shape.GetImpl(), length, ToCore(direction)), "Extrude", nullptr);
}

TopoShape BrepTools::Revol(const TopoShape& shape, const Vector3& point, const Vector3& direction,
                           double angle)
{
    API_CALL("Revol");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the shape", &shape}}, nothing))
        return API_REFUSED_INPUT("Revol", nothing, *empty);
    const std::string refusal = Refusal({{"Angle", angle, Rule::Finite}});
    if (!refusal.empty())
        return API_REFUSED("Revol", refusal);
    return API_BUILT(AFeatureTools::Revol(shape.GetImpl(), ToCore(point), ToCore(direction), angle), "Revol",
                     nullptr);
}

TopoShape BrepTools::Fillet(const TopoShape& shape, double radius)
{
    API_CALL("Fillet");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the shape", &shape}}, nothing))
        return API_REFUSED_INPUT("Fillet", nothing, *empty);
    const std::string refusal = Refusal({{"Radius", radius, Rule::Positive}});
    if (!refusal.empty())
        return API_REFUSED("Fillet", refusal);
    // Wires, edges and vertices have no corners the kernel rounds.
    const bool rounds = shape.GetImpl()->GetShapeType() <= ZymCore::TOPO_FACE;
    return API_BUILT(AFeatureTools::Fillet(shape.GetImpl(), radius), "Fillet",
                     rounds ? "the kernel could not round the shape with that radius"
                            : "the shape is not a face, shell or solid");
}

TopoShape BrepTools::Chamfer(const TopoShape& shape, double first, double second)
{
    API_CALL("Chamfer");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the shape", &shape}}, nothing))
        return API_REFUSED_INPUT("Chamfer", nothing, *empty);
    const std::string refusal =
        Refusal({{"First distance", first, Rule::Positive}, {"Second distance", second, Rule::Positive}});
    if (!refusal.empty())
        return API_REFUSED("Chamfer", refusal);
    return API_BUILT(AFeatureTools::Chamfer(shape.GetImpl(), first, second), "Chamfer",
                     "the kernel could not bevel the shape by those distances");
}

TopoShape BrepTools::MakeLoft(const TopoShapeList& sections, bool solid)
{
    API_CALL("MakeLoft");
    if (sections.Size() == 0)
        return API_REFUSED("MakeLoft", "Input is 0");
    return API_BUILT(AFeatureTools::MakeLoft(sections.GetImpl(), solid), "MakeLoft", nullptr);
}

TopoShape BrepTools::Sweep(TopoShape profile, const TopoShape& path)
{
    API_CALL("Sweep");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the profile", &profile}, {"the path", &path}}, nothing))
        return API_REFUSED_INPUT("Sweep", nothing, *empty);
    // A Boolean of faces gives a compound of its faces: a compound of one face (a face with a hole cut
    // by another) is that face.
    std::shared_ptr<ZymCore::ATopoShape> section = profile.GetImpl();
    std::string compound;
    if (section->GetShapeType() == ZymCore::TOPO_COMPOUND)
    {
        std::list<std::shared_ptr<ZymCore::ATopoShape>> faces, edges, faceEdges;
        ZymCore::ATopoFaceExplor::Explor(section, faces);
        ZymCore::ATopoEdgeExplor::Explor(section, edges);
        if (faces.size() == 1)
            ZymCore::ATopoEdgeExplor::Explor(faces.front(), faceEdges);
        if (faces.size() == 1 && faceEdges.size() == edges.size())
            section = faces.front();
        else
            // Edges beside faces are told when there is one face, whose own edges are known.
            compound = CompoundOf(faces.size(), faces.size() > 1 ? 0 : edges.size() - faceEdges.size());
    }
    ZymCore::APipeShellParam param;
    ZymCore::APipeShellParam::SectionProfile sectionProfile;
    sectionProfile.m_Profile = section;
    param.AddProfile(sectionProfile);
    param.m_Spine = path.GetImpl();
    const ZymCore::TopoShapeType along = path.GetImpl()->GetShapeType();
    const ZymCore::TopoShapeType kind = section->GetShapeType();
    std::string why = "the profile sweeps no solid along the path (an open one never does)";
    if (along != ZymCore::TOPO_WIRE && along != ZymCore::TOPO_EDGE)
        why = "the path must be a wire or an edge";
    else if (kind < ZymCore::TOPO_FACE || kind > ZymCore::TOPO_EDGE)
        why = "the profile must be a face, a wire or an edge, not " +
              (compound.empty() ? KindName(kind) : compound);
    else if (kind == ZymCore::TOPO_FACE)
        why = "the kernel could not sweep the face along the path";
    return API_BUILT(AFeatureTools::MakePipeShell(param), "Sweep", why.c_str());
}

TopoShape BrepTools::MakeMirror(const TopoShape& shape, const Vector3& point, const Vector3& normal)
{
    API_CALL("MakeMirror");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the shape", &shape}}, nothing))
        return API_REFUSED_INPUT("MakeMirror", nothing, *empty);
    return API_BUILT(AFeatureTools::MakeMirrorPlane(shape.GetImpl(), ToCore(point), ToCore(normal)),
                     "MakeMirror", nullptr);
}

TopoShape BrepTools::Translate(const TopoShape& shape, const Vector3& offset)
{
    API_CALL("Translate");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the shape", &shape}}, nothing))
        return API_REFUSED_INPUT("Translate", nothing, *empty);
    return API_BUILT(AFeatureTools::Translate(shape.GetImpl(), ToCore(offset)), "Translate", nullptr);
}

TopoShape BrepTools::Scale(const TopoShape& shape, const Vector3& centre, double factor)
{
    API_CALL("Scale");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the shape", &shape}}, nothing))
        return API_REFUSED_INPUT("Scale", nothing, *empty);
    const std::string refusal = Refusal({{"Factor", factor, Rule::NotZero}});
    if (!refusal.empty())
        return API_REFUSED("Scale", refusal);
    return API_BUILT(AFeatureTools::Scale(shape.GetImpl(), ToCore(centre), factor), "Scale", nullptr);
}

TopoShape BrepTools::Rotation(const TopoShape& shape, const Vector3& axis, double angle)
{
    API_CALL("Rotation");
    std::string nothing;
    if (const TopoShape* empty = EmptyInput({{"the shape", &shape}}, nothing))
        return API_REFUSED_INPUT("Rotation", nothing, *empty);
    const std::string refusal = Refusal({{"Angle", angle, Rule::Finite}});
    if (!refusal.empty())
        return API_REFUSED("Rotation", refusal);
    const AMath::Quaternion rotation(AMath::Radian(angle * AMath::Math::fDeg2Rad), ToCore(axis));
    return API_BUILT(AFeatureTools::Rotation(shape.GetImpl(), rotation), "Rotation", nullptr);
}

TopoShape BrepTools::MakeRoad(const Vector3& start, const Vector3& end, double width, double sideHeight,
                              double crownHeight, bool solid)
{
    API_CALL("MakeRoad");
    const std::string refusal = Refusal({{"Width", width, Rule::NotZero},
                                         {"Side height", sideHeight, Rule::Finite},
                                         {"Crown height", crownHeight, Rule::NotZero}},
                                        "Invalid parameters!");
    if (!refusal.empty())
        return API_REFUSED("MakeRoad", refusal);
    return API_BUILT(
        ABrepToolsEx::MakeRoad(ToCore(start), ToCore(end), width, sideHeight, crownHeight, solid), "MakeRoad",
        nullptr);
}

bool BrepTools::SplineToSegments(const Vector3List& points, int segments, Vector3List& output)
{
    API_CALL("SplineToSegments");
    if (!API_ARGUMENT(segments > 0, "SplineToSegments", "Segments should be greater than 0"))
        return false;
    std::vector<AMath::Vector3> result;
    if (!ZymCore::ACurveTools::SplineToSegments(ToCore(points), segments, result))
        return false;
    for (const AMath::Vector3& p : result)
        output.Add(Detail::FromCore(p));
    return true;
}

} // namespace API
} // namespace Zymora
