// AArchiveMemory: the text of an XML document, length-prefixed, inside an AFileArchive.
#pragma once

#include <ZymCoreData/Serialize/AArchive.h>

namespace ZymCore
{

class AFileArchive;

// Layout: the text length L (int32, little-endian), then the L bytes of text. The file archive is
// not owned and must outlive this object; the inherited path is not used. Using the file archive in
// the wrong direction throws AFileArchiveException (readOnly or writeOnly) to the caller.
class AArchiveMemory : public AArchive
{
public:
    explicit AArchiveMemory(AFileArchive& archive);
    ~AArchiveMemory() override;

    // False when the document prints nothing or more than an archive holds.
    bool Save(ASerializationXML& xml) override;
    // False, leaving the document as it was, when the length is missing, not positive, beyond the
    // largest text, or more than the bytes that follow; rapidxml::parse_error passes.
    bool Load(ASerializationXML& xml) override;

private:
    AFileArchive* m_pArchive;
};

} // namespace ZymCore
