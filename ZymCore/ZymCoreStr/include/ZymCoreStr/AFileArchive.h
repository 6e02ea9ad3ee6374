// AFileArchive: a storing or loading archive of little-endian integers and bytes over an AFile.
#pragma once

#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileArchiveException.h>

#include <cstdint>

namespace ZymCore
{

// Integers are stored as four little-endian bytes, whatever the host. Inserting into a loading
// archive throws AFileArchiveException(readOnly); extracting from a storing one throws
// AFileArchiveException(writeOnly); extracting past the end throws AFileArchiveException(endOfFile).
// File failures pass through as AFileException. The file is not owned.
class AFileArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1
    };

    AFileArchive(AFile* file, Mode mode) : m_pFile(file), m_Mode(mode) {}
    AFileArchive(const AFileArchive&) = delete;
    AFileArchive& operator=(const AFileArchive&) = delete;

    bool IsStoring() const { return m_Mode == store; }
    bool IsLoading() const { return m_Mode == load; }
    AFile* GetFile() const { return m_pFile; }

    AFileArchive& operator<<(int32_t value);
    AFileArchive& operator<<(uint32_t value);
    AFileArchive& operator>>(int32_t& value);
    AFileArchive& operator>>(uint32_t& value);

    // Raw bytes in the archive's sequence; Read returns the count read (fewer at the end).
    void Write(const void* data, unsigned count);
    unsigned Read(void* buffer, unsigned count);

private:
    AFile* m_pFile;
    Mode m_Mode;
};

} // namespace ZymCore
