// AArchiveZipMFC: the compressed document record inside a file archive.
#include "Serialize/AArchiveZipMFC.h"

#include "AFileArchive.h"
#include "Serialize/ASerializationXML.h"
#include "Serialize/ArchiveRecord.h"

#include <limits>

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
    *m_pArchive << static_cast<int32_t>(text.size());
    *m_pArchive << static_cast<int32_t>(packed.size());
    ArchiveRecord::WriteBytes(*m_pArchive, packed);
    return true;
}

bool AArchiveZipMFC::Load(ASerializationXML& xml)
{
    int32_t textLength = 0;
    if (!ArchiveRecord::ExtractLength(*m_pArchive, textLength, kWhere) ||
        !ArchiveRecord::CheckTextLength(textLength, kWhere))
        return false;
    int32_t packedLength = 0;
    // How many bytes follow is unknown here; ReadBytes finds out without trusting the length.
    if (!ArchiveRecord::ExtractLength(*m_pArchive, packedLength, kWhere) ||
        !ArchiveRecord::CheckPackedLength(packedLength, textLength, std::numeric_limits<uint64_t>::max(),
                                          kWhere))
        return false;
    std::vector<char> packed;
    std::vector<char> text;
    if (!ArchiveRecord::ReadBytes(*m_pArchive, static_cast<std::size_t>(packedLength), 0, packed, kWhere) ||
        !ArchiveRecord::Unpack(packed, textLength, text, kWhere))
        return false;
    xml.ReadMemory(text);
    return true;
}

} // namespace ZymCore
