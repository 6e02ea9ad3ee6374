// Checked decoding of untrusted image bytes: accepted formats, header limits, then the pixels.
#include "ImageDecode.h"

#include <ZymCoreImage/AImage.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace ZymCore
{
namespace
{

thread_local std::string t_FreeImageMessage;

// Formats whose readers can report a header without decoding pixels, so the size is checked
// before any pixel memory is allocated; the TARGA and Netpbm headers are checked here before their
// readers see them. The other readers are not exposed to outside files.
bool IsAccepted(FREE_IMAGE_FORMAT format)
{
    switch (format)
    {
    case FIF_BMP:
    case FIF_JPEG:
    case FIF_PNG:
    case FIF_TARGA:
    case FIF_PBM:
    case FIF_PBMRAW:
    case FIF_PGM:
    case FIF_PGMRAW:
    case FIF_PPM:
    case FIF_PPMRAW:
    case FIF_PFM:
        return FreeImage_FIFSupportsNoPixels(format) != FALSE;
    default:
        return false;
    }
}

std::string FormatName(FREE_IMAGE_FORMAT format)
{
    const char* name = FreeImage_GetFormatFromFIF(format);
    return name ? name : "unknown";
}

// The bytes of one file as FreeImage's input. Readers ask for what they expect, so a request that
// cannot be met in full means the data ended before the reader had what it needed, which several
// readers do not notice (they leave the missing pixels blank). The JPEG reader asks for blocks of
// its own size instead: for it only a request that finds nothing left is an overrun.
class ByteSource
{
public:
    ByteSource(const unsigned char* data, size_t size)
        : m_pData(data), m_Size(size), m_Position(0), m_bOverrun(false), m_bBlockReads(false)
    {
        m_Io.read_proc = &ByteSource::Read;
        m_Io.write_proc = &ByteSource::Write;
        m_Io.seek_proc = &ByteSource::Seek;
        m_Io.tell_proc = &ByteSource::Tell;
    }
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    FreeImageIO* Io() { return &m_Io; }
    fi_handle Handle() { return this; }
    // Rewinds for the next pass of a reader of the given format.
    void Rewind(FREE_IMAGE_FORMAT format)
    {
        m_Position = 0;
        m_bOverrun = false;
        m_bBlockReads = format == FIF_JPEG;
    }
    bool Overrun() const { return m_bOverrun; }

private:
    static unsigned DLL_CALLCONV Read(void* buffer, unsigned size, unsigned count, fi_handle handle)
    {
        ByteSource& self = *static_cast<ByteSource*>(handle);
        if (size == 0 || count == 0)
            return 0;
        const size_t left = self.m_Position < self.m_Size ? self.m_Size - self.m_Position : 0;
        const size_t items = std::min<size_t>(count, left / size);
        if (items < count && (items == 0 || !self.m_bBlockReads))
            self.m_bOverrun = true;
        if (items == 0)
            return 0;
        std::memcpy(buffer, self.m_pData + self.m_Position, items * size);
        self.m_Position += items * size;
        return static_cast<unsigned>(items);
    }
    static unsigned DLL_CALLCONV Write(void*, unsigned, unsigned, fi_handle) { return 0; }
    static int DLL_CALLCONV Seek(fi_handle handle, long offset, int origin)
    {
        ByteSource& self = *static_cast<ByteSource*>(handle);
        long long base = 0;
        if (origin == SEEK_CUR)
            base = static_cast<long long>(self.m_Position);
        else if (origin == SEEK_END)
            base = static_cast<long long>(self.m_Size);
        else if (origin != SEEK_SET)
            return -1;
        const long long target = base + offset;
        if (target < 0)
            return -1;
        self.m_Position = static_cast<size_t>(target);
        return 0;
    }
    static long DLL_CALLCONV Tell(fi_handle handle)
    {
        return static_cast<long>(static_cast<ByteSource*>(handle)->m_Position);
    }

    const unsigned char* m_pData;
    size_t m_Size;
    size_t m_Position;
    bool m_bOverrun;
    bool m_bBlockReads;
    FreeImageIO m_Io;
};

unsigned ReadU16(const unsigned char* at)
{
    return static_cast<unsigned>(at[0]) | static_cast<unsigned>(at[1]) << 8;
}

// The TARGA header has no signature and its reader trusts it, so it is checked here first: only
// the image kinds and depths the format defines, and a colour map that the file really holds.
bool PlausibleTarga(const unsigned char* data, size_t size, std::string& error)
{
    error = "broken TARGA header";
    if (size < 18)
        return false;
    const unsigned idLength = data[0], mapType = data[1], imageType = data[2];
    const unsigned mapFirst = ReadU16(data + 3), mapLength = ReadU16(data + 5), mapEntryBits = data[7];
    const unsigned depth = data[16];
    const bool mapped = imageType == 1 || imageType == 9;
    const bool trueColour = imageType == 2 || imageType == 10;
    const bool grey = imageType == 3 || imageType == 11;
    if (!mapped && !trueColour && !grey)
        return false;
    size_t needed = 18 + idLength;
    if (mapType == 0)
    {
        if (mapped || mapFirst != 0 || mapLength != 0 || mapEntryBits != 0)
            return false;
    }
    else if (mapType == 1)
    {
        if (!mapped || mapLength == 0 || mapFirst + mapLength > 256 ||
            (mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32))
            return false;
        needed += static_cast<size_t>(mapLength) * ((mapEntryBits + 7) / 8);
    }
    else
        return false;
    const bool depthFits =
        mapped || grey ? depth == 8 : (depth == 15 || depth == 16 || depth == 24 || depth == 32);
    if (!depthFits || needed > size)
        return false;
    error.clear();
    return true;
}

// The header of a Netpbm file (P1 to P6) or a PFM file (PF, Pf): its reader parses numbers
// without checking them, so each must be a plain decimal number of at most 9 digits.
bool PlausibleNetpbm(const unsigned char* data, size_t size, bool floats, std::string& error)
{
    error = floats ? "broken PFM header" : "broken PNM header";
    size_t at = 2;
    const auto token = [&](std::string& text)
    {
        text.clear();
        for (;;)
        {
            while (at < size && std::isspace(data[at]))
                ++at;
            if (at < size && data[at] == '#' && !floats)
            {
                while (at < size && data[at] != '\n' && data[at] != '\r')
                    ++at;
                continue;
            }
            break;
        }
        while (at < size && !std::isspace(data[at]) && text.size() < 32)
            text += static_cast<char>(data[at++]);
        return !text.empty() && at < size && std::isspace(data[at]);
    };
    const auto count = [](const std::string& text, long maximum)
    {
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const long value = std::stol(text);
        return value >= 1 && value <= maximum;
    };
    if (size < 3 || data[0] != 'P')
        return false;
    std::string width, height, last;
    if (!token(width) || !token(height) || !count(width, 999999999) || !count(height, 999999999))
        return false;
    if (floats)
    {
        // The scale: a decimal number, its sign giving the byte order.
        if (!token(last) || last.find_first_not_of("+-.0123456789eE") != std::string::npos)
            return false;
    }
    else if (data[1] != '1' && data[1] != '4')
    {
        if (!token(last) || !count(last, 65535))
            return false;
    }
    error.clear();
    return true;
}

std::string WithDetail(const std::string& reason)
{
    const std::string detail = TakeFreeImageMessage();
    return detail.empty() ? reason : reason + " (" + detail + ")";
}

} // namespace

void KeepFreeImageMessage(const char* message)
{
    t_FreeImageMessage = message ? message : "";
}

std::string TakeFreeImageMessage()
{
    std::string message;
    message.swap(t_FreeImageMessage);
    return message;
}

bool CheckImageSize(int64_t width, int64_t height, int64_t bitsPerPixel, std::string& error)
{
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0)
    {
        error = "image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    if (width > AImage::MaxSide || height > AImage::MaxSide)
    {
        error = "image is too large (" + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, at most " + std::to_string(AImage::MaxSide) + " a side)";
        return false;
    }
    if (width * height > AImage::MaxPixels)
    {
        error = "image is too large (" + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, at most " + std::to_string(AImage::MaxPixels) + " in all)";
        return false;
    }
    const int64_t pitch = (width * bitsPerPixel + 31) / 32 * 4;
    if (pitch * height > AImage::MaxPixelBytes)
    {
        error = "image is too large (" + std::to_string(pitch * height) + " bytes of pixels)";
        return false;
    }
    return true;
}

