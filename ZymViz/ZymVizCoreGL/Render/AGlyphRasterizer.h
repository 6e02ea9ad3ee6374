// AGlyphRasterizer: lays a line of text out as a 1-bit bitmap with FreeType, ready for glBitmap.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace ZymCore
{

// A line of text as glBitmap takes it: rows bottom row first, each PaddedWidth / 8 bytes, the
// leftmost pixel in the most significant bit; a set bit is a pixel of a glyph.
struct ATextBitmap
{
    int m_Width = 0;       // pixels the text covers
    int m_Height = 0;      // rows: the font's ascent plus its descent
    int m_PaddedWidth = 0; // bits a row, the width rounded up to a multiple of 32
    std::vector<unsigned char> m_Bits;
};

// Glyphs are rendered hinted and monochrome (on or off, no grey), without kerning, one after
// the other along the baseline. Used from the drawing thread only.
class AGlyphRasterizer
{
public:
    // Texts are cut off at this many pixels, which bounds the bitmap of an arbitrary string.
    static constexpr int MaxWidth = 8192;
    // The font the renderer draws labels with, and its size in pixels.
    static const char* const StockFont;
    static constexpr int StockPixelSize = 13;

    // A font that cannot be opened leaves the rasteriser without one; every Rasterize then fails.
    AGlyphRasterizer(const std::string& fontPath, int pixelSize);
    ~AGlyphRasterizer();
    AGlyphRasterizer(const AGlyphRasterizer&) = delete;
    AGlyphRasterizer& operator=(const AGlyphRasterizer&) = delete;

    // The process-wide rasteriser over the stock font, made on first use; when the font cannot be
    // opened that is asserted once, and texts draw as nothing.
    static AGlyphRasterizer& Instance();

    bool HasFont() const { return m_Face != nullptr; }
    // False, with an empty bitmap, for an empty text and without a font.
    bool Rasterize(const std::wstring& text, ATextBitmap& bitmap) const;

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    int m_Ascent = 0;
    int m_Descent = 0;
};

} // namespace ZymCore
