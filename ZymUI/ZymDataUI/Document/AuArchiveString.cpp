// The wide-string form of component files: length prefixes and UTF-16LE code units.
#include <ZymDataUI/AuArchiveString.h>

#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AStringUtil.h>

#include <vector>

namespace ZymCore
{

namespace
{

// The Unicode replacement character, put in place of what UTF-16 cannot express. Such a character
// is not restored on reading.
const uint16_t kReplacement = 0xFFFD;

void WriteBytes(AFileArchive& archive, const void* data, unsigned count)
{
    // The data pointer of an empty vector may be null, so a write of no bytes is left out.
    if (count > 0)
        archive.Write(data, count);
}

void WriteU8(AFileArchive& archive, uint8_t value)
{
    archive.Write(&value, 1);
}

void WriteU16(AFileArchive& archive, uint16_t value)
{
    // Low byte first whatever the machine's own order: 0xFFFE goes out as FE FF.
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    archive.Write(bytes, 2);
}

// Reads exactly `count` bytes, counting them off `remaining`.
void ReadExact(AFileArchive& archive, void* buffer, unsigned count, uint64_t& remaining)
{
    // The count is checked first, so a length beyond the remaining bytes does not reach the
    // archive. A short read raises the same end-of-file error, and `remaining` drops only after a
    // full read.
    if (count > remaining || archive.Read(buffer, count) != count)
        throw AFileArchiveException(AFileArchiveException::endOfFile);
    remaining -= count;
}

uint8_t ReadU8(AFileArchive& archive, uint64_t& remaining)
{
    uint8_t value = 0;
    ReadExact(archive, &value, 1, remaining);
    return value;
}

uint16_t ReadU16(AFileArchive& archive, uint64_t& remaining)
{
    uint8_t bytes[2] = {0, 0};
    ReadExact(archive, bytes, 2, remaining);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ReadU32(AFileArchive& archive, uint64_t& remaining)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    ReadExact(archive, bytes, 4, remaining);
    // Widened before shifting, because a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

std::vector<uint16_t> ToUtf16(const std::wstring& text)
{
    std::vector<uint16_t> units;
    units.reserve(text.size());
    for (wchar_t c : text)
    {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code < 0x10000)
            units.push_back((code >= 0xD800 && code <= 0xDFFF) ? kReplacement : static_cast<uint16_t>(code));
        else if (code <= 0x10FFFF)
        {
            // U+1F600 gives v = 0xF600; its upper ten bits, 0x3D, make D83D and its lower ten,
            // 0x200, make DE00.
            const uint32_t v = code - 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
        }
        else
            units.push_back(kReplacement);
    }
    return units;
}

std::wstring FromUtf16(const std::vector<uint16_t>& units)
{
    std::wstring text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        const uint16_t u = units[i];
        // A high half counts only with a low half right after it; the size test keeps the look
        // ahead inside the vector. A half on its own becomes the replacement character.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            // The reverse of ToUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const uint32_t code =
                0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            text.push_back(static_cast<wchar_t>(code));
            // Steps over the low half, which is already used.
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
            text.push_back(static_cast<wchar_t>(kReplacement));
        else
            text.push_back(static_cast<wchar_t>(u));
    }
    return text;
}

} // namespace

void WriteArchiveString(AFileArchive& archive, const std::wstring& text)
{
    const std::vector<uint16_t> units = ToUtf16(text);
    // FF followed by FFFE tells the reader that code units follow, not single bytes.
    WriteU8(archive, 0xFF);
    WriteU16(archive, 0xFFFE);
    // Counted in code units, so a character above U+FFFF counts as two.
    const size_t length = units.size();
    // Length 5 is the byte 05, and 300 is FF 2C 01. The value 0xFF itself is kept free as the sign
    // that a longer form follows.
    if (length < 0xFF)
        WriteU8(archive, static_cast<uint8_t>(length));
    else
    {
        WriteU8(archive, 0xFF);
        // 0xFFFE is the wide marker and 0xFFFF announces 32 bits, so a length of 65534 already
        // takes the 32-bit form.
        if (length < 0xFFFE)
            WriteU16(archive, static_cast<uint16_t>(length));
        else
        {
            WriteU16(archive, 0xFFFF);
            archive << static_cast<uint32_t>(length);
        }
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(length * 2);
    for (uint16_t u : units)
    {
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    WriteBytes(archive, bytes.data(), static_cast<unsigned>(bytes.size()));
}

// `remaining` is a copy, so the caller's count does not move; a caller that reads on must work out
// the bytes used itself.
std::wstring ReadArchiveString(AFileArchive& archive, uint64_t remaining)
{
    bool wide = false;
    // A first byte below 0xFF is the length of a single-byte string. The bytes FF FE FF 05 mean a
    // wide string of five units.
    uint64_t length = ReadU8(archive, remaining);
    if (length == 0xFF)
    {
        length = ReadU16(archive, remaining);
        if (length == 0xFFFE)
        {
            wide = true;
            length = ReadU8(archive, remaining);
            if (length == 0xFF)
                length = ReadU16(archive, remaining);
        }
        // The marker may stand only once; a second one is refused, not read as a length.
        if (length == 0xFFFE)
            throw AFileArchiveException(AFileArchiveException::genericException);
        if (length == 0xFFFF)
        {
            length = ReadU32(archive, remaining);
            if (length == 0xFFFFFFFFu)
                throw AFileArchiveException(AFileArchiveException::genericException);
        }
    }
    const uint64_t byteCount = wide ? length * 2 : length;
    // Checked before the buffer is allocated, so a false length cannot ask for gigabytes. The
    // doubling above cannot overflow, as the length has at most 32 bits and is held in 64.
    if (byteCount > remaining)
        throw AFileArchiveException(AFileArchiveException::genericException);
    std::vector<uint8_t> bytes(static_cast<size_t>(byteCount));
    if (byteCount > 0)
        ReadExact(archive, bytes.data(), static_cast<unsigned>(byteCount), remaining);
    if (!wide)
        return AStringUtil::a2w(std::string(bytes.begin(), bytes.end()));
    std::vector<uint16_t> units(static_cast<size_t>(length));
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return FromUtf16(units);
}

} // namespace ZymCore
