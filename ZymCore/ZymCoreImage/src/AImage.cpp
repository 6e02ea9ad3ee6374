// AImage over FreeImage: loading with checks, raw bits, PNG saving, pixel formats and RGB copies.
#include <ZymCoreImage/AImage.h>

#include "ImageDecode.h"

#include <ZymCoreStr/AStringUtil.h>

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZymCore
{

// Holds one FreeImage bitmap and implements loading, saving, format detection, rescaling and RGB
// copies on top of it. An image is either empty, with a null data pointer, or owns one of these
// objects, which unloads its bitmap when deleted. Operations that make a bitmap finish the new one
// before they drop the old, except loading, which empties the image first. Outcomes of loading,
// saving, stretching and copying from a toolkit bitmap go through Succeed, Fail or Refuse into
// per-thread state that LastError and LastRefusal read. FreeImage keeps rows bottom first, so the
// conversions to and from the top-down RGB layout flip them.
class AImageData
{
public:
    explicit AImageData(FIBITMAP* bitmap) : m_pBitmap(bitmap), m_Format(PIXEL_NONE) {}
    ~AImageData() { FreeImage_Unload(m_pBitmap); }
    AImageData(const AImageData&) = delete;
    AImageData& operator=(const AImageData&) = delete;

    // Owned. GetPixelFormat may unload it and put a converted bitmap in its place, so pointers
    // into its pixels do not survive that call.
    FIBITMAP* m_pBitmap;
    // The cached answer of GetPixelFormat; PIXEL_NONE means that none has been found yet.
    PixelFormat m_Format;
};

namespace
{

// Kept per thread, so a failure on one thread does not overwrite the reason another is about to
// read. Both values change together through the three functions below.
thread_local std::wstring t_LastError;
thread_local bool t_LastRefused = false;

// Returns false so that a caller can record the reason and leave in one statement.
bool Fail(const std::string& reason)
{
    t_LastError = AStringUtil::Utf82W(reason);
    t_LastRefused = false;
    return false;
}

// A file that was read but whose contents are refused: unlike a missing file, it is present and
// looks right to its user, so callers that report failures say why (LastRefusal).
bool Refuse(const std::string& reason)
{
    Fail(reason);
    // Must follow Fail, which clears the flag.
    t_LastRefused = true;
    return false;
}

bool Succeed()
{
    t_LastError.clear();
    t_LastRefused = false;
    return true;
}

// Paths stored the Windows way use backslashes as separators.
std::string FilePath(const std::wstring& path)
{
    std::wstring normal(path);
    std::replace(normal.begin(), normal.end(), L'\\', L'/');
    return AStringUtil::W2Utf8(normal);
}

// Reads a regular file whole, refusing anything larger than the image limit.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read even if the path is replaced meanwhile. A folder can be opened for reading but is
    // turned away here.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok)
        error = path + " is not a regular file";
    else if (st.st_size > AImage::MaxFileBytes)
    {
        ok = false;
        error = path + " is too large for an image";
    }
    if (ok)
    {
        // Allocated after the size check, so a huge file cannot cause a huge allocation. A file of
        // exactly the limit is still accepted.
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // One read may deliver less than was asked for, so it repeats from where the last one
        // stopped.
        while (done < bytes.size())
        {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        // A file that shrank while being read is read as far as it goes.
        bytes.resize(done);
    }
    ::close(fd);
    return ok;
}

// Writes the bytes to a new file beside the target, then renames it over the target.
bool ReplaceFile(const std::string& path, const BYTE* data, size_t size, std::string& error)
{
    std::string temp;
    int fd = -1;
    // Tries up to 100 names and moves to the next just when the name is already taken; another
    // error, such as a missing folder, would be the same for each name and ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        // For "a.png" in process 1234 the first name is "a.png.tmp1234_0". Staying in the target's
        // folder keeps both on one file system, which rename needs.
        temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        // O_EXCL makes an existing file an error, so a file that belongs to someone else is not
        // overwritten.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        error = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // The data is flushed to disk before the rename, so that after a crash the target's name
    // should not lead to a half-written file.
    bool ok = done == size && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing failed; its own error counts too, since
    // a delayed write error can appear there.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    // Built before the unlink, which could change errno.
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
}

// Maps 0 to 1 onto 0 to 255 with rounding: 0.5 gives 127.5 and so 128. Values outside the range
// are clamped first, because converting them directly could overflow the byte.
unsigned char ClampToByte(float value)
{
    if (!(value > 0.0f)) // NaN too
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<unsigned char>(std::lround(value * 255.0f));
}

// One pixel of a 16-bit or float image as bytes: red, green, blue (, alpha).
void WidePixel(FREE_IMAGE_TYPE type, const BYTE* row, unsigned x, unsigned char* out)
{
    // Grey types repeat their one value in red, green and blue. Just the two types with alpha
    // write out[3], so the caller must provide four bytes for those and three for the rest.
    switch (type)
    {
    case FIT_UINT16:
        // Keeps the high byte: 65535 becomes 255 and 0x1234 becomes 0x12.
        out[0] = out[1] = out[2] = static_cast<unsigned char>(reinterpret_cast<const uint16_t*>(row)[x] >> 8);
        break;
    case FIT_INT16:
    {
        const int16_t value = reinterpret_cast<const int16_t*>(row)[x];
        // Signed samples have 15 value bits, so a shift by 7 takes 32767 to 255; negative ones
        // become black.
        out[0] = out[1] = out[2] = static_cast<unsigned char>(value < 0 ? 0 : value >> 7);
        break;
    }
    case FIT_FLOAT:
        out[0] = out[1] = out[2] = ClampToByte(reinterpret_cast<const float*>(row)[x]);
        break;
    case FIT_RGB16:
    {
        const FIRGB16& p = reinterpret_cast<const FIRGB16*>(row)[x];
        out[0] = static_cast<unsigned char>(p.red >> 8);
        out[1] = static_cast<unsigned char>(p.green >> 8);
        out[2] = static_cast<unsigned char>(p.blue >> 8);
        break;
    }
    case FIT_RGBA16:
    {
        const FIRGBA16& p = reinterpret_cast<const FIRGBA16*>(row)[x];
        out[0] = static_cast<unsigned char>(p.red >> 8);
        out[1] = static_cast<unsigned char>(p.green >> 8);
        out[2] = static_cast<unsigned char>(p.blue >> 8);
        out[3] = static_cast<unsigned char>(p.alpha >> 8);
        break;
    }
    case FIT_RGBF:
    {
        const FIRGBF& p = reinterpret_cast<const FIRGBF*>(row)[x];
        out[0] = ClampToByte(p.red);
        out[1] = ClampToByte(p.green);
        out[2] = ClampToByte(p.blue);
        break;
    }
    case FIT_RGBAF:
    {
        const FIRGBAF& p = reinterpret_cast<const FIRGBAF*>(row)[x];
        out[0] = ClampToByte(p.red);
        out[1] = ClampToByte(p.green);
        out[2] = ClampToByte(p.blue);
        out[3] = ClampToByte(p.alpha);
        break;
    }
    default:
        break;
    }
}

} // namespace

AImage::AImage() : m_pData(nullptr) {}

// The pointer must be null before the assignment runs, since that calls Destroy, which deletes
// whatever it points to.
AImage::AImage(const AImage& other) : m_pData(nullptr)
{
    *this = other;
}

AImage& AImage::operator=(const AImage& other)
{
    if (this == &other)
        return *this;
    // Cloned before the old bitmap goes. If the clone fails the image ends up empty, as it does
    // when the other one is empty.
    FIBITMAP* copy = other.m_pData ? FreeImage_Clone(other.m_pData->m_pBitmap) : nullptr;
    Destroy();
    if (copy)
        m_pData = new AImageData(copy);
    return *this;
}

AImage::~AImage()
{
    Destroy();
}

void AImage::Destroy()
{
    // Deleting null does nothing, so this may be called on an empty image; resetting the pointer
    // keeps the destructor from deleting twice.
    delete m_pData;
    m_pData = nullptr;
}

bool AImage::IsValid() const
{
    return m_pData != nullptr;
}

bool AImage::LoadImage(const std::wstring& path)
{
    // Done first, so a failed load leaves the image empty and not showing the previous picture.
    Destroy();
    const std::string file = FilePath(path);
    std::vector<unsigned char> bytes;
    std::string error;
    if (!ReadWholeFile(file, bytes, error))
        return Fail(error);
    FIBITMAP* bitmap = DecodeImage(bytes.data(), bytes.size(), error);
    // From here on the file was read, so a failure is a refusal of its contents and is reported by
    // LastRefusal as well.
    if (!bitmap)
        return Refuse(file + ": " + error);
    m_pData = new AImageData(bitmap);
    return Succeed();
}

bool AImage::LoadFromRawBits(const unsigned char* bits, int width, int height, int bpp)
{
    // The accepted depths are whole bytes, which makes the row length below exact.
    if (!bits || (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return Fail("raw bits need a buffer and 8, 16, 24 or 32 bits per pixel");
    std::string error;
    if (!CheckImageSize(width, height, bpp, error))
        return Fail(error);
    // The input rows are unpadded while FreeImage pads its own to 4 bytes: 5 pixels of 24 bits are
    // 15 bytes here and 16 in the bitmap. The final FALSE says that the bottom row comes first.
    FIBITMAP* bitmap =
        FreeImage_ConvertFromRawBits(const_cast<BYTE*>(bits), width, height, width * (bpp / 8),
                                     static_cast<unsigned>(bpp), 0xFF0000, 0x00FF00, 0x0000FF, FALSE);
    if (!bitmap)
        return Fail("out of memory");
    // The old bitmap is dropped once nothing can fail in the conversion any more, which is how a
    // failure leaves it in place.
    Destroy();
    m_pData = new AImageData(bitmap);
    return Succeed();
}

bool AImage::SaveImage(const std::wstring& path) const
{
    if (!m_pData)
        return Fail("no image to save");
    FIMEMORY* memory = FreeImage_OpenMemory(nullptr, 0);
    if (!memory)
        return Fail("out of memory");
    // Takes away a message left by earlier work, so that the one quoted on failure belongs to this
    // save.
    TakeFreeImageMessage();
    bool ok = FreeImage_SaveToMemory(FIF_PNG, m_pData->m_pBitmap, memory, 0) != FALSE;
    std::string error = ok ? std::string() : "PNG cannot hold this image (" + TakeFreeImageMessage() + ")";
    BYTE* data = nullptr;
    DWORD size = 0;
    if (ok)
        ok = FreeImage_AcquireMemory(memory, &data, &size) != FALSE;
    if (ok)
        ok = ReplaceFile(FilePath(path), data, size, error);
    // The data pointer refers to memory owned by this stream, so closing it has to wait until the
    // file is written.
    FreeImage_CloseMemory(memory);
    return ok ? Succeed() : Fail(error);
}

int AImage::Width() const
{
    return m_pData ? static_cast<int>(FreeImage_GetWidth(m_pData->m_pBitmap)) : 0;
}

int AImage::Height() const
{
    return m_pData ? static_cast<int>(FreeImage_GetHeight(m_pData->m_pBitmap)) : 0;
}

int AImage::BPP() const
{
    return m_pData ? static_cast<int>(FreeImage_GetBPP(m_pData->m_pBitmap)) : 0;
}

// Points at the bottom row. The pointer is good until the bitmap is replaced or released, which
// GetPixelFormat can also do.
unsigned char* AImage::GetBits() const
{
    return m_pData ? FreeImage_GetBits(m_pData->m_pBitmap) : nullptr;
}

PixelFormat AImage::GetPixelFormat()
{
    if (!m_pData)
        return PIXEL_NONE;
    if (m_pData->m_Format != PIXEL_NONE)
        return m_pData->m_Format;

    // A reference, so that assigning the converted bitmap below changes what the image owns.
    FIBITMAP*& bitmap = m_pData->m_pBitmap;
    PixelFormat format = PIXEL_NONE;
    switch (FreeImage_GetImageType(bitmap))
    {
    case FIT_BITMAP:
    {
        const FREE_IMAGE_COLOR_TYPE colour = FreeImage_GetColorType(bitmap);
        FIBITMAP* converted = nullptr;
        // A black-and-white bitmap of 1 bit becomes 8-bit grey and reports PIXEL_L8, whereas a
        // 4-bit palette bitmap goes to 24 bits and reports PIXEL_RGB24. Later calls to Width, BPP,
        // GetBits or SaveImage see the converted bitmap.
        if (colour == FIC_MINISWHITE || colour == FIC_MINISBLACK)
            converted = FreeImage_ConvertToGreyscale(bitmap);
        else if (FreeImage_GetBPP(bitmap) < 8 || colour == FIC_PALETTE || colour == FIC_CMYK)
            converted = FreeImage_ConvertTo24Bits(bitmap);
        // If the conversion fails the original bitmap is kept and judged by its own depth.
        if (converted)
        {
            FreeImage_Unload(bitmap);
            bitmap = converted;
        }
        switch (FreeImage_GetBPP(bitmap))
        {
        case 8:
            format = PIXEL_L8;
            break;
        case 16:
            // Both 16-bit layouts have the same depth, so the green mask tells them apart: six
            // bits of green mean 5-6-5.
            format = FreeImage_GetGreenMask(bitmap) == FI16_565_GREEN_MASK ? PIXEL_R5G6B5 : PIXEL_A1R5G5B5;
            break;
        case 24:
            format = PIXEL_RGB24;
            break;
        case 32:
            format = PIXEL_RGBA32;
            break;
        default:
            break;
        }
        break;
    }
    case FIT_UINT16:
    case FIT_INT16:
        format = PIXEL_L16;
        break;
    case FIT_RGBF:
        format = PIXEL_FLOAT_RGB;
        break;
    case FIT_RGBAF:
        format = PIXEL_FLOAT_RGBA;
        break;
    case FIT_RGBA16:
        format = PIXEL_SHORT_RGBA;
        break;
    case FIT_FLOAT:
        format = PIXEL_FLOAT_L;
        break;
    case FIT_RGB16:
        format = PIXEL_SHORT_RGB;
        break;
    default:
        break;
    }
    // PIXEL_NONE also marks an answer not yet found, so an unsupported type is examined again on
    // the next call.
    m_pData->m_Format = format;
    return format;
}

AImage::RgbBitmap AImage::CreateCompitableBitmap() const
{
    RgbBitmap result;
    if (!m_pData)
        return result;
    FIBITMAP* source = m_pData->m_pBitmap;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(source);
    const unsigned width = FreeImage_GetWidth(source);
    const unsigned height = FreeImage_GetHeight(source);

    if (type == FIT_BITMAP)
    {
        const bool alpha = FreeImage_GetBPP(source) == 32;
        // A 32-bit bitmap is read in place; other depths are read from a temporary 24-bit copy,
        // which is released after the loop.
        FIBITMAP* bytes = alpha ? source : FreeImage_ConvertTo24Bits(source);
        if (!bytes)
            return result;
        const unsigned channels = alpha ? 4 : 3;
        // The cast comes first so that the product is computed in size_t and not in 32-bit
        // unsigned arithmetic.
        result.Pixels.resize(static_cast<size_t>(width) * height * channels);
        for (unsigned y = 0; y < height; ++y)
        {
            const BYTE* in = FreeImage_GetScanLine(bytes, static_cast<int>(height - 1 - y));
            unsigned char* out = result.Pixels.data() + static_cast<size_t>(y) * width * channels;
            for (unsigned x = 0; x < width; ++x, in += channels, out += channels)
            {
                out[0] = in[FI_RGBA_RED];
                out[1] = in[FI_RGBA_GREEN];
                out[2] = in[FI_RGBA_BLUE];
                if (alpha)
                    out[3] = in[FI_RGBA_ALPHA];
            }
        }
        if (bytes != source)
            FreeImage_Unload(bytes);
        result.Channels = static_cast<int>(channels);
    }
    else
    {
        // Wide and float pixels, row by row: never a second full-size copy of a large image.
        const bool alpha = type == FIT_RGBA16 || type == FIT_RGBAF;
        const unsigned channels = alpha ? 4 : 3;
        // Lets through the types WidePixel can convert; others, such as complex numbers, give an
        // empty result before any pixels are allocated.
        if (type != FIT_UINT16 && type != FIT_INT16 && type != FIT_FLOAT && type != FIT_RGB16 &&
            type != FIT_RGBA16 && type != FIT_RGBF && type != FIT_RGBAF)
            return result;
        result.Pixels.resize(static_cast<size_t>(width) * height * channels);
        for (unsigned y = 0; y < height; ++y)
        {
            const BYTE* row = FreeImage_GetScanLine(source, static_cast<int>(height - 1 - y));
            unsigned char* out = result.Pixels.data() + static_cast<size_t>(y) * width * channels;
            for (unsigned x = 0; x < width; ++x, out += channels)
                WidePixel(type, row, x, out);
        }
        result.Channels = static_cast<int>(channels);
    }
    // Set once the pixels are complete, so the early returns hand back a bitmap whose sizes are
    // all 0.
    result.Width = static_cast<int>(width);
    result.Height = static_cast<int>(height);
    return result;
}

int AImage::Stretch(AImage& target, int width, int height) const
{
    if (!m_pData)
        return -1;
    std::string error;
    // The requested size is checked at the source's depth, under the same limits as a loaded
    // image.
    if (!CheckImageSize(width, height, BPP(), error))
    {
        Fail(error);
        return 0;
    }
    FIBITMAP* scaled = FreeImage_Rescale(m_pData->m_pBitmap, width, height, FILTER_BILINEAR);
    if (!scaled)
    {
        Fail("this image cannot be rescaled");
        return 0;
    }
    // The target is untouched until the rescale has succeeded. It may be this same image, since
    // the source is not used after this point.
    target.Destroy();
    target.m_pData = new AImageData(scaled);
    Succeed();
    return height;
}

bool AImage::CopyBitmap(const RgbBitmap& bitmap)
{
    if (bitmap.IsEmpty() || (bitmap.Channels != 3 && bitmap.Channels != 4))
        return Fail("an empty bitmap, or not 3 or 4 bytes a pixel");
    std::string error;
    if (!CheckImageSize(bitmap.Width, bitmap.Height, bitmap.Channels * 8, error))
        return Fail(error);
    const size_t channels = static_cast<size_t>(bitmap.Channels);
    const size_t rowBytes = static_cast<size_t>(bitmap.Width) * channels;
    // The buffer must match exactly, or the loop below would read past its end: 2 by 3 pixels of 3
    // channels need rows of 6 bytes and 18 bytes in all.
    if (bitmap.Pixels.size() != rowBytes * static_cast<size_t>(bitmap.Height))
        return Fail("the bitmap's pixels do not match its size");
    FIBITMAP* copy = FreeImage_Allocate(bitmap.Width, bitmap.Height, bitmap.Channels * 8, FI_RGBA_RED_MASK,
                                        FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!copy)
        return Fail("out of memory");
    for (int y = 0; y < bitmap.Height; ++y)
    {
        const unsigned char* in = bitmap.Pixels.data() + static_cast<size_t>(y) * rowBytes;
        // Turns the rows over again: the first input row is the top and goes to the highest line
        // number.
        BYTE* out = FreeImage_GetScanLine(copy, bitmap.Height - 1 - y);
        for (int x = 0; x < bitmap.Width; ++x, in += channels, out += channels)
        {
            out[FI_RGBA_RED] = in[0];
            out[FI_RGBA_GREEN] = in[1];
            out[FI_RGBA_BLUE] = in[2];
            if (channels == 4)
                out[FI_RGBA_ALPHA] = in[3];
        }
    }
    Destroy();
    m_pData = new AImageData(copy);
    return Succeed();
}

std::wstring AImage::LastError()
{
    return t_LastError;
}

std::wstring AImage::LastRefusal()
{
    // The reason is kept for ordinary failures too, so the flag decides whether it counts as a
    // refusal.
    return t_LastRefused ? t_LastError : std::wstring();
}

} // namespace ZymCore
