// Tests of quaternion and 3x3 rotations: angle-axis, products and Euler angles.
#include "MathTestUtil.h"

using namespace AMath;

namespace
{

// Checks rotations against hand-worked vectors and checks the quaternion and matrix forms against
// each other, so that a wrong sign, handedness or factor order in one of them shows as a
// disagreement. The angle-axis and Euler cases are round trips: each builds a rotation from its
// parameters, reads them back and compares. Results that need no rounding, such as those of the
// identity, are compared exactly, and results of trigonometry within a tolerance. The tests share
// no objects, so they can run in any order.
TEST(QuaternionTest, DefaultIsIdentityAndRotatesNothing)
{
    const Quaternion q;
    EXPECT_EQ(q, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(q, Quaternion::IDENTITY);
    for (const Vector3& v : {Vector3::UNIT_X, Vector3(1, -2, 3.5), Vector3(-1e6, 0, 1e-6)})
        EXPECT_EQ(q * v, v);

    Radian angle(1.0);
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle.valueRadians(), 0.0);
    EXPECT_EQ(axis.length(), 1.0);
}

// All zeros has length 0 and stands for no rotation, yet reading it must not divide by that
// length: the outputs are exactly angle 0 and the X axis.
TEST(QuaternionTest, ZeroIsAllZerosAndReportsNoRotation)
{
    EXPECT_EQ(Quaternion::ZERO, Quaternion(0, 0, 0, 0));
    // Starts away from 0, so an output left unwritten would fail the check below.
    Radian angle(1.0);
    Vector3 axis;
    Quaternion::ZERO.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle.valueRadians(), 0.0);
    EXPECT_EQ(axis, Vector3::UNIT_X);
}

struct AngleAxisCase
{
    double angle;
    // Need not have unit length; the test compares with its normalised copy.
    Vector3 axis;
};

class AngleAxisRoundTrip : public ::testing::TestWithParam<AngleAxisCase>
{
};

// The constructor has to normalise the axis: (0, -5, 0) comes back as (0, -1, 0), and the
// quaternion's length stays 1.
TEST_P(AngleAxisRoundTrip, GivesTheAngleAndTheUnitAxis)
{
    const AngleAxisCase& c = GetParam();
    const Quaternion q(Radian(c.angle), c.axis);
    EXPECT_NEAR(q.length(), 1.0, MathTest::kTol);

    Radian angle;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle.valueRadians(), c.angle, MathTest::kTol);
    EXPECT_VEC3_NEAR(axis, c.axis.normalisedCopy());
}

// Angles stay between 0 and a full turn, where the pair can come back unchanged. 4.0 lies beyond
// PI, so it must not return as the shorter turn of about 2.283 about the opposite axis.
INSTANTIATE_TEST_SUITE_P(Cases, AngleAxisRoundTrip,
                         ::testing::Values(AngleAxisCase{Math::HALF_PI, Vector3::UNIT_Z},
                                           AngleAxisCase{0.3, Vector3(1, 1, 0)},
                                           AngleAxisCase{Math::PI, Vector3::UNIT_X},
                                           AngleAxisCase{2.5, Vector3(-1, 2, 3)},
                                           AngleAxisCase{4.0, Vector3(0, -5, 0)}));

TEST(QuaternionTest, QuarterTurnAboutZIsRightHanded)
{
    const Quaternion q(Radian(Math::HALF_PI), Vector3::UNIT_Z);
    EXPECT_VEC3_NEAR(q * Vector3::UNIT_X, Vector3::UNIT_Y);
    EXPECT_VEC3_NEAR(q * Vector3::UNIT_Y, Vector3::NEGATIVE_UNIT_X);
    EXPECT_VEC3_NEAR(q * Vector3(2, 0, 7), Vector3(0, 2, 7));
}

// The axis has squared length 5.25, so the two forms agree only if both normalise it.
TEST(QuaternionTest, AgreesWithTheAxisAngleMatrix)
{
    const Vector3 axis(1, -2, 0.5);
    const Radian angle(0.7);
    Matrix3 r = Matrix3::IDENTITY;
    r.FromAxisAngle(axis, angle);
    const Quaternion q(angle, axis);
    for (const Vector3& v : {Vector3::UNIT_X, Vector3(3, 1, -2), Vector3(0, 0, 9)})
        EXPECT_VEC3_NEAR(q * v, r * v);
}

// The two orders give different results for (1, 2, 3): Z then X gives (-2, -3, 1), X then Z gives
// (3, 1, 2).
TEST(QuaternionTest, ProductAppliesTheRightFactorFirst)
{
    const Quaternion aboutZ(Radian(Math::HALF_PI), Vector3::UNIT_Z);
    const Quaternion aboutX(Radian(Math::HALF_PI), Vector3::UNIT_X);
    const Vector3 v(1, 2, 3);
    EXPECT_VEC3_NEAR((aboutX * aboutZ) * v, aboutX * (aboutZ * v));
    EXPECT_VEC3_NEAR((aboutZ * aboutX) * v, aboutZ * (aboutX * v));

    // Turns about one axis add up: 0.4 + 0.5 = 0.9.
    const Quaternion sum =
        Quaternion(Radian(0.4), Vector3::UNIT_Z) * Quaternion(Radian(0.5), Vector3::UNIT_Z);
    Radian angle;
    Vector3 axis;
    sum.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle.valueRadians(), 0.9, MathTest::kTol);
    EXPECT_VEC3_NEAR(axis, Vector3::UNIT_Z);
}

