// The text rasteriser: bitmap layout for glBitmap, the width limit and a missing font.
#include "Render/AGlyphRasterizer.h"

#include <gtest/gtest.h>

using namespace ZymCore;

namespace
{

// Checks the one-bit text pictures that the rasteriser hands out, by counting and looking up
// single bits in their packed rows. The tests go from the row layout and the row order to the
// limits: empty text, very long text, an absent font and unusual characters. Most of them share
// the one rasteriser instance, so its font must load for them to pass.
int SetBits(const ATextBitmap& bitmap)
{
    int count = 0;
    for (unsigned char byte : bitmap.m_Bits)
        for (int bit = 0; bit < 8; ++bit)
            count += (byte >> bit) & 1;
    return count;
}

bool BitAt(const ATextBitmap& bitmap, int x, int rowFromBottom)
{
    // The leftmost pixel is a byte's highest bit. With a padded width of 32 a row takes 4 bytes,
    // so x = 10 in row 2 is byte 2 * 4 + 1 = 9 under the mask 0x20.
    const unsigned char byte =
        bitmap.m_Bits[static_cast<size_t>(rowFromBottom) * (bitmap.m_PaddedWidth / 8) + x / 8];
    return (byte & (0x80 >> (x % 8))) != 0;
}

} // namespace

TEST(GlyphRasterizer, RowsArePaddedTo32BitsAndEveryTextHasTheFontsHeight)
{
    AGlyphRasterizer& rasterizer = AGlyphRasterizer::Instance();
    ASSERT_TRUE(rasterizer.HasFont());
    ATextBitmap one, many;
    ASSERT_TRUE(rasterizer.Rasterize(L"I", one));
    ASSERT_TRUE(rasterizer.Rasterize(L"Working plane, 100 mm", many));
    EXPECT_EQ(one.m_Height, many.m_Height);
    EXPECT_GE(one.m_Height, AGlyphRasterizer::StockPixelSize);
    for (const ATextBitmap* bitmap : {&one, &many})
    {
        EXPECT_EQ(bitmap->m_PaddedWidth % 32, 0);
        EXPECT_GE(bitmap->m_PaddedWidth, bitmap->m_Width);
        // Together with the two checks above, this allows only the smallest multiple of 32 that
        // holds the text: a width of 33 must give 64, not 96.
        EXPECT_LT(bitmap->m_PaddedWidth - bitmap->m_Width, 32);
        EXPECT_EQ(bitmap->m_Bits.size(), static_cast<size_t>(bitmap->m_PaddedWidth / 8 * bitmap->m_Height));
        // Nothing is drawn into the padding.
        for (int row = 0; row < bitmap->m_Height; ++row)
            for (int x = bitmap->m_Width; x < bitmap->m_PaddedWidth; ++x)
                EXPECT_FALSE(BitAt(*bitmap, x, row));
    }
    EXPECT_GT(many.m_Width, 100);
    EXPECT_GT(SetBits(many), SetBits(one));
}

// Rows are stored bottom row first: the baseline of a capital sits above the descent rows, and a
// descender reaches into them.
TEST(GlyphRasterizer, TheBottomRowComesFirst)
{
    ATextBitmap capital, descender;
    ASSERT_TRUE(AGlyphRasterizer::Instance().Rasterize(L"H", capital));
    ASSERT_TRUE(AGlyphRasterizer::Instance().Rasterize(L"p", descender));
    auto rowHasInk = [](const ATextBitmap& bitmap, int row)
    {
        for (int x = 0; x < bitmap.m_Width; ++x)
            if (BitAt(bitmap, x, row))
                return true;
        return false;
    };
    // The blank bottom row alone would not prove the order, since the top row is blank as well.
    // The ink of the "p" in row 1 settles it, as near the top that letter has none.
    EXPECT_FALSE(rowHasInk(capital, 0));
    EXPECT_FALSE(rowHasInk(capital, capital.m_Height - 1));
    EXPECT_TRUE(rowHasInk(descender, 1));
}

TEST(GlyphRasterizer, EmptyTextsLongTextsAndAMissingFont)
{
    ATextBitmap bitmap;
    EXPECT_FALSE(AGlyphRasterizer::Instance().Rasterize(L"", bitmap));
    EXPECT_TRUE(bitmap.m_Bits.empty());

    ASSERT_TRUE(AGlyphRasterizer::Instance().Rasterize(std::wstring(100000, L'W'), bitmap));
    EXPECT_LE(bitmap.m_Width, AGlyphRasterizer::MaxWidth);
    // Rounding up to a multiple of 32 adds at most 31 to the limited width.
    EXPECT_LE(bitmap.m_PaddedWidth, AGlyphRasterizer::MaxWidth + 31);

    AGlyphRasterizer missing("/nonexistent/font.ttf", 13);
    EXPECT_FALSE(missing.HasFont());
    // The bitmap still holds the long text here, so the empty bits afterwards show that a failed
    // call clears old contents.
    EXPECT_FALSE(missing.Rasterize(L"text", bitmap));
    EXPECT_TRUE(bitmap.m_Bits.empty());
}

// Characters outside the basic plane and ones the font lacks still take their place.
TEST(GlyphRasterizer, CharactersTheFontLacksKeepTheirPlace)
{
    ATextBitmap plain, odd;
    ASSERT_TRUE(AGlyphRasterizer::Instance().Rasterize(L"ab", plain));
    ASSERT_TRUE(AGlyphRasterizer::Instance().Rasterize(L"a\U0001F600b", odd));
    // Both texts contain "a" and "b", so the extra width can come only from the character between
    // them.
    EXPECT_GT(odd.m_Width, plain.m_Width);
}
