// AEntityTools: display entities made straight from primitive parameters.
#pragma once

#include <AMath/Vector3.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubVertex.h>

#include <memory>
#include <string>

namespace ZymCore
{

// Each shape builder hands its arguments unchanged to the B-rep tool of the same name and converts
// the shape with ATopoShapeConvert (faces and edges); when the kernel gives no shape the result is an
// empty pointer, after "Null TopoShape!". Lengths are model units, angles degrees.
class AEntityTools
{
public:
    static std::shared_ptr<AEntity> ReadBrepFile(const std::wstring& path);
    // A point and a two-point line, made without the kernel; box and tag keep their defaults.
    static std::shared_ptr<ASubVertex> MakeVertex(const AMath::Vector3& point);
    static std::shared_ptr<ASubEdge> MakeLine(const AMath::Vector3& start, const AMath::Vector3& end);
    static std::shared_ptr<AEntity> MakeCircle(const AMath::Vector3& centre, double radius,
                                               const AMath::Vector3& normal);
    static std::shared_ptr<AEntity> MakeEllipse(const AMath::Vector3& centre, double majorRadius,
                                                double minorRadius, const AMath::Vector3& normal);
    static std::shared_ptr<AEntity> MakeArc(const AMath::Vector3& start, const AMath::Vector3& end,
                                            const AMath::Vector3& centre);
    static std::shared_ptr<AEntity> MakeArc3Pts(const AMath::Vector3& start, const AMath::Vector3& end,
                                                const AMath::Vector3& middle);
    static std::shared_ptr<AEntity> MakeSphere(const AMath::Vector3& centre, double radius);
    static std::shared_ptr<AEntity> MakePolyline(const AMath::Vector3* points, int count);
    static std::shared_ptr<AEntity> MakePolygon(const AMath::Vector3* points, int count);
    static std::shared_ptr<AEntity> MakeSpline(const AMath::Vector3* points, int count);
    // An angle strictly between 0 and 360 makes a sector, any other a full turn.
    static std::shared_ptr<AEntity> MakeCylinder(const AMath::Vector3& base, const AMath::Vector3& axis,
                                                 double radius, double height, double angle);
    static std::shared_ptr<AEntity> MakeBox(const AMath::Vector3& corner, const AMath::Vector3& axis,
                                            const AMath::Vector3& size);
    static std::shared_ptr<AEntity> MakeCone(const AMath::Vector3& base, const AMath::Vector3& axis,
                                             double baseRadius, double height, double topRadius,
                                             double angle);
};

} // namespace ZymCore
