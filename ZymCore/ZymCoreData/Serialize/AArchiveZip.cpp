// AArchiveZip: the compressed document record as a file of its own.
#include <ZymCoreData/Serialize/AArchiveZip.h>

#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include "Serialize/ArchiveRecord.h"

#include <ZymCoreService/AWriteFailure.h>

#include <cerrno>

#include <utility>

namespace ZymCore
{

namespace
{
// The two int32 lengths before the compressed bytes.
const uint64_t kHeaderSize = 8;
} // namespace

AArchiveZip::AArchiveZip() {}
AArchiveZip::~AArchiveZip() {}

bool AArchiveZip::Save(ASerializationXML& xml)
{
    const std::wstring& path = GetFile();
    std::vector<char> text;
    xml.WriteMemory(text);
    std::vector<char> packed;
    if (!ArchiveRecord::CheckText(text, path) || !ArchiveRecord::Pack(text, packed, path))
        return false;
    try
    {
        // Until Close() the bytes go to a temporary file beside the target; leaving this block by an
        // exception abandons it and the previous file stays.
        AFile file;
        if (!file.Open(path, AFile::modeCreate | AFile::modeWrite))
        {
            ArchiveRecord::Report(AWriteFailure::Text(m_Kind, path, AWriteFailure::SystemReason(errno)));
            return false;
        }
        AFileArchive archive(&file, AFileArchive::store);
        ArchiveRecord::WritePacked(archive, text, packed);
        file.Close();
    }
    catch (const AFileException& error)
    {
        ArchiveRecord::Report(AWriteFailure::Text(m_Kind, path, AWriteFailure::ReasonOf(error)));
        return false;
    }
    return true;
}

bool AArchiveZip::Load(ASerializationXML& xml)
{
    const std::wstring& path = GetFile();
    std::vector<char> text;
    try
    {
        AFile file;
        if (!file.Open(path, AFile::modeRead))
        {
            ArchiveRecord::ReportLoad(path, L"the file cannot be opened");
            return false;
        }
        const uint64_t size = file.GetLength();
        if (size < kHeaderSize)
        {
            ArchiveRecord::ReportLoad(path, L"the file is shorter than its header");
            return false;
        }
        AFileArchive archive(&file, AFileArchive::load);
        if (!ArchiveRecord::ReadPacked(archive, size - kHeaderSize, text, path))
            return false;
    }
    catch (const AFileException& error)
    {
        ArchiveRecord::ReportLoad(path, AStringUtil::Utf82W(error.what()));
        return false;
    }
    xml.ReadMemory(std::move(text));
    return true;
}

} // namespace ZymCore
