// Fuzz target of the file archive's loading side, over a file on disk and over memory.
#include "FuzzSupport.h"

#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AMemFile.h>

#include <vector>

using namespace ZymCore;

namespace
{

// Reads what a binary format reads: a count, then that many bytes when they can be there, until the
// archive ends. Gives the bytes consumed, which must be the whole file.
uint64_t ReadRecords(AFileArchive& archive)
{
    uint64_t consumed = 0;
    std::vector<char> buffer;
    try
    {
        for (;;)
        {
            int32_t count = 0;
            archive >> count;
            consumed += 4;
            // A count is untrusted: never more room than a small record needs.
            const unsigned wanted = count >= 0 && count <= 4096 ? static_cast<unsigned>(count) : 1u;
            buffer.resize(wanted);
            const unsigned read = archive.Read(buffer.data(), wanted);
            if (read > wanted)
                ZymFuzz::Fail("Read gives at most the count asked for");
            consumed += read;
            if (read < wanted)
                break;
        }
    }
    catch (const AFileArchiveException& error)
    {
        if (error.GetCause() != AFileArchiveException::endOfFile)
            ZymFuzz::Fail("a loading archive only runs out of data");
        // The integer that did not fit: what was left of it is still consumed.
        const uint64_t length = archive.GetFile()->GetLength();
        if (length - consumed >= 4)
            ZymFuzz::Fail("endOfFile only with fewer than four bytes left");
        consumed = length;
    }
    return consumed;
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    AMemFile file;
    AFileArchive archive(&file, AFileArchive::store);
    const char text[] = "<Doc><Child>text</Child></Doc>";
    archive << int32_t(sizeof(text) - 1);
    archive.Write(text, sizeof(text) - 1);
    archive << int32_t(0) << uint32_t(0xFFFFFFFFu) << int32_t(-7);
    archive << int32_t(3);
    archive.Write("abc", 3);
    WriteSeed(folder, "records", file.GetBytes());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AMemFile memory(std::vector<char>(data, data + size));
    AFileArchive fromMemory(&memory, AFileArchive::load);
    if (ReadRecords(fromMemory) != size)
        ZymFuzz::Fail("a memory archive is read to its end");

    AFile file;
    if (!file.Open(ZymFuzz::WriteScratch("archive", data, size), AFile::modeRead))
        ZymFuzz::Fail("the scratch file opens");
    if (file.GetLength() != size)
        ZymFuzz::Fail("a file's length is its size");
    AFileArchive fromFile(&file, AFileArchive::load);
    if (ReadRecords(fromFile) != size)
        ZymFuzz::Fail("a file archive is read to its end");
    file.Close();
    return 0;
}
