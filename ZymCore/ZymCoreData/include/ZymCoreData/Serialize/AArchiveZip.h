// AArchiveZip: the text of an XML document, compressed, as a file of its own.
#pragma once

#include <ZymCoreData/Serialize/AArchive.h>

#include <string>

namespace ZymCore
{

// Layout of the file at the path: the text length L, the compressed length C (both int32,
// little-endian), then the C bytes of the zlib stream of the text. Only this first record is read.
//
// Save writes a temporary file beside the target and moves it over the target only once every byte
// is written: a failed save (nothing to print, compression failure, a file that cannot be created
// or written) gives false and leaves the previous file as it was; a file the system refused is told
// with the system's reason (AWriteFailure). Load gives false, leaving the
// document as it was, when the file cannot be read, a length is not positive, the text length is
// beyond the largest text, C exceeds the bytes present, or the data does not inflate to exactly L
// bytes; rapidxml::parse_error passes. Every failure is written to the log.
class AArchiveZip : public AArchive
{
public:
    AArchiveZip();
    ~AArchiveZip() override;

    bool Save(ASerializationXML& xml) override;
    bool Load(ASerializationXML& xml) override;

    // What the file is to its user ("parameter", "packed model"): a failed save names it.
    void SetKind(const std::wstring& kind) { m_Kind = kind; }

private:
    std::wstring m_Kind;
};

} // namespace ZymCore
