// Tests of Matrix4: storage order, products, inverse and the transposed (column-major) use.
#include "MathTestUtil.h"

using namespace AMath;

namespace
{

// Fixes the conventions of the matrix class with small matrices whose results can be worked out by
// hand: index order, place of the translation, order of factors and division by w. One helper
// builds a rotation and another a matrix of counted entries, in which a swapped row and column
// shows at once. Results that pass through a sine, a cosine or an inverse are compared within a
// tolerance, and whole-number results exactly.
Matrix4 rotationAboutZ(double radians)
{
    Matrix3 r;
    r.FromAxisAngle(Vector3::UNIT_Z, radians);
    return Matrix4(r);
}

// Element k of the 16 in memory holds the value k.
Matrix4 counting()
{
    Matrix4 m;
    for (int k = 0; k < 16; ++k)
        (&m[0][0])[k] = k;
    return m;
}

TEST(Matrix4Test, StorageIsRowOrderWithTranslationInTheFourthColumn)
{
    const Matrix4 m = counting();
    // Entry [r][c] holds 4r + c, so [1][2] is 4 + 2 = 6 and [3][0] is 12. Column order would give
    // 9 and 3 instead.
    EXPECT_EQ(m[1][2], 6.0);
    EXPECT_EQ(m.m[3][0], 12.0);

    const Matrix4 t = Matrix4::getTrans(Vector3(1, 2, 3));
    EXPECT_EQ(t[0][3], 1.0);
    EXPECT_EQ(t[1][3], 2.0);
    EXPECT_EQ(t[2][3], 3.0);
    EXPECT_EQ(t.getTrans(), Vector3(1, 2, 3));
    EXPECT_EQ(t * Vector3(10, 20, 30), Vector3(11, 22, 33));
}

TEST(Matrix4Test, ProductWithVector4IsRowTimesVector)
{
    const Matrix4 m = counting();
    // Component r is the sum over c of e[4r + c] * v[c].
    EXPECT_EQ(m * Vector4(1, 0, 0, 0), Vector4(0, 4, 8, 12));
    // The first vector picks out column 0; this one sums the rows, for example 0 + 1 + 2 + 3 = 6
    // and 4 + 5 + 6 + 7 = 22.
    EXPECT_EQ(m * Vector4(1, 1, 1, 1), Vector4(6, 22, 38, 54));
}

TEST(Matrix4Test, ProductWithPointDividesByW)
{
    Matrix4 m = Matrix4::IDENTITY;
    // The last row now yields w = 2 for any point, so (4, 6, 8) is halved.
    m[3][3] = 2.0;
    EXPECT_EQ(m * Vector3(4, 6, 8), Vector3(2, 3, 4));
    // A point at infinity keeps its undivided coordinates.
    m[3][3] = 0.0;
    EXPECT_EQ(m * Vector3(4, 6, 8), Vector3(4, 6, 8));
}

TEST(Matrix4Test, ConcatenateAppliesTheRightFactorFirst)
{
    const Matrix4 translate = Matrix4::getTrans(10, 0, 0);
    const Matrix4 rotate = rotationAboutZ(Math::HALF_PI);
    // The rotation acts first and takes (1, 0, 0) to (0, 1, 0), which then moves to (10, 1, 0).
    // With the factors swapped, the point moves to (11, 0, 0) and turns to (0, 11, 0). The
    // tolerance is needed because the cosine of a rounded half pi is not exactly 0.
    EXPECT_VEC3_NEAR(translate.concatenate(rotate) * Vector3::UNIT_X, Vector3(10, 1, 0));
    EXPECT_VEC3_NEAR((rotate * translate) * Vector3::UNIT_X, Vector3(0, 11, 0));
    EXPECT_EQ(translate * rotate, translate.concatenate(rotate));
}

TEST(Matrix4Test, WideningAMatrix3KeepsItsEntries)
{
    const Matrix3 r(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The added row and column are those of the identity, so the widened matrix moves no point and
    // leaves w alone.
    EXPECT_EQ(Matrix4(r), Matrix4(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1));
}

TEST(Matrix4Test, TransposeSwapsRowsAndColumns)
{
    const Matrix4 m = counting();
    const Matrix4 t = m.transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t[r][c], m[c][r]);
    EXPECT_EQ(t.transpose(), m);
}

class InverseTest : public ::testing::TestWithParam<Matrix4>
{
};

TEST_P(InverseTest, InverseTimesMatrixIsIdentity)
{
    const Matrix4& m = GetParam();
    const Matrix4 inv = m.inverse();
    // The inverse is checked from both sides, as the two products combine its entries differently.
    EXPECT_MAT4_NEAR(inv * m, Matrix4::IDENTITY);
    EXPECT_MAT4_NEAR(m * inv, Matrix4::IDENTITY);
}

// The cases go from affine matrices to ones whose last row is not (0, 0, 0, 1). Those bring the
// bottom row into the minors, which a rotation or translation alone would hardly exercise.
INSTANTIATE_TEST_SUITE_P(
    Matrices, InverseTest,
    ::testing::Values(Matrix4::IDENTITY, Matrix4::getTrans(1, -2, 3) * rotationAboutZ(0.7),
                      Matrix4::getTrans(5, 0, 0) * rotationAboutZ(-2.0) *
                          Matrix4::getScale(Vector3(2, 0.5, 4)),
                      // A perspective projection.
                      Matrix4(1.5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.0001, -0.10001, 0, 0, 1, 0),
                      Matrix4(2, 1, 0, 3, -1, 4, 2, 0, 0.5, 0, 3, 1, 1, 2, -1, 5)));

TEST(Matrix4Test, SingularMatrixHasZeroInverse)
{
    EXPECT_EQ(Matrix4::ZERO.inverse(), Matrix4::ZERO);
    EXPECT_EQ(Matrix4::getScale(Vector3(1, 0, 1)).inverse(), Matrix4::ZERO);
    // In the counting matrix row 0 + row 2 equals twice row 1, so the determinant is 0. Its
    // entries are small whole numbers, so the sum comes out as exactly 0.0, the value inverse
    // tests for.
    EXPECT_EQ(counting().determinant(), 0.0);
    EXPECT_DOUBLE_EQ(Matrix4::getScale(Vector3(2, 3, 4)).determinant(), 24.0);
}

TEST(Matrix4Test, TransposedStorageRoundTripsThroughProjectionAndView)
{
    // View and projection kept transposed (column-major); the inverse of their concatenation,
    // transposed back, undoes projection * view.
    const Matrix4 view = Matrix4::getTrans(0, 0, -10) * rotationAboutZ(0.3);
    // The last row keeps w at 1. The determinant is only about 4e-11, yet the matrix is
    // invertible, so a singularity test with a coarse threshold would wrongly reject it.
    const Matrix4 proj(0.002, 0, 0, 0, 0, 0.002, 0, 0, 0, 0, 1.0 / 99999, -1.0 / 99999, 0, 0, 0, 1);
    // Transposing a product reverses its factors: the transpose of proj * view is the transposed
    // view times the transposed projection. Inverse and transpose can be swapped, so transposing
    // the inverse back undoes proj * view.
    const Matrix4 stored = view.transpose().concatenate(proj.transpose());
    const Matrix4 unproject = stored.inverse().transpose();

    const Vector3 world(12, -7, 3);
    const Vector4 clip = proj * (view * Vector4(world, 1.0));
    const Vector4 back = unproject * clip;
    EXPECT_VEC3_NEAR(back.xyz(), world);
    EXPECT_NEAR(back.w, 1.0, MathTest::kTol);
}

} // namespace
