// HoledPlateKernel: the filleted plate with 64 through-holes made by direct kernel calls, shared by
// the benchmarks that set another road against it.
#pragma once

#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/ATopoShape.h>

#include <AMath/Vector3.h>

#include <list>
#include <memory>
#include <vector>

namespace HoledPlate
{

typedef std::shared_ptr<ZymCore::ATopoShape> ShapePtr;

// The plate 100 x 100 x 5 on the XY plane, holes of radius 2.5 at the centres of an 8 x 8 grid of
// cells, every edge of the holed plate rounded by 0.5.
const int kGrid = 8;
const double kPlate = 100.0;
const double kThickness = 5.0;
const double kHoleRadius = 2.5;
const double kFilletRadius = 0.5;

inline const std::vector<AMath::Vector3>& Corners()
{
    static const std::vector<AMath::Vector3> corners = {
        {0, 0, 0}, {kPlate, 0, 0}, {kPlate, kPlate, 0}, {0, kPlate, 0}};
    return corners;
}

// The base centre of hole i, below the plate; its cylinder reaches above it.
inline AMath::Vector3 HoleBase(int i)
{
    const double pitch = kPlate / kGrid;
    return AMath::Vector3(pitch * (i / kGrid + 0.5), pitch * (i % kGrid + 0.5), -1.0);
}

inline ShapePtr DirectPlate()
{
    using ZymCore::ABrepTools;
    const std::vector<AMath::Vector3>& corners = Corners();
    const ShapePtr outline = ABrepTools::MakePolygon(corners.data(), static_cast<int>(corners.size()));
    return ZymCore::AFeatureTools::Extrude(ABrepTools::MakeFace(outline), kThickness, AMath::Vector3::UNIT_Z);
}

// Each hole an extruded disc: the kernel's cylinder is a closed shell, which a cut cannot use.
inline std::list<ShapePtr> DirectHoles()
{
    using ZymCore::ABrepTools;
    std::list<ShapePtr> holes;
    for (int i = 0; i < kGrid * kGrid; ++i)
    {
        const ShapePtr circle = ABrepTools::MakeCircle(HoleBase(i), kHoleRadius, AMath::Vector3::UNIT_Z);
        holes.push_back(ZymCore::AFeatureTools::Extrude(ABrepTools::MakeFace(circle), kThickness + 2.0,
                                                        AMath::Vector3::UNIT_Z));
    }
    return holes;
}

// The part of the work that every change of a hole must redo: the cut and the fillet.
inline ShapePtr CutAndFillet(const ShapePtr& plate, const std::list<ShapePtr>& holes)
{
    using ZymCore::AFeatureTools;
    const ShapePtr cut =
        AFeatureTools::Boolean(plate, ZymCore::ABrepTools::MakeCompound(holes), ZymCore::BOOLEAN_CUT);
    return AFeatureTools::Fillet(cut, kFilletRadius);
}

// The whole plate: every kernel call in order, the holes cut at once by their compound.
inline ShapePtr BuildDirectly()
{
    const ShapePtr plate = DirectPlate();
    return CutAndFillet(plate, DirectHoles());
}

// The holes cut one at a time, each from the result of the cut before; no fillet.
inline ShapePtr CutOneByOne()
{
    ShapePtr plate = DirectPlate();
    for (const ShapePtr& hole : DirectHoles())
        plate = plate ? ZymCore::AFeatureTools::Boolean(plate, hole, ZymCore::BOOLEAN_CUT) : plate;
    return plate;
}

} // namespace HoledPlate
