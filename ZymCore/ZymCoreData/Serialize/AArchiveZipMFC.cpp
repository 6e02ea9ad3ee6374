// AArchiveZipMFC: the compressed document record inside a file archive.
#include <ZymCoreData/Serialize/AArchiveZipMFC.h>

#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include "Serialize/ArchiveRecord.h"

#include <limits>
#include <utility>

namespace ZymCore
{

namespace
{
const wchar_t kWhere[] = L"the compressed archive";
} // namespace

AArchiveZipMFC::AArchiveZipMFC(AFileArchive& archive) : m_pArchive(&archive) {}
AArchiveZipMFC::~AArchiveZipMFC() {}

bool AArchiveZipMFC::Save(ASerializationXML& xml)
{
    std::vector<char> text;
    xml.WriteMemory(text);
    std::vector<char> packed;
    if (!ArchiveRecord::CheckText(text, kWhere) || !ArchiveRecord::Pack(text, packed, kWhere))
        return false;
    ArchiveRecord::WritePacked(*m_pArchive, text, packed);
    return true;
}

bool AArchiveZipMFC::Load(ASerializationXML& xml)
{
    // How many bytes follow is unknown here; ReadBytes finds out without trusting the length.
    std::vector<char> text;
    if (!ArchiveRecord::ReadPacked(*m_pArchive, std::numeric_limits<uint64_t>::max(), text, kWhere))
        return false;
    xml.ReadMemory(std::move(text));
    return true;
}

} // namespace ZymCore
