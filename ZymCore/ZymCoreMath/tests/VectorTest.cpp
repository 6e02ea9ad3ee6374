// Tests of the vector types and the angle helpers of Math.
#include "MathTestUtil.h"

#include <cmath>
#include <limits>

using namespace AMath;

namespace
{

// Pins down vector arithmetic and the angle helpers with small inputs whose results can be worked
// by hand. Cross products run from a table through one parameterised test, and the rest are single
// tests that build their own vectors. Zero vectors, cosines just out of range and NaN are included
// because a plain division or arc cosine would mishandle them or hide the error.
struct CrossCase
{
    Vector3 a, b, expected;
};

class CrossProductTest : public ::testing::TestWithParam<CrossCase>
{
};

// Exact comparison is possible because the components are small whole numbers.
TEST_P(CrossProductTest, IsRightHanded)
{
    const CrossCase& c = GetParam();
    EXPECT_EQ(c.a.crossProduct(c.b), c.expected);
}

// The first three rows follow the axes in cyclic order, the fourth swaps the factors and so flips
// the sign, and the last has parallel vectors, which give zero. In the fifth, x is 2*6 - 3*5 = -3.
INSTANTIATE_TEST_SUITE_P(Axes, CrossProductTest,
                         ::testing::Values(CrossCase{Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z},
                                           CrossCase{Vector3::UNIT_Y, Vector3::UNIT_Z, Vector3::UNIT_X},
                                           CrossCase{Vector3::UNIT_Z, Vector3::UNIT_X, Vector3::UNIT_Y},
                                           CrossCase{Vector3::UNIT_Y, Vector3::UNIT_X,
                                                     Vector3::NEGATIVE_UNIT_Z},
                                           CrossCase{Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(-3, 6, -3)},
                                           CrossCase{Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3::ZERO}));

// The vector is scaled in place, so the returned length is the caller's only way to learn the old
// size.
TEST(Vector3Test, NormaliseReturnsThePreviousLength)
{
    Vector3 v(3, 0, 4);
    EXPECT_DOUBLE_EQ(v.normalise(), 5.0);
    EXPECT_VEC3_NEAR(v, Vector3(0.6, 0, 0.8));
    EXPECT_DOUBLE_EQ(v.length(), 1.0);
}

// Dividing by a length of 0 would give NaN; the vector stays as it is and the result 0 tells the
// caller there was no direction.
TEST(Vector3Test, NormalisingZeroLeavesZero)
{
    Vector3 v;
    EXPECT_EQ(v.normalise(), 0.0);
    EXPECT_EQ(v, Vector3::ZERO);
    EXPECT_EQ(Vector3::ZERO.normalisedCopy(), Vector3::ZERO);
}

TEST(Vector3Test, ArithmeticAndComparison)
{
    const Vector3 a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a + b, Vector3(5, 7, 9));
    EXPECT_EQ(b - a, Vector3(3, 3, 3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(a * 2.0, Vector3(2, 4, 6));
    EXPECT_EQ(2.0 * a, a * 2.0);
    EXPECT_EQ(b / 2.0, Vector3(2, 2.5, 3));
    // The product of two vectors works by component (1*4, 2*5, 3*6); the sum of these, 32, is the
    // dot product.
    EXPECT_EQ(a * b, Vector3(4, 10, 18));
    EXPECT_DOUBLE_EQ(a.dotProduct(b), 32.0);
    EXPECT_DOUBLE_EQ(a.squaredLength(), 14.0);
    // The difference is (3, 4, 0), hence 5.
    EXPECT_DOUBLE_EQ(Vector3(1, 1, 1).distance(Vector3(4, 5, 1)), 5.0);
    EXPECT_NE(a, b);
    EXPECT_NE(a, Vector3(1, 2, 4));
    Vector3 c = a;
    // Writes to the copy only; a keeps its values, as the last check reads.
    c[2] = 7;
    EXPECT_EQ(c, Vector3(1, 2, 7));
    EXPECT_EQ(a[1], 2.0);
}

TEST(Vector3Test, DefaultConstructedVectorsAreZero)
{
    EXPECT_EQ(Vector2(), Vector2::ZERO);
    EXPECT_EQ(Vector3(), Vector3::ZERO);
    EXPECT_EQ(Vector4(), Vector4::ZERO);
    EXPECT_EQ(Vector2::UNIT_SCALE, Vector2(1, 1));
    EXPECT_EQ(Vector3::UNIT_SCALE, Vector3(1, 1, 1));
}

TEST(Vector2Test, NormaliseAndLength)
{
    Vector2 v(0, -2);
    EXPECT_DOUBLE_EQ(v.normalise(), 2.0);
    EXPECT_EQ(v, Vector2(0, -1));
    Vector2 zero;
    EXPECT_EQ(zero.normalise(), 0.0);
    EXPECT_EQ(zero, Vector2::ZERO);
}

TEST(MathTest, AngleUnitsAreRadians)
{
    EXPECT_DOUBLE_EQ(Math::DegreesToAngleUnits(180.0), Math::PI);
    EXPECT_DOUBLE_EQ(Math::AngleUnitsToDegrees(Math::HALF_PI), 90.0);
    EXPECT_DOUBLE_EQ(90.0 * Math::fDeg2Rad, Math::HALF_PI);
    EXPECT_DOUBLE_EQ(Radian(Math::PI).valueDegrees(), 180.0);
}

// A cosine computed from unit vectors can round slightly past 1 or -1, where std::acos gives NaN,
// so the input is limited to the range first.
TEST(MathTest, ACosAcceptsRoundingBeyondTheRange)
{
    EXPECT_EQ(Math::ACos(1.0 + 1e-12).valueRadians(), 0.0);
    EXPECT_DOUBLE_EQ(Math::ACos(-1.0 - 1e-12).valueRadians(), Math::PI);
    EXPECT_DOUBLE_EQ(Math::ACos(0.0).valueRadians(), Math::HALF_PI);
    // The limiting must let NaN through, or a failed calculation would pass for a valid angle.
    EXPECT_TRUE(std::isnan(Math::ACos(std::numeric_limits<double>::quiet_NaN()).valueRadians()));
}

} // namespace
