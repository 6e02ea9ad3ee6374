// GeomTestUtil: the kernel tests' domain assertions (kind, topology, box, volume of a shape) and
// helpers; log capture, temporary folders and case names come from the shared test support.
#pragma once

#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>

#include <AMath/AxisAlignedBox.h>
#include <AMath/Vector3.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace GeomTest
{

typedef std::shared_ptr<ZymCore::ATopoShape> ShapePtr;

using ZymTest::CaseName;
using ZymTest::LogCapture;
using ZymTest::TempFolder;

inline const TopoDS_Shape& Occ(const ShapePtr& shape)
{
    return ZymCore::ATopoShapeImpl::GetShape(shape.get());
}

inline ShapePtr Wrap(const TopoDS_Shape& shape)
{
    auto handle = std::make_shared<ZymCore::ATopoShape>();
    ZymCore::ATopoShapeImpl::SetShape(handle.get(), shape);
    return handle;
}

// The origin and the unit axes.
const AMath::Vector3 O(0, 0, 0);
const AMath::Vector3 X(1, 0, 0);
const AMath::Vector3 Y(0, 1, 0);
const AMath::Vector3 Z(0, 0, 1);

// A 10 by 10 face in the XY plane with a corner at the origin.
inline ShapePtr Square()
{
    return Wrap(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Shape());
}

// Distinct sub-shapes of one kind (shared sub-shapes count once).
inline int CountOf(const ShapePtr& shape, TopAbs_ShapeEnum kind)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(Occ(shape), kind, map);
    return map.Extent();
}

inline std::string Str(const AMath::Vector3& v)
{
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

inline bool Near(const AMath::Vector3& a, const AMath::Vector3& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// The box equals min..max within the tolerance on every corner coordinate.
inline ::testing::AssertionResult BoxNear(const AMath::AxisAlignedBox& box, const AMath::Vector3& min,
                                          const AMath::Vector3& max, double tolerance)
{
    if (!box.isFinite())
        return ::testing::AssertionFailure() << "box is not finite";
    if (Near(box.getMinimum(), min, tolerance) && Near(box.getMaximum(), max, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "box " << Str(box.getMinimum()) << " - " << Str(box.getMaximum()) << ", expected " << Str(min)
           << " - " << Str(max) << " within " << tolerance;
}

// A shape of the kind whose geometry and topology the kernel's checker accepts.
inline ::testing::AssertionResult IsValidShape(const ShapePtr& shape, ZymCore::TopoShapeType kind)
{
    if (!shape)
        return ::testing::AssertionFailure() << "empty shape pointer";
    if (shape->IsNull())
        return ::testing::AssertionFailure() << "null shape";
    if (shape->GetShapeType() != kind)
        return ::testing::AssertionFailure() << "kind " << shape->GetShapeType() << ", expected " << kind;
    BRepCheck_Analyzer analyzer(Occ(shape));
    if (!analyzer.IsValid())
        return ::testing::AssertionFailure() << "the checker finds the shape invalid";
    return ::testing::AssertionSuccess();
}

// The shape has exactly this many distinct faces, edges and vertices.
inline ::testing::AssertionResult HasTopology(const ShapePtr& shape, int faces, int edges, int vertices)
{
    if (!shape || shape->IsNull())
        return ::testing::AssertionFailure() << "no shape";
    const int f = CountOf(shape, TopAbs_FACE), e = CountOf(shape, TopAbs_EDGE),
              v = CountOf(shape, TopAbs_VERTEX);
    if (f == faces && e == edges && v == vertices)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << f << " faces, " << e << " edges, " << v << " vertices; expected "
                                         << faces << ", " << edges << ", " << vertices;
}

// The bounding box of a shape built from exact geometry: the kernel widens it by the shape's
// tolerance gap only, so a small tolerance catches a wrong box.
inline ::testing::AssertionResult HasBox(const ShapePtr& shape, const AMath::Vector3& min,
                                         const AMath::Vector3& max, double tolerance = 1e-3)
{
    if (!shape || shape->IsNull())
        return ::testing::AssertionFailure() << "no shape";
    return BoxNear(shape->GetBBox(), min, max, tolerance);
}

// A solid box from the minimum to the maximum corner, made directly by the kernel, for the tools'
// inputs.
inline ShapePtr BoxBetween(const AMath::Vector3& min, const AMath::Vector3& max)
{
    return Wrap(BRepPrimAPI_MakeBox(gp_Pnt(min.x, min.y, min.z), gp_Pnt(max.x, max.y, max.z)).Shape());
}

inline double VolumeOf(const ShapePtr& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(Occ(shape), props);
    return props.Mass();
}

inline double AreaOf(const ShapePtr& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(Occ(shape), props);
    return props.Mass();
}

// The enclosed volume, as the kernel integrates it, within the tolerance.
inline ::testing::AssertionResult HasVolume(const ShapePtr& shape, double volume, double tolerance)
{
    if (!shape || shape->IsNull())
        return ::testing::AssertionFailure() << "no shape";
    const double actual = VolumeOf(shape);
    if (std::fabs(actual - volume) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "volume " << actual << ", expected " << volume << " within " << tolerance;
}

// The first and last points of an edge, in its own direction.
inline std::pair<AMath::Vector3, AMath::Vector3> EdgeEnds(const ShapePtr& edge)
{
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Edge(Occ(edge)), first, last, Standard_True);
    const gp_Pnt a = BRep_Tool::Pnt(first), b = BRep_Tool::Pnt(last);
    return {AMath::Vector3(a.X(), a.Y(), a.Z()), AMath::Vector3(b.X(), b.Y(), b.Z())};
}

// The operation failed with the empty pointer after logging exactly these messages, all critical.
inline ::testing::AssertionResult FailedWith(const ShapePtr& shape, const LogCapture& log,
                                             const std::vector<std::string>& messages)
{
    if (shape)
        return ::testing::AssertionFailure()
               << "a shape of kind " << (shape->IsNull() ? -1 : static_cast<int>(shape->GetShapeType()));
    return ZymTest::FailedWith(true, log, messages);
}

// One operation that must fail: the empty pointer and exactly these log messages.
struct FailureCase
{
    const char* name;
    std::function<ShapePtr()> make;
    std::vector<std::string> messages;
};

inline std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << c.name;
}

} // namespace GeomTest
