// Occlusion tests: the software frustum test, box refinement and the choice of a visible centre.
#include <ZymTestSupport/CaseName.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ASoftOcclusionQueryTest.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AViewport.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ZymCore;
using AMath::AxisAlignedBox;
using AMath::Vector3;

namespace
{

AxisAlignedBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return AxisAlignedBox(Vector3(x0, y0, z0), Vector3(x1, y1, z1));
}

// An orthographic 200 x 100 view 50 units wide, looking along +y from (0, -10, 0) with z up: the side
// planes are x = -25, x = 25, z = -12.5 and z = 12.5.
class OcclusionTest : public ::testing::Test
{
protected:
    OcclusionTest() : viewport(0, 0, 200, 100)
    {
        // The zoom is set before UpdateProjectionMatrix so that the matrix is built from it. At
        // zoom 1 the 200 x 100 pixel viewport shows 50 x 25 units, which is 4 pixels to a unit.
        // Every expected value in these tests rests on that scale.
        viewport.SetZoom(1.0f);
        viewport.UpdateProjectionMatrix();
        ACameraOperator(&camera, &viewport).InitializeCamera(Vector3(0, -10, 0), Vector3(0, 0, 0));
    }

    ACamera camera;
    AViewport viewport;
};

TEST_F(OcclusionTest, TestUsesTheSidePlanesOnly)
{
    ASoftOcclusionQueryTest test(&camera, &viewport);
    EXPECT_TRUE(test.Begin());
    EXPECT_TRUE(test.Test(Box(-5, 0, -5, 5, 10, 5)));
    // A box needs only to overlap the view: this one runs from x = 20 to 30 and straddles the
    // plane at 25. The next two lie wholly past one plane, at x from 30 and at z from 13.
    EXPECT_TRUE(test.Test(Box(20, 0, 0, 30, 1, 1)));
    EXPECT_FALSE(test.Test(Box(30, 0, 0, 40, 1, 1)));
    EXPECT_FALSE(test.Test(Box(0, 0, 13, 1, 1, 20)));
    // Behind the camera and beyond the far plane still count.
    EXPECT_TRUE(test.Test(Box(0, -50, 0, 1, -40, 1)));
    EXPECT_TRUE(test.Test(Box(0, 1e6, 0, 1, 2e6, 1)));
    // The null box counts as hidden and the infinite one as visible, without either having corners
    // to compare with the planes.
    EXPECT_FALSE(test.Test(AxisAlignedBox()));
    EXPECT_TRUE(test.Test(AxisAlignedBox(AxisAlignedBox::EXTENT_INFINITE)));
    test.End();
}

TEST_F(OcclusionTest, TheFrustumIsFixedAtConstructionAndCopiesOwnTheirs)
{
    // Held by pointer so that the source can be destroyed before its copies are questioned.
    auto first = std::make_unique<ASoftOcclusionQueryTest>(&camera, &viewport);
    // The camera now looks at x = 100, so a test built from here on sees x from 75 to 125, while
    // `first` keeps -25 to 25.
    ACameraOperator(&camera, &viewport).InitializeCamera(Vector3(100, -10, 0), Vector3(100, 0, 0));
    ASoftOcclusionQueryTest copy(*first);
    ASoftOcclusionQueryTest assigned(&camera, &viewport);
    // Shows that `assigned` starts with the moved view. Without this, the last check could pass
    // even if the assignment did nothing.
    EXPECT_FALSE(assigned.Test(Box(-1, 0, -1, 1, 1, 1)));
    assigned = *first;
    // Copies that merely pointed at the source's frustum would be left with freed memory after
    // this.
    first.reset();
    EXPECT_TRUE(copy.Test(Box(-1, 0, -1, 1, 1, 1)));
    EXPECT_FALSE(copy.Test(Box(99, 0, -1, 101, 1, 1)));
    EXPECT_TRUE(assigned.Test(Box(-1, 0, -1, 1, 1, 1)));
}

struct RefineCase
{
    std::string name;
    AxisAlignedBox box;
    AxisAlignedBox refined;
};

