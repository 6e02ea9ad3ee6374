// The FreeType text rasteriser: glyphs of one line copied into a padded 1-bit bitmap.
#include "AGlyphRasterizer.h"

#include <ZymCoreService/AcAssert.h>

#include <algorithm>

namespace ZymCore
{

// Turns one line of text into a 1-bit bitmap in two passes over a FreeType face: the first places
// the glyphs along a pen, the second renders each again and copies its set bits. The constructor
// opens the face and fixes the ascent and descent that give the bitmap its height; a null face
// marks a failed setup. Rasterize loads glyphs into the face's single slot, so calls on one object
// share state although the method is const.
const char* const AGlyphRasterizer::StockFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

AGlyphRasterizer::AGlyphRasterizer(const std::string& fontPath, int pixelSize)
{
    if (FT_Init_FreeType(&m_Library) != 0)
    {
        m_Library = nullptr;
        return;
    }
    if (FT_New_Face(m_Library, fontPath.c_str(), 0, &m_Face) != 0)
    {
        m_Face = nullptr;
        return;
    }
    // A face that cannot take the size is closed again: kept, it would make HasFont true while
    // ascent and descent are still 0.
    if (FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    {
        FT_Done_Face(m_Face);
        m_Face = nullptr;
        return;
    }
    // 26.6 fixed point; the ascent rounded up and the descent (negative) rounded down keep every
    // glyph of the font inside the rows.
    const FT_Size_Metrics& metrics = m_Face->size->metrics;
    // Adding 63 before the shift rounds up: 770 / 64 is 12.03, and (770 + 63) >> 6 gives 13.
    m_Ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    m_Descent = static_cast<int>((-metrics.descender + 63) >> 6);
}

AGlyphRasterizer::~AGlyphRasterizer()
{
    // The face goes first, because closing the library frees the faces that belong to it.
    if (m_Face)
        FT_Done_Face(m_Face);
    if (m_Library)
        FT_Done_FreeType(m_Library);
}

AGlyphRasterizer& AGlyphRasterizer::Instance()
{
    static AGlyphRasterizer rasterizer(StockFont, StockPixelSize);
    static const bool reported = AcAssert::Assert(
        rasterizer.HasFont(), std::string("Failed to load font ") + StockFont, __FILE__, __LINE__);
    (void)reported;
    return rasterizer;
}

bool AGlyphRasterizer::Rasterize(const std::wstring& text, ATextBitmap& bitmap) const
{
    bitmap = ATextBitmap();
    if (!m_Face || text.empty())
        return false;

    struct Placed
    {
        FT_UInt glyph;
        int x;
    };
    // First pass: where each glyph starts, up to the width limit.
    std::vector<Placed> placed;
    int pen = 0;
    for (wchar_t c : text)
    {
        const FT_UInt glyph = FT_Get_Char_Index(m_Face, static_cast<FT_ULong>(c));
        // A glyph that fails to load is skipped and takes up no width.
        if (FT_Load_Glyph(m_Face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0)
            continue;
        // Adding 32 rounds to the nearest pixel: an advance of 480 (7.5 pixels) becomes 8.
        const int advance = static_cast<int>((m_Face->glyph->advance.x + 32) >> 6);
        if (pen + advance > MaxWidth)
            break;
        placed.push_back({glyph, pen});
        pen += advance;
    }
    if (pen <= 0)
        return false;

    bitmap.m_Width = pen;
    bitmap.m_Height = m_Ascent + m_Descent;
    // 40 pixels pad to (40 + 31) / 32 * 32 = 64 bits, 8 bytes a row.
    bitmap.m_PaddedWidth = (pen + 31) / 32 * 32;
    const int rowBytes = bitmap.m_PaddedWidth / 8;
    bitmap.m_Bits.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(bitmap.m_Height), 0);

    // Second pass: each glyph's pixels, clipped to the bitmap. Row `top` counts down from the top
    // row; the bitmap stores the bottom row first.
    for (const Placed& item : placed)
    {
        if (FT_Load_Glyph(m_Face, item.glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            continue;
        const FT_GlyphSlot slot = m_Face->glyph;
        const FT_Bitmap& source = slot->bitmap;
        if (source.pixel_mode != FT_PIXEL_MODE_MONO || !source.buffer)
            continue;
        const int left = item.x + slot->bitmap_left;
        // The baseline lies m_Ascent rows down: with ascent 13, a glyph reaching 10 rows above it
        // starts at row 3.
        const int firstTop = m_Ascent - slot->bitmap_top;
        const int pitch = source.pitch < 0 ? -source.pitch : source.pitch;
        for (int r = 0; r < static_cast<int>(source.rows); ++r)
        {
            const int top = firstTop + r;
            if (top < 0 || top >= bitmap.m_Height)
                continue;
            // A negative pitch means the glyph's rows are stored bottom row first.
            const int sourceRow = source.pitch >= 0 ? r : static_cast<int>(source.rows) - 1 - r;
            const unsigned char* in = source.buffer + static_cast<size_t>(sourceRow) * pitch;
            unsigned char* out = &bitmap.m_Bits[static_cast<size_t>(bitmap.m_Height - 1 - top) * rowBytes];
            for (int c = 0; c < static_cast<int>(source.width); ++c)
            {
                const int x = left + c;
                if (x < 0 || x >= bitmap.m_Width)
                    continue;
                // Or-ing keeps the pixels of an overlapping neighbour; x = 10 sets bit 0x20 of
                // byte 1.
                if (in[c >> 3] & (0x80 >> (c & 7)))
                    out[x >> 3] |= static_cast<unsigned char>(0x80 >> (x & 7));
            }
        }
    }
    return true;
}

} // namespace ZymCore
