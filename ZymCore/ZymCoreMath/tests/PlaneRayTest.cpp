// Tests of planes (distance, sides) and of rays against planes and boxes.
#include "MathTestUtil.h"

#include <cmath>
#include <limits>

using namespace AMath;

namespace
{

// Checks signed distances and side tests of planes, then the hits of rays on planes and boxes. A
// plane holds the points where normal . p + d = 0, and a ray reaches origin + t * direction. Ray
// tests return a pair of hit flag and t, and the tables fix t for misses as well, so callers can
// rely on both halves. The last tests cover null and infinite boxes and rays with coordinates that
// are not finite.
TEST(PlaneTest, FromNormalAndPointSetsMinusNormalDotPoint)
{
    const Plane p(Vector3::UNIT_Z, Vector3(5, 6, 2));
    EXPECT_EQ(p.d, -2.0);
    EXPECT_EQ(p.getDistance(Vector3(0, 0, 7)), 5.0);
    EXPECT_EQ(p.getDistance(Vector3(1, 1, 2)), 0.0);

    // Here the second argument is the constant itself, not a point. The normal has length 2, so
    // the result 2 * 1 + 4 = 6 is twice the true distance of 3.
    const Plane q(Vector3(0, 2, 0), 4.0);
    EXPECT_EQ(q.d, 4.0);
    EXPECT_EQ(q.getDistance(Vector3(9, 1, 9)), 6.0);
}

struct PointSideCase
{
    Vector3 point;
    Plane::Side side;
};

class PlanePointSide : public ::testing::TestWithParam<PointSideCase>
{
};

TEST_P(PlanePointSide, FollowsTheSignOfTheDistance)
{
    const Plane plane(Vector3::UNIT_Z, Vector3(0, 0, 1)); // z = 1, normal up
    EXPECT_EQ(plane.getSide(GetParam().point), GetParam().side);
}

// The plane's constant is -1, so the distances are 2 - 1 = 1, 0.5 - 1 = -0.5 and exactly 0. No
// tolerance surrounds the plane: NO_SIDE needs a distance of exactly zero.
INSTANTIATE_TEST_SUITE_P(Cases, PlanePointSide,
                         ::testing::Values(PointSideCase{Vector3(3, -4, 2), Plane::POSITIVE_SIDE},
                                           PointSideCase{Vector3(0, 0, 0.5), Plane::NEGATIVE_SIDE},
                                           PointSideCase{Vector3(7, 7, 1), Plane::NO_SIDE}));

struct BoxSideCase
{
    Vector3 centre, halfSize;
    Plane::Side side;
    bool intersects; // Math::intersects of the plane and the box
};

class PlaneBoxSide : public ::testing::TestWithParam<BoxSideCase>
{
};

TEST_P(PlaneBoxSide, ComparesTheDistanceWithTheReachOfTheBox)
{
    const BoxSideCase& c = GetParam();
    // The plane x + y = 0 with a normal that is not of unit length: the test needs no unit normal.
    const Plane plane(Vector3(1, 1, 0), 0.0);
    EXPECT_EQ(plane.getSide(c.centre, c.halfSize), c.side);
    // The same volume is passed as a box, so both overloads must agree. Math::intersects must be
    // true just where the side is BOTH_SIDE.
    const AxisAlignedBox box(c.centre - c.halfSize, c.centre + c.halfSize);
    EXPECT_EQ(plane.getSide(box), c.side);
    EXPECT_EQ(Math::intersects(plane, box), c.intersects);
}

// With normal (1, 1, 0) the distance is x + y of the centre and the reach is x + y of the half
// size. The cases compare 10 with 2, -6 with 3, 1 with 2.5 and 2 with 2. The half size of 100 in z
// has no effect, because the normal has no z part.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneBoxSide,
    ::testing::Values(BoxSideCase{Vector3(5, 5, 0), Vector3(1, 1, 1), Plane::POSITIVE_SIDE, false},
                      BoxSideCase{Vector3(-5, -1, 9), Vector3(1, 2, 100), Plane::NEGATIVE_SIDE, false},
                      BoxSideCase{Vector3(1, 0, 0), Vector3(2, 0.5, 1), Plane::BOTH_SIDE, true},
                      // A corner touching the plane counts as both sides.
                      BoxSideCase{Vector3(1, 1, 0), Vector3(1, 1, 1), Plane::BOTH_SIDE, true}));