class RefineTest : public OcclusionTest, public ::testing::WithParamInterface<RefineCase>
{
};

TEST_P(RefineTest, ShrinksTheBoxToItsVisibleOctants)
{
    ASoftOcclusionQueryTest test(&camera, &viewport);
    // Refine changes its argument in place and the parameter is const, so it works on a copy.
    AxisAlignedBox box = GetParam().box;
    test.Refine(box);
    // Exact comparison works because the bounds come from repeated halving: 60 / 32 = 1.875, 14 *
    // 1.875 = 26.25 and 7 * 1.875 = 13.125, all exact in binary. A box that is wholly outside, or
    // null, comes back unchanged, so the result alone does not tell whether anything was visible.
    EXPECT_EQ(box, GetParam().refined);
}

// Five levels of splitting cut 0..60 into cells 1.875 wide: the cell holding x = 25 ends at 26.25.
INSTANTIATE_TEST_SUITE_P(
    Boxes, RefineTest,
    ::testing::Values(
        RefineCase{"Inside", Box(-5, 0, -5, 5, 10, 5), Box(-5, 0, -5, 5, 10, 5)},
        RefineCase{"AcrossTheNearPlane", Box(-5, -20, -5, 5, 10, 5), Box(-5, -20, -5, 5, 10, 5)},
        RefineCase{"Outside", Box(30, 0, 0, 40, 10, 10), Box(30, 0, 0, 40, 10, 10)},
        RefineCase{"Null", AxisAlignedBox(), AxisAlignedBox()},
        RefineCase{"AcrossTheRightPlane", Box(0, 0, -5, 60, 10, 5), Box(0, 0, -5, 26.25, 10, 5)},
        RefineCase{"AcrossTwoPlanes", Box(-60, 0, 0, 0, 10, 60), Box(-26.25, 0, 0, 0, 10, 13.125)}),
    ZymTest::CaseName());

struct CentreCase
{
    std::string name;
    AxisAlignedBox box;
    Vector3 centre;
};

class BestCenterTest : public OcclusionTest, public ::testing::WithParamInterface<CentreCase>
{
};

TEST_P(BestCenterTest, PicksTheFirstVisibleCandidate)
{
    ASoftOcclusionQueryTest test(&camera, &viewport);
    // The box's centre is tried first, then its corners, then midpoints. "ThirdCorner" pins the
    // corner order: both corners at x = -20 are in view at z = -5, and the one at y = 8 wins over
    // the one at y = 2.
    EXPECT_EQ(test.GetBestCenter(GetParam().box), GetParam().centre);
}

// The far plane is ignored here too, so a centre at y = 1.5e6 is accepted. When no candidate is in
// view the last one tried is returned, not zero: for 30..40, 2..8, 0..10 that is (35, 5, 10), the
// middle of the top. Callers cannot take the result as proof of visibility.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BestCenterTest,
    ::testing::Values(CentreCase{"Null", AxisAlignedBox(), Vector3::ZERO},
                      CentreCase{"CentreInView", Box(-4, 2, -2, 6, 8, 4), Vector3(1, 5, 1)},
                      CentreCase{"BeyondTheFarPlane", Box(-1, 1e6, -1, 1, 2e6, 1), Vector3(0, 1.5e6, 0)},
                      CentreCase{"FirstCorner", Box(20, 2, -5, 40, 8, 5), Vector3(20, 2, -5)},
                      CentreCase{"ThirdCorner", Box(-40, 2, -5, -20, 8, 5), Vector3(-20, 8, -5)},
                      CentreCase{"UpperCorner", Box(-40, 2, 10, -20, 8, 30), Vector3(-20, 8, 10)},
                      CentreCase{"LowerFaceMidpoint", Box(-40, 2, 0, 40, 8, 40), Vector3(0, 2, 0)},
                      CentreCase{"SideMidpoint", Box(-80, 2, -30, 10, 8, 30), Vector3(10, 5, 0)},
                      CentreCase{"NoneInViewGivesTheLastTried", Box(30, 2, 0, 40, 8, 10),
                                 Vector3(35, 5, 10)}),
    ZymTest::CaseName());

} // namespace
