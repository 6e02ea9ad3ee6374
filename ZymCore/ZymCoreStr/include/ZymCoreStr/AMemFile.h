// AMemFile: an AFile over a growable byte buffer in memory.
#pragma once

#include <ZymCoreStr/AFile.h>

#include <vector>

namespace ZymCore
{

// Writes append at the current position; reads advance it. A memory file is always open.
class AMemFile : public AFile
{
public:
    AMemFile() = default;
    explicit AMemFile(std::vector<char> bytes) : m_Bytes(std::move(bytes)) {}

    bool Open(const std::wstring& path, unsigned flags) override { return true; }
    void Write(const void* data, unsigned count) override;
    unsigned Read(void* buffer, unsigned count) override;
    uint64_t GetLength() const override { return m_Bytes.size(); }
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

    // Moves the read/write position back to the start.
    void SeekToBegin() { m_Position = 0; }
    const std::vector<char>& GetBytes() const { return m_Bytes; }

private:
    std::vector<char> m_Bytes;
    size_t m_Position = 0;
};

} // namespace ZymCore
