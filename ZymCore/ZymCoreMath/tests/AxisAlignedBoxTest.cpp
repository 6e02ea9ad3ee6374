// Tests of AxisAlignedBox: extent kinds, merging, corners and transformation.
#include "MathTestUtil.h"

#include <cmath>
#include <limits>

using namespace AMath;

namespace
{

// Checks how boxes of the three extent kinds, null, finite and infinite, report their corners,
// grow, transform and intersect. Merging and transforming run over tables of named cases that pair
// the inputs with an expected box, and the other tests build their boxes in place. The constant
// boxes here serve as shared inputs, so a test that changes a box works on a copy. The transform
// table is compared within a tolerance because its rotations round; the other comparisons are
// exact.
const AxisAlignedBox kUnit(Vector3(0, 0, 0), Vector3(1, 1, 1));
// Lies apart from kUnit along x only, 10 to 11 against 0 to 1, while the y and z ranges overlap.
// An intersection test must therefore reject the pair on a single axis.
const AxisAlignedBox kFar(Vector3(10, -3, 0), Vector3(11, 1, 1));

struct MergeCase
{
    const char* name;
    // The box other is merged into a copy of into, and the result must equal expected.
    AxisAlignedBox into, other, expected;
};

class BoxMergeTest : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(BoxMergeTest, FollowsTheExtentRules)
{
    const MergeCase& c = GetParam();
    AxisAlignedBox box = c.into;
    box.merge(c.other);
    EXPECT_EQ(box, c.expected);
    // The corners are compared separately, so the check does not rest on what operator== looks at.
    EXPECT_EQ(box.getMinimum(), c.expected.getMinimum());
    EXPECT_EQ(box.getMaximum(), c.expected.getMaximum());
}

// A null box is neutral in a merge and an infinite one absorbs whatever it meets. Two finite boxes
// combine per axis: for kUnit and kFar the lower y is min(0, -3) = -3 and the upper x is max(1,
// 11) = 11.
INSTANTIATE_TEST_SUITE_P(
    Table, BoxMergeTest,
    ::testing::Values(
        MergeCase{"NullIntoNull", AxisAlignedBox(), AxisAlignedBox(), AxisAlignedBox()},
        MergeCase{"NullIntoFinite", kUnit, AxisAlignedBox::BOX_NULL, kUnit},
        MergeCase{"FiniteIntoNull", AxisAlignedBox(), kUnit, kUnit},
        MergeCase{"FiniteIntoFinite", kUnit, kFar, AxisAlignedBox(Vector3(0, -3, 0), Vector3(11, 1, 1))},
        MergeCase{"InfiniteIntoNull", AxisAlignedBox(), AxisAlignedBox::BOX_INFINITE,
                  AxisAlignedBox::BOX_INFINITE},
        MergeCase{"InfiniteIntoFinite", kUnit, AxisAlignedBox::BOX_INFINITE, AxisAlignedBox::BOX_INFINITE},
        MergeCase{"NullIntoInfinite", AxisAlignedBox::BOX_INFINITE, AxisAlignedBox(),
                  AxisAlignedBox::BOX_INFINITE},
        MergeCase{"FiniteIntoInfinite", AxisAlignedBox::BOX_INFINITE, kUnit, AxisAlignedBox::BOX_INFINITE}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// A null box reports (0, 0, 0) for both corners, just as a finite box holding only the origin
// would. Code must therefore ask for the extent kind and not judge by the corners.
TEST(AxisAlignedBoxTest, NullBoxHasFixedZeroCorners)
{
    const AxisAlignedBox fresh;
    EXPECT_TRUE(fresh.isNull());
    EXPECT_EQ(fresh, AxisAlignedBox::BOX_NULL);
    EXPECT_EQ(fresh.getMinimum(), Vector3::ZERO);
    EXPECT_EQ(fresh.getMaximum(), Vector3::ZERO);

    // A box that was finite forgets its corners when it is made null again.
    AxisAlignedBox box(Vector3(-5, 2, 7), Vector3(4, 8, 9));
    box.setNull();
    EXPECT_EQ(box.getMinimum(), Vector3::ZERO);
    EXPECT_EQ(box.getMaximum(), Vector3::ZERO);
    EXPECT_EQ(box.getCenter(), Vector3::ZERO);
    EXPECT_EQ(box.getSize(), Vector3::ZERO);
    EXPECT_EQ(AxisAlignedBox(AxisAlignedBox::EXTENT_NULL).getMaximum(), Vector3::ZERO);
}

TEST(AxisAlignedBoxTest, InfiniteBoxHasInfiniteCorners)
{
    AxisAlignedBox box(Vector3(1, 1, 1), Vector3(2, 2, 2));
    box.setInfinite();
    EXPECT_TRUE(box.isInfinite());
    EXPECT_EQ(box, AxisAlignedBox(AxisAlignedBox::EXTENT_INFINITE));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(box.getMinimum(), Vector3(-inf, -inf, -inf));
    EXPECT_EQ(box.getMaximum(), Vector3(inf, inf, inf));
    // Averaging the corners would compute -inf + inf, which is NaN, so the centre of an infinite
    // box has to be a special case.
    EXPECT_EQ(box.getCenter(), Vector3::ZERO);
}

TEST(AxisAlignedBoxTest, CornersMayBeGivenInAnyOrder)
{
    // The corners are sorted per component, so neither argument needs to be the lower one. In x, 4
    // and -2 become the range -2 to 4, with centre 1, size 6 and half size 3.
    AxisAlignedBox box(Vector3(4, -1, 9), Vector3(-2, 3, 1));
    EXPECT_TRUE(box.isFinite());
    EXPECT_EQ(box.getMinimum(), Vector3(-2, -1, 1));
    EXPECT_EQ(box.getMaximum(), Vector3(4, 3, 9));
    EXPECT_EQ(box.getCenter(), Vector3(1, 1, 5));
    EXPECT_EQ(box.getSize(), Vector3(6, 4, 8));
    EXPECT_EQ(box.getHalfSize(), Vector3(3, 2, 4));

    // setExtents sorts in the same way as the constructor.
    box.setExtents(Vector3(1, 1, 1), Vector3(0, 0, 0));
    EXPECT_EQ(box, kUnit);
}

TEST(AxisAlignedBoxTest, MergingPoints)
{
    AxisAlignedBox box;
    // The first point must replace the null box's zero corners. Taking the minimum with them would
    // leave the lower corner at (0, 0, 0) and pull the origin into the box.
    box.merge(Vector3(1, 2, 3));
    EXPECT_TRUE(box.isFinite());
    EXPECT_EQ(box.getMinimum(), Vector3(1, 2, 3));
    EXPECT_EQ(box.getMaximum(), Vector3(1, 2, 3));
    // The second point lowers the minimum x from 1 to -1 and raises the maximum y from 2 to 5. The
    // box stays flat in z, which is still a finite box.
    box.merge(Vector3(-1, 5, 3));
    EXPECT_EQ(box, AxisAlignedBox(Vector3(-1, 2, 3), Vector3(1, 5, 3)));

    AxisAlignedBox infinite = AxisAlignedBox::BOX_INFINITE;
    infinite.merge(Vector3(1, 2, 3));
    EXPECT_TRUE(infinite.isInfinite());
}

TEST(AxisAlignedBoxTest, CornerOrder)
{
    const AxisAlignedBox box(Vector3(1, 2, 3), Vector3(4, 5, 6));
    // The order is fixed: four corners at the lower z, going round from the minimum corner, then
    // four at the upper z, starting from the maximum corner. Code that indexes the corners depends
    // on it.
    const std::array<Vector3, 8> expected = {Vector3(1, 2, 3), Vector3(1, 5, 3), Vector3(4, 5, 3),
                                             Vector3(4, 2, 3), Vector3(4, 5, 6), Vector3(1, 5, 6),
                                             Vector3(1, 2, 6), Vector3(4, 2, 6)};
    EXPECT_EQ(box.getAllCorners(), expected);
}

struct TransformCase
{
    const char* name;
    Matrix4 matrix;
    AxisAlignedBox expected; // the box (0, 0, 0)-(1, 2, 3) transformed
};

Matrix4 rotationAboutZ(double degrees)
{
    Matrix3 r;
    // FromAxisAngle works in radians, hence the conversion from the degrees used in the table.
    r.FromAxisAngle(Vector3::UNIT_Z, degrees * Math::fDeg2Rad);
    return Matrix4(r);
}

class BoxTransformTest : public ::testing::TestWithParam<TransformCase>
{
};

TEST_P(BoxTransformTest, BoundsTheTransformedCorners)
{
    AxisAlignedBox box(Vector3(0, 0, 0), Vector3(1, 2, 3));
    box.transform(GetParam().matrix);
    EXPECT_BOX_NEAR(box, GetParam().expected);
}

// The expected boxes follow from the turned corners. In the quarter turn, y from 0 to 2 becomes x
// from -2 to 0, then 8 to 10 after the move. In the eighth turn, corner (0, 2) gives the lowest x,
// -2 * sqrt(0.5) = -sqrt(2), and corner (1, 2) the highest y, 3 * sqrt(0.5). The scale by -1 maps
// y from 0 to 2 onto 0 to -2, so the bounds must be sorted again.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxTransformTest,
    ::testing::Values(
        TransformCase{"Identity", Matrix4::IDENTITY, AxisAlignedBox(Vector3(0, 0, 0), Vector3(1, 2, 3))},
        TransformCase{"Translation", Matrix4::getTrans(10, 0, 0),
                      AxisAlignedBox(Vector3(10, 0, 0), Vector3(11, 2, 3))},
        // (x, y) turns into (-y, x), then moves by 10 along x.
        TransformCase{"QuarterTurnThenTranslation", Matrix4::getTrans(10, 0, 0) * rotationAboutZ(90),
                      AxisAlignedBox(Vector3(8, 0, 0), Vector3(10, 1, 3))},
        // An eighth turn widens the box to hold the turned corners.
        TransformCase{
            "EighthTurn", rotationAboutZ(45),
            AxisAlignedBox(Vector3(-std::sqrt(2.0), 0, 0), Vector3(std::sqrt(0.5), 1.5 * std::sqrt(2.0), 3))},
        TransformCase{"Scale", Matrix4::getScale(Vector3(2, -1, 1)),
                      AxisAlignedBox(Vector3(0, -2, 0), Vector3(2, 0, 3))}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST(AxisAlignedBoxTest, TransformLeavesNullAndInfiniteBoxes)
{
    AxisAlignedBox null;
    // Moving the zero corners would turn the empty box into one at (5, 5, 5), so a null box must
    // be left alone.
    null.transform(Matrix4::getTrans(5, 5, 5));
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.getMinimum(), Vector3::ZERO);

    AxisAlignedBox infinite = AxisAlignedBox::BOX_INFINITE;
    // Infinite corners times the zero entries of a matrix would give NaN, so this kind must skip
    // the arithmetic too.
    infinite.transform(Matrix4::getTrans(5, 5, 5));
    EXPECT_TRUE(infinite.isInfinite());
}

TEST(AxisAlignedBoxTest, GroupOfTransformedChildren)
{
    // A parent box collects its children's boxes, each transformed by the child's transform.
    AxisAlignedBox group;
    for (const Matrix4& childTransform : {Matrix4::IDENTITY, Matrix4::getTrans(10, 0, 0)})
    {
        // Each child starts from a fresh copy, so transforms do not add up. The group starts null
        // and takes over the first child's box; the second spans x from 10 to 11 and stretches the
        // group to 11.
        AxisAlignedBox child = kUnit;
        child.transform(childTransform);
        group.merge(child);
    }
    EXPECT_EQ(group, AxisAlignedBox(Vector3(0, 0, 0), Vector3(11, 1, 1)));
}

// Boxes are closed, so sharing a single corner is enough to intersect. A null box meets nothing,
// and an infinite one meets a finite box wherever that lies.
TEST(AxisAlignedBoxTest, IntersectsOtherBoxes)
{
    EXPECT_TRUE(kUnit.intersects(AxisAlignedBox(Vector3(0.5, 0.5, 0.5), Vector3(3, 3, 3))));
    EXPECT_TRUE(kUnit.intersects(AxisAlignedBox(Vector3(1, 1, 1), Vector3(3, 3, 3)))); // touching
    EXPECT_FALSE(kUnit.intersects(kFar));
    EXPECT_FALSE(kUnit.intersects(AxisAlignedBox::BOX_NULL));
    EXPECT_TRUE(kUnit.intersects(AxisAlignedBox::BOX_INFINITE));
}

} // namespace
