// AMath::Radian: an angle held in radians, the library's own angle unit.
#pragma once

namespace AMath
{

class Radian
{
public:
    // Implicit from a number of radians, so plain values such as Math::HALF_PI pass where an angle is taken.
    constexpr Radian(double radians = 0.0) : mRad(radians) {}

    constexpr double valueRadians() const { return mRad; }
    double valueDegrees() const;

    Radian operator-() const { return Radian(-mRad); }
    Radian operator+(const Radian& r) const { return Radian(mRad + r.mRad); }
    Radian operator-(const Radian& r) const { return Radian(mRad - r.mRad); }
    Radian operator*(double s) const { return Radian(mRad * s); }
    Radian operator/(double s) const { return Radian(mRad / s); }

    bool operator==(const Radian& r) const { return mRad == r.mRad; }
    bool operator!=(const Radian& r) const { return mRad != r.mRad; }
    bool operator<(const Radian& r) const { return mRad < r.mRad; }
    bool operator>(const Radian& r) const { return mRad > r.mRad; }

private:
    double mRad;
};

} // namespace AMath
