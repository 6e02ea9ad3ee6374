// Shared assertions and printers for the math library tests.
#pragma once

#include <AMath/AMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace AMath
{

// Gives GoogleTest readable output for the math types, and comparisons within a tolerance. The
// PrintTo overloads stand in the namespace of their types, because the framework finds them by
// argument-dependent lookup. The comparison functions take the source text of both arguments
// before the values, which is the form EXPECT_PRED_FORMAT2 calls, and they print the values
// through those overloads on failure. The macros at the end are the way tests reach them.
inline void PrintTo(const Vector2& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}

inline void PrintTo(const Vector3& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline void PrintTo(const Vector4& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

inline void PrintTo(const Quaternion& q, std::ostream* os)
{
    *os << "w" << q.w << " (" << q.x << ", " << q.y << ", " << q.z << ")";
}

inline void PrintTo(const ColourValue& c, std::ostream* os)
{
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline void PrintTo(const Matrix4& m, std::ostream* os)
{
    for (int r = 0; r < 4; ++r)
        *os << "[" << m[r][0] << " " << m[r][1] << " " << m[r][2] << " " << m[r][3] << "]";
}

inline void PrintTo(const AxisAlignedBox& b, std::ostream* os)
{
    // The extent value is used as an index, so the names must stay in the order of the
    // enumeration, which has to count from 0. A kind added there needs a name here, or the lookup
    // runs past the array.
    static const char* const kinds[] = {"null", "finite", "infinite"};
    *os << kinds[b.getExtent()] << " ";
    PrintTo(b.getMinimum(), os);
    *os << "-";
    PrintTo(b.getMaximum(), os);
}

} // namespace AMath

namespace MathTest
{

// The tolerance is absolute. Near 1e7 neighbouring doubles are already about 1.9e-9 apart, so for
// values that large the checks amount to equality.
constexpr double kTol = 1e-9;

inline ::testing::AssertionResult VectorNear(const char* aExpr, const char* bExpr, const AMath::Vector3& a,
                                             const AMath::Vector3& b)
{
    // A NaN makes its comparison false and so fails. Equal infinities fail as well, because their
    // difference is NaN.
    if (std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol && std::fabs(a.z - b.z) <= kTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << aExpr << " is " << ::testing::PrintToString(a) << ", " << bExpr
                                         << " is " << ::testing::PrintToString(b);
}

inline ::testing::AssertionResult MatrixNear(const char* aExpr, const char* bExpr, const AMath::Matrix4& a,
                                             const AMath::Matrix4& b)
{
    // The condition is written as not (difference <= kTol) so that a NaN counts as a mismatch;
    // difference > kTol would let it pass. The first differing entry ends the search and is named
    // in the message.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(a[r][c] - b[r][c]) <= kTol))
                return ::testing::AssertionFailure()
                       << aExpr << " is " << ::testing::PrintToString(a) << ", " << bExpr << " is "
                       << ::testing::PrintToString(b) << " (differ at [" << r << "][" << c << "])";
    return ::testing::AssertionSuccess();
}

// Boxes of the same extent kind whose corners agree within kTol.
inline ::testing::AssertionResult BoxNear(const char* aExpr, const char* bExpr,
                                          const AMath::AxisAlignedBox& a, const AMath::AxisAlignedBox& b)
{
    // Corners are compared only for finite boxes, since subtracting equal infinite corners gives
    // NaN and two infinite boxes would never match. The expression texts are empty because only
    // the outcome of VectorNear is used here.
    const bool same = a.getExtent() == b.getExtent() &&
                      (!a.isFinite() || (VectorNear("", "", a.getMinimum(), b.getMinimum()) &&
                                         VectorNear("", "", a.getMaximum(), b.getMaximum())));
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << aExpr << " is " << ::testing::PrintToString(a) << ", " << bExpr
                                         << " is " << ::testing::PrintToString(b);
}

} // namespace MathTest

// The leading :: makes the names resolve from the global namespace, wherever a macro is used.
#define EXPECT_VEC3_NEAR(a, b) EXPECT_PRED_FORMAT2(::MathTest::VectorNear, a, b)
#define EXPECT_MAT4_NEAR(a, b) EXPECT_PRED_FORMAT2(::MathTest::MatrixNear, a, b)
#define EXPECT_BOX_NEAR(a, b) EXPECT_PRED_FORMAT2(::MathTest::BoxNear, a, b)
