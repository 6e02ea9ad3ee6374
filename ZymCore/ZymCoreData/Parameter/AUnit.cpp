// AUnit: the distance-unit ratio table and angle conversion.
#include <ZymCoreData/AUnit.h>

#include <AMath/Math.h>

namespace ZymCore
{

// Holds how many millimetres each distance unit has, so 2 metres are 2 * 1000, and converts angles
// between degrees and the math library's current angle unit.
std::map<AUnit::DistanceUnit, int> AUnit::m_DistanceUnitRatio;

namespace
{
struct UnitTableInit
{
    UnitTableInit() { AUnit::Initialize(); }
};
// Must stay below the map's definition: objects in one translation unit are constructed in order,
// and Initialize fills the map.
const UnitTableInit s_UnitTableInit;
} // namespace

void AUnit::Initialize()
{
    m_DistanceUnitRatio[DU_MILLIMETER] = 1;
    m_DistanceUnitRatio[DU_CENTIMETER] = 10;
    m_DistanceUnitRatio[DU_DECIMETER] = 100;
    m_DistanceUnitRatio[DU_METER] = 1000;
    m_DistanceUnitRatio[DU_KILOMETER] = 1000000;
}

int AUnit::GetDistanceUnitRatio(DistanceUnit unit)
{
    const auto found = m_DistanceUnitRatio.find(unit);
    return found == m_DistanceUnitRatio.end() ? 0 : found->second;
}

double AUnit::AngleConvert(AngleUnit from, AngleUnit to, double value)
{
    if (from == to)
        return value;
    if (from == AU_DEGREE)
        return AMath::Math::DegreesToAngleUnits(value);
    return AMath::Math::AngleUnitsToDegrees(value);
}

} // namespace ZymCore
