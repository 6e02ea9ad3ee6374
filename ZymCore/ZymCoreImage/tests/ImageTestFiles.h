// Image tests' fixtures: hand-made BMP, PNG and PFM files, whole or forged, and image assertions.
#pragma once

#include <ZymCoreImage/AImage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ImageTest
{

typedef std::vector<char> Bytes;

inline void PutU16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void PutU32(Bytes& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

inline void PutU32BigEndian(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// A BMP file: a 40-byte info header, the masks for compression 3, the palette (0x00RRGGBB each)
// and the pixel rows as given (bottom row first, each padded to 4 bytes by the caller).
struct BmpSpec
{
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bpp = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;
    std::vector<uint32_t> palette;
    Bytes pixels;
    uint32_t coloursUsed = 0xFFFFFFFF; // the palette's size unless forged
    uint32_t pixelOffset = 0;          // computed unless forged
};

inline Bytes Bmp(const BmpSpec& spec)
{
    const uint32_t headers = 14 + 40 + 4 * static_cast<uint32_t>(spec.masks.size() + spec.palette.size());
    Bytes out{'B', 'M'};
    PutU32(out, headers + static_cast<uint32_t>(spec.pixels.size()));
    PutU32(out, 0);
    PutU32(out, spec.pixelOffset ? spec.pixelOffset : headers);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(spec.width));
    PutU32(out, static_cast<uint32_t>(spec.height));
    PutU16(out, 1);
    PutU16(out, spec.bpp);
    PutU32(out, spec.compression);
    PutU32(out, static_cast<uint32_t>(spec.pixels.size()));
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out,
           spec.coloursUsed == 0xFFFFFFFF ? static_cast<uint32_t>(spec.palette.size()) : spec.coloursUsed);
    PutU32(out, 0);
    for (uint32_t mask : spec.masks)
        PutU32(out, mask);
    for (uint32_t colour : spec.palette)
        PutU32(out, colour);
    Append(out, spec.pixels);
    return out;
}

// Rows of `rowBytes` bytes each, padded to 4 bytes, filled with a pattern.
inline Bytes PatternRows(int rows, int rowBytes)
{
    const int pitch = (rowBytes + 3) / 4 * 4;
    Bytes out(static_cast<size_t>(rows) * pitch, 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < rowBytes; ++x)
            out[static_cast<size_t>(y) * pitch + x] = static_cast<char>((x * 7 + y * 31 + 5) & 0xFF);
    return out;
}

inline uint32_t Crc32(const char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PngChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutU32BigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    Append(body, data);
    Append(out, body);
    PutU32BigEndian(out, Crc32(body.data(), body.size()));
}

// zlib data of stored (uncompressed) deflate blocks.
inline Bytes ZlibStored(const Bytes& data)
{
    Bytes out{0x78, 0x01};
    size_t at = 0;
    do
    {
        const size_t length = std::min<size_t>(65535, data.size() - at);
        out.push_back(at + length == data.size() ? 1 : 0);
        PutU16(out, static_cast<uint32_t>(length));
        PutU16(out, static_cast<uint32_t>(~length & 0xFFFF));
        out.insert(out.end(), data.begin() + static_cast<long>(at),
                   data.begin() + static_cast<long>(at + length));
        at += length;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (char c : data)
    {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutU32BigEndian(out, (b << 16) | a);
    return out;
}

// A PNG file with the given header and one IDAT: patterned rows (filter 0), or with `withPixels`
// false a few zero bytes whatever the header says.
inline Bytes Png(uint32_t width, uint32_t height, int bitDepth, int colourType, bool withPixels = true)
{
    Bytes out{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    Bytes header;
    PutU32BigEndian(header, width);
    PutU32BigEndian(header, height);
    header.push_back(static_cast<char>(bitDepth));
    header.push_back(static_cast<char>(colourType));
    header.push_back(0);
    header.push_back(0);
    header.push_back(0);
    PngChunk(out, "IHDR", header);
    if (withPixels)
    {
        const int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
        const size_t rowBytes = (static_cast<size_t>(width) * channels * bitDepth + 7) / 8;
        Bytes raw;
        for (uint32_t y = 0; y < height; ++y)
        {
            raw.push_back(0);
            for (size_t x = 0; x < rowBytes; ++x)
                raw.push_back(static_cast<char>((x * 5 + y * 11) & 0xFF));
        }
        PngChunk(out, "IDAT", ZlibStored(raw));
    }
    else
        PngChunk(out, "IDAT", ZlibStored(Bytes(16, '\0')));
    PngChunk(out, "IEND", Bytes());
    return out;
}

// A PFM file: "PF" colour or "Pf" grey, little-endian floats, bottom row first.
inline Bytes Pfm(bool colour, const std::string& size, int floats)
{
    const std::string header = std::string(colour ? "PF" : "Pf") + "\n" + size + "\n-1.0\n";
    Bytes out(header.begin(), header.end());
    for (int i = 0; i < floats; ++i)
    {
        const float value = static_cast<float>(i % 7) / 7.0f;
        char bytes[4];
        std::memcpy(bytes, &value, 4);
        out.insert(out.end(), bytes, bytes + 4);
    }
    return out;
}

inline std::wstring Wide(const std::string& utf8)
{
    return std::wstring(utf8.begin(), utf8.end());
}

// The image's pixel rows (bottom first, unpadded) equal `rows`, `rowBytes` bytes each.
inline ::testing::AssertionResult HasRows(const ZymCore::AImage& image, const unsigned char* rows,
                                          int rowBytes)
{
    if (!image.IsValid())
        return ::testing::AssertionFailure() << "the image is empty";
    const int pitch = (image.Width() * image.BPP() + 31) / 32 * 4;
    for (int y = 0; y < image.Height(); ++y)
        if (std::memcmp(image.GetBits() + static_cast<size_t>(y) * pitch,
                        rows + static_cast<size_t>(y) * rowBytes, static_cast<size_t>(rowBytes)) != 0)
            return ::testing::AssertionFailure() << "row " << y << " (from the bottom) differs";
    return ::testing::AssertionSuccess();
}

} // namespace ImageTest
