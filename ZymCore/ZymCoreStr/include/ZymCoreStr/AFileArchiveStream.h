// AFileArchiveStream: a byte stream that continues an AFileArchive's byte sequence.
#pragma once

#include <ZymCoreStr/AFileArchive.h>

namespace ZymCore
{

class AFileArchiveStream
{
public:
    explicit AFileArchiveStream(AFileArchive* archive) : m_pArchive(archive) {}

    void Write(const void* data, unsigned count) { m_pArchive->Write(data, count); }
    unsigned Read(void* buffer, unsigned count) { return m_pArchive->Read(buffer, count); }

private:
    AFileArchive* m_pArchive;
};

} // namespace ZymCore