TEST(QuaternionTest, ZeroAxisGivesNoRotation)
{
    EXPECT_EQ(Quaternion(Radian(1.0), Vector3::ZERO), Quaternion::IDENTITY);
    // Starts from zero so that the identity must be written by the call, not left over.
    Matrix3 r = Matrix3::ZERO;
    r.FromAxisAngle(Vector3::ZERO, Radian(1.0));
    EXPECT_EQ(r, Matrix3::IDENTITY);
}

TEST(Matrix3Test, QuarterTurnAboutZTurnsXIntoY)
{
    Matrix3 r = Matrix3::IDENTITY;
    r.FromAxisAngle(Vector3::UNIT_Z, Math::HALF_PI);
    EXPECT_VEC3_NEAR(r * Vector3::UNIT_X, Vector3::UNIT_Y);
    // The turn keeps the z component.
    EXPECT_VEC3_NEAR(r * Vector3(1, 0, 5), Vector3(0, 1, 5));
}

TEST(Matrix3Test, EulerXYZTurnsAboutZFirst)
{
    Matrix3 r;
    r.FromEulerAnglesXYZ(Math::HALF_PI, 0.0, Math::HALF_PI);
    // Z turns X into Y, then X turns Y into Z.
    EXPECT_VEC3_NEAR(r * Vector3::UNIT_X, Vector3::UNIT_Z);

    // Three different angles, one of them negative, so that a swapped axis or a lost sign changes
    // the result.
    Matrix3 rx, ry, rz;
    rx.FromAxisAngle(Vector3::UNIT_X, 0.3);
    ry.FromAxisAngle(Vector3::UNIT_Y, -0.8);
    rz.FromAxisAngle(Vector3::UNIT_Z, 1.9);
    r.FromEulerAnglesXYZ(0.3, -0.8, 1.9);
    const Vector3 v(1, 2, 3);
    EXPECT_VEC3_NEAR(r * v, rx * (ry * (rz * v)));
}

struct EulerCase
{
    double x, y, z;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase>
{
};

TEST_P(EulerRoundTrip, GivesTheAnglesBack)
{
    const EulerCase& c = GetParam();
    Matrix3 r;
    r.FromEulerAnglesXYZ(c.x, c.y, c.z);
    Radian x, y, z;
    EXPECT_TRUE(r.ToEulerAnglesXYZ(x, y, z));
    EXPECT_NEAR(x.valueRadians(), c.x, MathTest::kTol);
    EXPECT_NEAR(y.valueRadians(), c.y, MathTest::kTol);
    EXPECT_NEAR(z.valueRadians(), c.z, MathTest::kTol);
}

// Y stays inside plus or minus HALF_PI (-1.5 is just inside) and X and Z inside plus or minus PI;
// beyond these, an equal rotation with other angles could come back.
INSTANTIATE_TEST_SUITE_P(Cases, EulerRoundTrip,
                         ::testing::Values(EulerCase{0, 0, 0}, EulerCase{0.3, -0.8, 1.9},
                                           EulerCase{-2.5, 1.2, -3.0},
                                           EulerCase{Math::HALF_PI, 0, Math::PI / 4}, EulerCase{0, -1.5, 0}));

// With Y at a pole, X and Z turn about the same line, so only their sum or difference is fixed.
// The false result says so, Z is set to 0 and X carries the rest: 0.4 + 0.9 = 1.3 at the upper
// pole, 0.4 - 0.9 = -0.5 at the lower.
TEST(Matrix3Test, EulerAtTheGimbalPolesRebuildsTheSameMatrix)
{
    for (double y : {Math::HALF_PI, -Math::HALF_PI})
    {
        Matrix3 r;
        r.FromEulerAnglesXYZ(0.4, y, 0.9);
        Radian ax, ay, az;
        EXPECT_FALSE(r.ToEulerAnglesXYZ(ax, ay, az));
        EXPECT_DOUBLE_EQ(ay.valueRadians(), y);
        EXPECT_EQ(az.valueRadians(), 0.0);
        Matrix3 back;
        // The angles differ from those put in, so the rotations are compared by what they do to
        // vectors.
        back.FromEulerAnglesXYZ(ax, ay, az);
        for (const Vector3& v : {Vector3::UNIT_X, Vector3::UNIT_Y, Vector3(1, 2, 3)})
            EXPECT_VEC3_NEAR(back * v, r * v);
    }
}

} // namespace
