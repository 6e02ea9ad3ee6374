// AFileArchive: little-endian integers and raw bytes over an AFile.
#include <ZymCoreStr/AFileArchive.h>

namespace ZymCore
{
namespace
{

// Moves 32-bit integers and raw bytes between a caller and an AFile in a fixed byte order,
// whatever the host's own. The integer operators go through Write and Read, which first check the
// archive's direction, so using it the wrong way throws before the file is touched. The exception
// takes its message from its cause.
const char* CauseText(AFileArchiveException::Cause cause)
{
    switch (cause)
    {
    case AFileArchiveException::readOnly:
        return "Archive is loading: it cannot be written";
    case AFileArchiveException::writeOnly:
        return "Archive is storing: it cannot be read";
    case AFileArchiveException::endOfFile:
        return "Archive ends before the expected data";
    default:
        return "Archive error";
    }
}

} // namespace

AFileArchiveException::AFileArchiveException(Cause cause)
    : std::runtime_error(CauseText(cause)), m_cause(cause)
{
}

AFileArchive& AFileArchive::operator<<(int32_t value)
{
    // The conversion keeps the two's complement pattern: -2 becomes 0xFFFFFFFE and is stored as FE
    // FF FF FF.
    return *this << static_cast<uint32_t>(value);
}

AFileArchive& AFileArchive::operator<<(uint32_t value)
{
    // Shifting instead of copying memory fixes the order: 0x01020304 is stored as 04 03 02 01.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    Write(bytes, 4);
    return *this;
}

AFileArchive& AFileArchive::operator>>(int32_t& value)
{
    uint32_t raw = 0;
    *this >> raw;
    // Reached only after a complete read, so the caller's value is unchanged when the archive ends
    // early.
    value = static_cast<int32_t>(raw);
    return *this;
}

AFileArchive& AFileArchive::operator>>(uint32_t& value)
{
    unsigned char bytes[4];
    if (Read(bytes, 4) != 4)
        throw AFileArchiveException(AFileArchiveException::endOfFile);
    // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
            (uint32_t(bytes[3]) << 24);
    return *this;
}

void AFileArchive::Write(const void* data, unsigned count)
{
    if (!IsStoring())
        throw AFileArchiveException(AFileArchiveException::readOnly);
    m_pFile->Write(data, count);
}

unsigned AFileArchive::Read(void* buffer, unsigned count)
{
    if (!IsLoading())
        throw AFileArchiveException(AFileArchiveException::writeOnly);
    // A short count is passed on to the caller; only the integer operators turn it into an
    // exception.
    return m_pFile->Read(buffer, count);
}

} // namespace ZymCore
