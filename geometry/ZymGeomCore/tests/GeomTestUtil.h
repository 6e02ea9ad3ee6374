// GeomTestUtil: domain assertions and helpers shared by the kernel's tests.
#pragma once

#include "ATopoShape.h"
#include "ATopoShapeImpl.h"

#include "ALogEvent.h"
#include "AStringUtil.h"

#include <AMath/AxisAlignedBox.h>
#include <AMath/Vector3.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace GeomTest
{

typedef std::shared_ptr<ZymCore::ATopoShape> ShapePtr;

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

// Records every log event raised while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        m_Handle = ZymCore::ALogEvent::RegisterObserver(
            [this](ZymCore::ALogEvent& event)
            {
                m_Messages.push_back(ZymCore::AStringUtil::W2Utf8(event.GetMessage()));
                m_Levels.push_back(event.GetLogLevel());
            });
    }
    ~LogCapture() { m_Handle.Disconnect(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Messages() const { return m_Messages; }
    const std::vector<ZymCore::LogLevel>& Levels() const { return m_Levels; }
    void Clear()
    {
        m_Messages.clear();
        m_Levels.clear();
    }

private:
    std::vector<std::string> m_Messages;
    std::vector<ZymCore::LogLevel> m_Levels;
    ZymCore::AEventHandle m_Handle;
};

} // namespace GeomTest
