// AArchiveZipMFC: the text of an XML document, compressed, inside an AFileArchive.
#pragma once

#include <ZymCoreData/Serialize/AArchive.h>

namespace ZymCore
{

class AFileArchive;

// Layout within the file archive: as an AArchiveZip file (L, C, the C compressed bytes). The file
// archive is not owned and must outlive this object; the inherited path is not used. Using the file
// archive in the wrong direction throws AFileArchiveException (readOnly or writeOnly) to the caller.
// Load gives false, leaving the document as it was, on any length or data that AArchiveZip refuses
// and when the archive ends before the record does; rapidxml::parse_error passes.
class AArchiveZipMFC : public AArchive
{
public:
    explicit AArchiveZipMFC(AFileArchive& archive);
    ~AArchiveZipMFC() override;

    // False, writing nothing, when the document prints nothing or compression fails.
    bool Save(ASerializationXML& xml) override;
    bool Load(ASerializationXML& xml) override;

private:
    AFileArchive* m_pArchive;
};

} // namespace ZymCore