FIBITMAP* DecodeImage(const unsigned char* data, size_t size, std::string& error)
{
    TakeFreeImageMessage();
    if (!data || size == 0)
    {
        error = "file is empty";
        return nullptr;
    }
    if (static_cast<int64_t>(size) > AImage::MaxFileBytes)
    {
        error = "file is too large";
        return nullptr;
    }
    ByteSource source(data, size);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(source.Io(), source.Handle(), 0);
    if (format == FIF_UNKNOWN)
    {
        error = "not an image of a known format";
        return nullptr;
    }
    if (!IsAccepted(format))
    {
        error = "image format " + FormatName(format) + " is not accepted";
        return nullptr;
    }

    if (format == FIF_TARGA && !PlausibleTarga(data, size, error))
        return nullptr;
    if ((format == FIF_PBM || format == FIF_PBMRAW || format == FIF_PGM || format == FIF_PGMRAW ||
         format == FIF_PPM || format == FIF_PPMRAW || format == FIF_PFM) &&
        !PlausibleNetpbm(data, size, format == FIF_PFM, error))
        return nullptr;

    source.Rewind(format);
    FIBITMAP* header = FreeImage_LoadFromHandle(format, source.Io(), source.Handle(), FIF_LOAD_NOPIXELS);
    if (!header || source.Overrun())
    {
        if (header)
            FreeImage_Unload(header);
        error = WithDetail("broken or truncated " + FormatName(format) + " header");
        return nullptr;
    }
    const int64_t width = FreeImage_GetWidth(header);
    const int64_t height = FreeImage_GetHeight(header);
    const int64_t bpp = FreeImage_GetBPP(header);
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(header);
    FreeImage_Unload(header);
    if (!CheckImageSize(width, height, bpp, error))
        return nullptr;

    source.Rewind(format);
    FIBITMAP* bitmap = FreeImage_LoadFromHandle(format, source.Io(), source.Handle(), 0);
    if (!bitmap || !FreeImage_HasPixels(bitmap))
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
        error = WithDetail("broken " + FormatName(format) + " image data");
        return nullptr;
    }
    if (source.Overrun())
    {
        FreeImage_Unload(bitmap);
        error = "truncated " + FormatName(format) + " image: the data ends before its last pixels";
        return nullptr;
    }
    // The decoder must deliver what its header announced; anything else is refused.
    std::string sizeError;
    if (FreeImage_GetWidth(bitmap) != width || FreeImage_GetHeight(bitmap) != height ||
        FreeImage_GetImageType(bitmap) != type ||
        !CheckImageSize(width, height, FreeImage_GetBPP(bitmap), sizeError))
    {
        FreeImage_Unload(bitmap);
        error = "broken " + FormatName(format) + " image: its pixels do not match its header";
        return nullptr;
    }
    return bitmap;
}

} // namespace ZymCore
