// AEntityTools: primitives made by the B-rep tools and converted for display; points and lines made directly.
#include <ZymVizGeom/AEntityTools.h>

#include <ZymGeomCore/ABrepTools.h>
#include <ZymVizGeom/ATopoShapeConvert.h>

namespace ZymCore
{

namespace
{

// Gives a topology entity with the shape's faces and edges. Convert asserts on a null shape and
// returns a null entity, so callers of the functions that go through here must expect null. A
// shape that exhausts the display budget (2,000,000 triangles or 5 seconds) comes back as the
// twelve edges of its box.
std::shared_ptr<AEntity> Display(const std::shared_ptr<ATopoShape>& shape)
{
    // The deflection in effect comes from the shape's box inside Convert: 0.1 up to a diagonal of
    // 1000, a ten-thousandth of the diagonal beyond that, so 0.5 at 5000.
    return ATopoShapeConvert::Convert(shape, 0.1);
}

} // namespace

std::shared_ptr<AEntity> AEntityTools::ReadBrepFile(const std::wstring& path)
{
    return Display(ABrepTools::ReadBrepFile(path, nullptr));
}

std::shared_ptr<ASubVertex> AEntityTools::MakeVertex(const AMath::Vector3& point)
{
    auto vertex = std::make_shared<ASubVertex>();
    vertex->SetVertex(point);
    return vertex;
}

std::shared_ptr<ASubEdge> AEntityTools::MakeLine(const AMath::Vector3& start, const AMath::Vector3& end)
{
    auto line = std::make_shared<ASubEdge>();
    // One polyline of two points, x, y, z for each, start first. Narrowing to float drops digits:
    // 16777217 is stored as 16777216. Tag and box are not set here, whereas the edges of a
    // converted shape get both.
    line->VertexBuffer() = {static_cast<float>(start.x), static_cast<float>(start.y),
                            static_cast<float>(start.z), static_cast<float>(end.x),
                            static_cast<float>(end.y),   static_cast<float>(end.z)};
    return line;
}

std::shared_ptr<AEntity> AEntityTools::MakeCircle(const AMath::Vector3& centre, double radius,
                                                  const AMath::Vector3& normal)
{
    return Display(ABrepTools::MakeCircle(centre, radius, normal));
}

std::shared_ptr<AEntity> AEntityTools::MakeEllipse(const AMath::Vector3& centre, double majorRadius,
                                                   double minorRadius, const AMath::Vector3& normal)
{
    return Display(ABrepTools::MakeEllipse(centre, majorRadius, minorRadius, normal));
}

std::shared_ptr<AEntity> AEntityTools::MakeArc(const AMath::Vector3& start, const AMath::Vector3& end,
                                               const AMath::Vector3& centre)
{
    return Display(ABrepTools::MakeArc(start, end, centre));
}

// The third argument is a point where MakeArc takes the centre; the parameter types are the same,
// so a mix-up compiles.
std::shared_ptr<AEntity> AEntityTools::MakeArc3Pts(const AMath::Vector3& start, const AMath::Vector3& end,
                                                   const AMath::Vector3& middle)
{
    return Display(ABrepTools::MakeArc3Pts(start, end, middle));
}

// A radius of 2800 has a box diagonal of about 9,700 and is therefore meshed with a deflection
// near 0.97.
std::shared_ptr<AEntity> AEntityTools::MakeSphere(const AMath::Vector3& centre, double radius)
{
    return Display(ABrepTools::MakeSphere(centre, radius));
}

// The array travels as a bare pointer, so count must not exceed the points it holds.
std::shared_ptr<AEntity> AEntityTools::MakePolyline(const AMath::Vector3* points, int count)
{
    return Display(ABrepTools::MakePolyline(points, count));
}

std::shared_ptr<AEntity> AEntityTools::MakePolygon(const AMath::Vector3* points, int count)
{
    return Display(ABrepTools::MakePolygon(points, count));
}

std::shared_ptr<AEntity> AEntityTools::MakeSpline(const AMath::Vector3* points, int count)
{
    return Display(ABrepTools::MakeSpline(points, count));
}

std::shared_ptr<AEntity> AEntityTools::MakeCylinder(const AMath::Vector3& base, const AMath::Vector3& axis,
                                                    double radius, double height, double angle)
{
    return Display(ABrepTools::MakeCylinder(base, axis, radius, height, angle));
}

std::shared_ptr<AEntity> AEntityTools::MakeBox(const AMath::Vector3& corner, const AMath::Vector3& axis,
                                               const AMath::Vector3& size)
{
    return Display(ABrepTools::MakeBox(corner, axis, size));
}

// The height stands between the two radii and all are doubles, so swapped arguments compile
// silently.
std::shared_ptr<AEntity> AEntityTools::MakeCone(const AMath::Vector3& base, const AMath::Vector3& axis,
                                                double baseRadius, double height, double topRadius,
                                                double angle)
{
    return Display(ABrepTools::MakeCone(base, axis, baseRadius, height, topRadius, angle));
}

} // namespace ZymCore
