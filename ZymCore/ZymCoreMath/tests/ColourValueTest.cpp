// Tests of ColourValue: constants, equality and 32-bit colour words.
#include "MathTestUtil.h"

#include <cstdint>
#include <limits>

using namespace AMath;

namespace
{

// Checks the colour constants and the packing of float components into 32-bit words. The letters
// of RGBA and ARGB name the bytes from the highest to the lowest, and a byte b stands for the
// component b / 255. Single words are checked component by component, and a table of words then
// goes through unpacking and packing in both orders.
TEST(ColourValueTest, ConstantsAndEquality)
{
    EXPECT_EQ(ColourValue(1.0f, 0.0f, 0.0f, 1.0f), ColourValue::Red);
    EXPECT_EQ(ColourValue::ZERO, ColourValue(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NE(ColourValue::ZERO, ColourValue::Black);
    EXPECT_NE(ColourValue::Red, ColourValue(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(ColourValue(), ColourValue::White);
}

TEST(ColourValueTest, WordsPutTheComponentsInTheirBytes)
{
    ColourValue c;
    // The bytes are FF, 00, 00 and 7F, so red is 1 and alpha 127 / 255. Packed as ARGB, alpha
    // moves to the front and gives 7FFF0000.
    c.setAsRGBA(0xFF00007Fu);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 127.0f / 255.0f);
    EXPECT_EQ(c.getAsARGB(), 0x7FFF0000u);

    c.setAsARGB(0x80102030u);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 32.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 48.0f / 255.0f);
    EXPECT_EQ(c.getAsRGBA(), 0x10203080u);
    EXPECT_EQ(ColourValue::Red.getAsRGBA(), 0xFF0000FFu);
    EXPECT_EQ(ColourValue::Red.getAsARGB(), 0xFFFF0000u);
}

class ColourWordRoundTrip : public ::testing::TestWithParam<std::uint32_t>
{
};

// Packing has to round to the nearest byte: where b / 255 * 255 falls just short of b, cutting off
// the fraction would lose one.
TEST_P(ColourWordRoundTrip, UnpackAndPackGiveTheSameWord)
{
    ColourValue c;
    c.setAsRGBA(GetParam());
    EXPECT_EQ(c.getAsRGBA(), GetParam());
    c.setAsARGB(GetParam());
    EXPECT_EQ(c.getAsARGB(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Words, ColourWordRoundTrip,
                         ::testing::Values(0x00000000u, 0xFFFFFFFFu, 0x01020304u, 0x7F808182u, 0xFEFDFCFBu,
                                           0x12345678u));

TEST(ColourValueTest, PackingClampsOutOfRangeComponents)
{
    // Red is clamped to FF and green to 00, and the NaN in blue becomes 00. Alpha 0.5 * 255 =
    // 127.5 rounds up to 80 in hexadecimal. Converting a NaN or an out-of-range float straight to
    // an integer would be undefined behaviour.
    const ColourValue c(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    EXPECT_EQ(c.getAsRGBA(), 0xFF000080u);
}

} // namespace