TEST(PlaneTest, NullAndInfiniteBoxes)
{
    // The plane passes through the origin, where a null box reports its corners. Without the check
    // for null, the box would seem to lie on the plane.
    const Plane plane(Vector3::UNIT_X, 0.0);
    EXPECT_EQ(plane.getSide(AxisAlignedBox::BOX_NULL), Plane::NO_SIDE);
    EXPECT_FALSE(Math::intersects(plane, AxisAlignedBox::BOX_NULL));
    EXPECT_EQ(plane.getSide(AxisAlignedBox::BOX_INFINITE), Plane::BOTH_SIDE);
    EXPECT_TRUE(Math::intersects(plane, AxisAlignedBox::BOX_INFINITE));
}

TEST(PlaneTest, NormaliseScalesNormalAndConstant)
{
    // 2z + 4 = 0 and z + 2 = 0 describe the same plane, so the constant must shrink with the
    // normal. The old length, 2, is returned.
    Plane p(Vector3(0, 0, 2), 4.0);
    EXPECT_EQ(p.normalise(), 2.0);
    EXPECT_EQ(p, Plane(Vector3::UNIT_Z, 2.0));

    // A default plane has a zero normal. Normalising must report 0 and leave it alone, not divide
    // by zero.
    Plane degenerate;
    EXPECT_EQ(degenerate.normalise(), 0.0);
    EXPECT_EQ(degenerate, Plane(Vector3::ZERO, 0.0));
}

TEST(RayTest, DefaultRunsAlongZFromTheOrigin)
{
    const Ray ray;
    EXPECT_EQ(ray.getOrigin(), Vector3::ZERO);
    EXPECT_EQ(ray.getDirection(), Vector3::UNIT_Z);
    // The direction is used at its given length: 1.5 * 2 moves y from 2 to 5.
    EXPECT_EQ(Ray(Vector3(1, 2, 3), Vector3(0, 2, 0)).getPoint(1.5), Vector3(1, 5, 3));
}

struct RayPlaneCase
{
    Ray ray;
    bool hit;
    // Also checked when hit is false, as a miss still has a defined second value.
    double t;
};

class RayPlaneTest : public ::testing::TestWithParam<RayPlaneCase>
{
};

TEST_P(RayPlaneTest, ReportsHitAndParameter)
{
    const RayPlaneCase& c = GetParam();
    const Plane ground(Vector3::UNIT_Z, Vector3::ZERO);
    const std::pair<bool, double> r = c.ray.intersects(ground);
    EXPECT_EQ(r.first, c.hit);
    EXPECT_NEAR(r.second, c.t, MathTest::kTol);
    // The free function must give the same pair, so it is compared exactly.
    EXPECT_EQ(Math::intersects(c.ray, ground), r);
}

// The parameter is minus the origin's distance over normal . direction: 10 / 1 = 10, then 10 / 2 =
// 5. A parallel ray has a zero divisor and reports (false, 0), even when it runs within the plane
// as in the third case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayPlaneTest,
    ::testing::Values(RayPlaneCase{Ray(Vector3(3, 4, 10), Vector3::NEGATIVE_UNIT_Z), true, 10.0},
                      // The parameter counts in lengths of the direction.
                      RayPlaneCase{Ray(Vector3(0, 0, 10), Vector3(1, 0, -2)), true, 5.0},
                      RayPlaneCase{Ray(Vector3(0, 0, 0), Vector3::UNIT_X), false, 0.0},
                      RayPlaneCase{Ray(Vector3(0, 0, 5), Vector3::UNIT_X), false, 0.0},
                      // The plane lies behind the origin: no hit, negative parameter.
                      RayPlaneCase{Ray(Vector3(0, 0, 5), Vector3::UNIT_Z), false, -5.0}));

TEST(RayTest, PointAtThePlaneParameterLiesOnThePlane)
{
    const Plane plane(Vector3(1, 2, -1).normalisedCopy(), Vector3(4, 0, 1));
    const Ray ray(Vector3(-3, 8, 2), Vector3(0.5, -1, 0.25));
    const std::pair<bool, double> r = ray.intersects(plane);
    // The parameter is a point on the plane only after a hit, so the test stops here on a miss.
    // The distance uses a unit normal, which makes the tolerance a real length.
    ASSERT_TRUE(r.first);
    EXPECT_NEAR(plane.getDistance(ray.getPoint(r.second)), 0.0, MathTest::kTol);
}

