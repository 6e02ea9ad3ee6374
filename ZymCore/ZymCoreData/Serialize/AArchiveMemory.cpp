// AArchiveMemory: the length-prefixed document text inside a file archive.
#include <ZymCoreData/Serialize/AArchiveMemory.h>

#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include "Serialize/ArchiveRecord.h"

#include <utility>

namespace ZymCore
{

namespace
{
// Stores a document as an int32 byte count followed by its XML text, inside a file archive
// supplied by the caller. Only the archive's address is kept, so it must outlive this object.
const wchar_t kWhere[] = L"the memory archive";
} // namespace

AArchiveMemory::AArchiveMemory(AFileArchive& archive) : m_pArchive(&archive) {}
AArchiveMemory::~AArchiveMemory() {}

bool AArchiveMemory::Save(ASerializationXML& xml)
{
    std::vector<char> text;
    xml.WriteMemory(text);
    // Checked before anything is written, so a refused text adds nothing to the archive.
    if (!ArchiveRecord::CheckText(text, kWhere))
        return false;
    *m_pArchive << static_cast<int32_t>(text.size());
    ArchiveRecord::WriteBytes(*m_pArchive, text);
    return true;
}

bool AArchiveMemory::Load(ASerializationXML& xml)
{
    int32_t textLength = 0;
    if (!ArchiveRecord::ExtractLength(*m_pArchive, textLength, kWhere))
        return false;
    // The check comes before the cast to size_t, where a length of -1 would become a huge count.
    if (!ArchiveRecord::CheckTextLength(textLength, kWhere))
        return false;
    std::vector<char> text;
    if (!ArchiveRecord::ReadBytes(*m_pArchive, static_cast<std::size_t>(textLength), 1, text, kWhere))
        return false;
    xml.ReadMemory(std::move(text));
    return true;
}

} // namespace ZymCore
