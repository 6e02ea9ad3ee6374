// AArchive: the document as a plain XML file.
#include <ZymCoreData/Serialize/AArchive.h>

#include <ZymCoreData/Serialize/ASerializationXML.h>

namespace ZymCore
{

AArchive::AArchive() {}
AArchive::AArchive(const AArchive& other) = default;
AArchive& AArchive::operator=(const AArchive& other) = default;
AArchive::~AArchive() {}

bool AArchive::Save(ASerializationXML& xml)
{
    return xml.Save(m_FilePath);
}

bool AArchive::Load(ASerializationXML& xml)
{
    return xml.Load(m_FilePath);
}

} // namespace ZymCore
