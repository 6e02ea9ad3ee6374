// Chunk3ds: the bounded chunk header read, little-endian values and the bounded file read.
#include "Chunk3ds.h"

#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AStringUtil.h>

#include <cstring>
#include <exception>

namespace ZymCore
{
namespace Chunk3ds
{

// Gives the 3DS readers bounded access to raw bytes. ReadBoundedFile fills a vector, ReadChunk
// checks one header against its parent and yields positions within it, and the three value readers
// decode little-endian numbers. Those three check nothing, so the caller must know that 2 or 4
// bytes are there.
uint16_t ReadU16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const unsigned char* p)
{
    // Each byte is widened before its shift, as a top byte of 0x80 or more would not fit a signed
    // int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

float ReadF32(const unsigned char* p)
{
    const uint32_t bits = ReadU32(p);
    float value;
    // Copies the bit pattern: bytes 00 00 80 3F give 1.0. NaN and infinity pass through.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool ReadChunk(const std::vector<unsigned char>& bytes, size_t pos, size_t parentEnd, Chunk& chunk,
               std::string& why)
{
    // The first two tests keep the subtraction from wrapping.
    if (parentEnd > bytes.size() || pos > parentEnd || parentEnd - pos < HeaderSize)
    {
        why = "a chunk header is cut off";
        return false;
    }
    const uint32_t length = ReadU32(&bytes[pos + 2]);
    if (length < HeaderSize)
    {
        why = "a chunk length is below 6";
        return false;
    }
    // With pos 10 and parentEnd 30, a length of 20 just fits and 21 is refused.
    if (length > parentEnd - pos)
    {
        why = "a chunk runs past its parent";
        return false;
    }
    chunk.id = ReadU16(&bytes[pos]);
    chunk.begin = pos;
    chunk.data = pos + HeaderSize;
    chunk.end = pos + length;
    return true;
}

size_t TextLength(const std::vector<unsigned char>& bytes, size_t pos, size_t end, size_t limit)
{
    // "Box" and its NUL give 4.
    for (size_t i = 0; i < limit && pos + i < end && pos + i < bytes.size(); ++i)
    {
        if (bytes[pos + i] == 0)
            return i + 1;
    }
    return 0;
}

bool ReadBoundedFile(const std::wstring& path, std::vector<unsigned char>& bytes, std::string& why)
{
    bytes.clear();
    try
    {
        AFile file;
        if (!file.Open(path, AFile::modeRead))
        {
            why = "cannot open " + AStringUtil::W2Utf8(path) + " as a regular file";
            return false;
        }
        const uint64_t length = file.GetLength();
        if (length > MaxFileBytes)
        {
            why = AStringUtil::W2Utf8(path) + " is larger than a 3ds file may be";
            return false;
        }
        bytes.resize(static_cast<size_t>(length));
        size_t done = 0;
        while (done < bytes.size())
        {
            // The size limit above makes the cast to unsigned lossless.
            const unsigned n = file.Read(bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
            if (n == 0)
                break;
            done += n;
        }
        // A file that shrank while being read is read as far as it goes.
        bytes.resize(done);
        return true;
    }
    catch (const std::exception& error)
    {
        why = error.what();
        bytes.clear();
        return false;
    }
}

} // namespace Chunk3ds
} // namespace ZymCore
