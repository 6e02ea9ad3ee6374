// AFile: a binary file opened by path for reading, or created for writing.
#pragma once

#include <ZymCoreStr/AFileException.h>

#include <cstdint>
#include <string>

namespace ZymCore
{

// Contract:
// - Open(path, modeRead) opens an existing regular file without ever waiting: a FIFO, a device or
//   a folder does not open. Open(path, modeCreate | modeWrite) creates the file or empties an
//   existing one. Open returns whether the file is open; on an unopened file Write, Read and
//   GetLength throw AFileException(notOpen).
// - A file created for writing is written to a temporary file beside the target; Close() moves it
//   over the target only after every byte was written. A file destroyed while still open for
//   writing (an exception unwound its writer) is abandoned: the previous file stays untouched.
// - Write writes every byte or throws; Read returns the count read, fewer at the end of the file.
class AFile
{
public:
    enum OpenFlags : unsigned
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000
    };

    AFile();
    virtual ~AFile();
    AFile(const AFile&) = delete;
    AFile& operator=(const AFile&) = delete;

    virtual bool Open(const std::wstring& path, unsigned flags);
    virtual void Write(const void* data, unsigned count);
    virtual unsigned Read(void* buffer, unsigned count);
    virtual uint64_t GetLength() const;
    // Closes the file; for a written file, commits it over the target (throws when that fails).
    virtual void Close();
    // Closes a written file without touching the target.
    virtual void Abort();

    virtual bool IsOpen() const;
    const std::wstring& GetFilePath() const { return m_Path; }

private:
    void ThrowErrno(const char* action) const;

    int m_Fd;
    bool m_Writing;
    std::wstring m_Path;
    std::string m_TempPath;
};

} // namespace ZymCore
