// ExactNumbers: numbers that need more than six significant digits, and a check that one came back bit
// for bit, for the tests of every file that holds numbers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ZymTest
{

// What people type or compute, and the ends of the range: each is a double that a six-digit text
// gives back as another number, or one whose sign or size a writer could lose.
inline const std::vector<double>& ExactNumbers()
{
    static const std::vector<double> s_Numbers = {
        1234.5678,
        1234567.0,
        0.1 + 1e-12,
        25.4 / 3,
        1.0 / 3,
        -2.0 / 3,
        3.14159265358979,
        0.1,
        1e-300,
        -0.0,
        1e21,
        123456789012345678.0,
        1.7976931348623157e308,
        4.9406564584124654e-324,
        2.2250738585072014e-308,
        -98765.4321,
        1e-5 + 1e-20,
        100.0 / 7,
    };
    return s_Numbers;
}

// The same for single precision, as colours hold their channels.
inline const std::vector<float>& ExactSingles()
{
    static const std::vector<float> s_Numbers = {
        214.0f / 255, 1.0f / 3, 0.1f + 1e-7f, 1234.567f, 16777215.0f, -0.0f, 1e-38f, 3.4028235e38f, 0.5f,
    };
    return s_Numbers;
}

// The number with all its digits, for a failure's message.
inline std::string Digits(double number)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

// Passes when read is written bit for bit (so -0 is not 0).
template <class Real>::testing::AssertionResult SameNumber(Real written, Real read)
{
    if (std::memcmp(&written, &read, sizeof(Real)) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Digits(written) << " came back as " << Digits(read);
}

} // namespace ZymTest
