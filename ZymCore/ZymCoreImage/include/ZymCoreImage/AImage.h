// AImage: one bitmap that can be loaded from a file, built from raw pixel rows, saved and measured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The pixel layouts an image reports; the values are fixed.
enum PixelFormat : int32_t
{
    PIXEL_NONE = 0,
    PIXEL_L8 = 1,
    PIXEL_L16 = 2,
    PIXEL_R5G6B5 = 6,
    PIXEL_A1R5G5B5 = 9,
    PIXEL_RGB24 = 10,
    PIXEL_FLOAT_RGB = 24,
    PIXEL_FLOAT_RGBA = 25,
    PIXEL_RGBA32 = 28,
    PIXEL_SHORT_RGBA = 30,
    PIXEL_FLOAT_L = 33,
    PIXEL_SHORT_RGB = 37,
};

namespace ZymCore
{

class AImageData;

// Pixel rows are stored bottom row first; 24- and 32-bit pixels hold their bytes in the order
// blue, green, red (, alpha), each row padded to a multiple of 4 bytes.
//
// Image files are untrusted. A file is read whole (at most MaxFileBytes), its format must be one
// of the accepted ones, and its header is checked (each side at most MaxSide pixels, at most
// MaxPixels in all, the pixel rows at most MaxPixelBytes) before any pixel memory is allocated, so
// no conversion of a loaded image needs more than a few bytes a pixel. Every failure leaves the image
// empty and gives false; LastError() then says why, and LastRefusal() too when LoadImage read the
// file but refused it (a format outside the accepted ones, a broken header or broken pixels).
class AImage
{
public:
    // A top-down copy of an image's pixels for a window toolkit: Height rows of Width pixels,
    // each pixel Channels bytes in the order red, green, blue (, alpha), rows unpadded.
    struct RgbBitmap
    {
        int Width = 0;
        int Height = 0;
        int Channels = 0; // 3 or 4; 0 when empty
        std::vector<unsigned char> Pixels;
        bool IsEmpty() const { return Pixels.empty(); }
    };

    static constexpr int MaxSide = 16384;
    static constexpr int64_t MaxPixels = 64ll << 20;
    static constexpr int64_t MaxPixelBytes = 256ll << 20;
    static constexpr int64_t MaxFileBytes = 256ll << 20;

    AImage();
    // A copy holds a bitmap of its own.
    AImage(const AImage& other);
    AImage& operator=(const AImage& other);
    ~AImage();

    void Destroy();
    bool IsValid() const;

    // Releases the held bitmap, then loads the file; the format comes from the file's contents.
    bool LoadImage(const std::wstring& path);
    // Builds the image from height rows of width * (bpp / 8) bytes, bottom row first, with the
    // colour masks red 0xFF0000, green 0x00FF00, blue 0x0000FF. On failure the held bitmap stays.
    bool LoadFromRawBits(const unsigned char* bits, int width, int height, int bpp);
    // Always writes PNG, whatever the extension. The file is written beside the target and renamed
    // over it once complete, so a failed save leaves an existing file as it was.
    bool SaveImage(const std::wstring& path) const;

    // 0 (or null) without a bitmap.
    int Width() const;
    int Height() const;
    int BPP() const;
    unsigned char* GetBits() const;
    int Depth() const { return 1; }

    // Computed on the first call. A min-is-white or min-is-black bitmap is converted to greyscale
    // first; a bitmap below 8 bits, with a palette, or in CMYK is converted to 24 bits.
    PixelFormat GetPixelFormat();

    // The pixels as RGB (RGBA for 32-bit bitmaps and for the 16-bit and float types with alpha);
    // empty without a bitmap.
    RgbBitmap CreateCompitableBitmap() const;
    // Makes target a copy of the whole image rescaled to width by height. -1 without a bitmap,
    // 0 when the size is refused or the rescale fails, otherwise the number of rows made.
    int Stretch(AImage& target, int width, int height) const;
    // Replaces the bitmap with a copy of a toolkit's bitmap; false (image unchanged) for an empty
    // or inconsistent one.
    bool CopyBitmap(const RgbBitmap& bitmap);

    // Why the last load, save or copy on this thread failed; empty after a success.
    static std::wstring LastError();
    // LastError() when the last failure on this thread was a file that was read and refused; empty
    // otherwise (a missing or unreadable file, or a success).
    static std::wstring LastRefusal();

private:
    AImageData* m_pData;
};

} // namespace ZymCore