struct RayBoxCase
{
    Ray ray;
    bool hit;
    // For the hits in the table the direction has unit length, so t is the distance to the box.
    double t;
};

class RayBoxTest : public ::testing::TestWithParam<RayBoxCase>
{
};

TEST_P(RayBoxTest, ReportsHitAndDistanceToTheNearFace)
{
    const RayBoxCase& c = GetParam();
    const AxisAlignedBox box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    const std::pair<bool, double> r = c.ray.intersects(box);
    EXPECT_EQ(r.first, c.hit);
    EXPECT_NEAR(r.second, c.t, MathTest::kTol);
}

// A ray enters once it is within the box's range on all three axes. From z = 10 down to the face z
// = 2 takes 8, and from (-1, -1, -1) to the corner at the origin takes sqrt(3). The ray from (-4,
// 3, 1) starts above y = 2 and keeps rising, so it misses although it passes the box's x range.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayBoxTest,
    ::testing::Values(RayBoxCase{Ray(Vector3(1, 1, 10), Vector3::NEGATIVE_UNIT_Z), true, 8.0},
                      RayBoxCase{Ray(Vector3(-4, 1, 1), Vector3::UNIT_X), true, 4.0},
                      RayBoxCase{Ray(Vector3(-1, -1, -1), Vector3(1, 1, 1).normalisedCopy()), true,
                                 std::sqrt(3.0)},
                      // An origin inside the box is met at once.
                      RayBoxCase{Ray(Vector3(1, 1, 1), Vector3::UNIT_Y), true, 0.0},
                      RayBoxCase{Ray(Vector3(1, 1, 10), Vector3::UNIT_Z), false, 0.0},
                      RayBoxCase{Ray(Vector3(3, 1, 10), Vector3::NEGATIVE_UNIT_Z), false, 0.0},
                      RayBoxCase{Ray(Vector3(-4, 3, 1), Vector3(1, 0.2, 0)), false, 0.0},
                      // Running along a face counts as a hit.
                      RayBoxCase{Ray(Vector3(-1, 2, 1), Vector3::UNIT_X), true, 1.0}));

TEST(RayTest, NullBoxIsNeverHitAndInfiniteBoxAlways)
{
    const Ray ray(Vector3(5, 5, 5), Vector3::UNIT_X);
    EXPECT_EQ(ray.intersects(AxisAlignedBox::BOX_NULL), std::make_pair(false, 0.0));
    // An infinite box contains each finite origin, so it is met at parameter 0, like a box the ray
    // starts in.
    EXPECT_EQ(ray.intersects(AxisAlignedBox::BOX_INFINITE), std::make_pair(true, 0.0));
}

// A pick ray made from a broken camera or cursor must not hit everything at its origin.
TEST(RayTest, ARayWithANonFiniteCoordinateMeetsNoPlaneAndNoBox)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each ray has a bad value in its origin or its direction, in some cases on one axis only.
    // Comparisons with NaN are false, so a test that rejects by comparing would let such rays
    // through. An infinite direction is as harmful: 10 / inf = 0 would look like a hit right at
    // the origin.
    const Ray rays[] = {
        Ray(Vector3(nan, nan, nan), Vector3::NEGATIVE_UNIT_Z), Ray(Vector3(1, 1, 10), Vector3(nan, nan, nan)),
        Ray(Vector3(1, nan, 10), Vector3::NEGATIVE_UNIT_Z),    Ray(Vector3(1, 1, 10), Vector3(0, 0, -inf)),
        Ray(Vector3(inf, 1, 1), Vector3::NEGATIVE_UNIT_X),     Ray(Vector3(1, 1, 10), Vector3(0, nan, -1)),
    };
    const Plane ground(Vector3::UNIT_Z, Vector3::ZERO);
    // The infinite box is included because it would otherwise answer (true, 0) without looking at
    // the ray.
    const AxisAlignedBox boxes[] = {AxisAlignedBox(Vector3(0, 0, 0), Vector3(2, 2, 2)),
                                    AxisAlignedBox::BOX_INFINITE};
    for (const Ray& ray : rays)
    {
        // Adds the index of the ray to failure messages. The loop variable must be a reference, as
        // the index is its address minus the start of the array.
        SCOPED_TRACE(&ray - rays);
        EXPECT_EQ(ray.intersects(ground), std::make_pair(false, 0.0));
        for (const AxisAlignedBox& box : boxes)
            EXPECT_EQ(ray.intersects(box), std::make_pair(false, 0.0));
    }
}

} // namespace
