// AUnit: unit kinds of parameters, distance-unit ratios and angle conversion.
#pragma once

#include <map>

namespace ZymCore
{

class AUnit
{
public:
    enum UnitType
    {
        UT_NONE = 0,
        UT_DISTANCE = 1,
        UT_ANGLE = 2
    };

    enum DistanceUnit
    {
        DU_MILLIMETER = 0,
        DU_CENTIMETER = 1,
        DU_DECIMETER = 2,
        DU_METER = 3,
        DU_KILOMETER = 4
    };

    enum AngleUnit
    {
        AU_DEGREE = 0,
        AU_RADIAN = 1
    };

    AUnit& operator=(const AUnit&) { return *this; }

    // Fills the ratio table; the library runs it once while it loads.
    static void Initialize();
    // How many millimetres make one unit of the kind; 0 for an unknown kind.
    static int GetDistanceUnitRatio(DistanceUnit unit);
    // Degrees to radians and back; the value unchanged for equal units.
    static double AngleConvert(AngleUnit from, AngleUnit to, double value);

private:
    static std::map<DistanceUnit, int> m_DistanceUnitRatio;
};

// Whether a number read from a file is one of the unit kinds (the XML object form asks this).
inline bool IsEnumValue(AUnit::UnitType, int value)
{
    return value >= AUnit::UT_NONE && value <= AUnit::UT_ANGLE;
}

} // namespace ZymCore
