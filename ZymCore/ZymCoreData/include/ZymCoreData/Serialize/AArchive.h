// AArchive: where the text of an XML document is stored; this base keeps it as a plain file.
#pragma once

#include <string>

namespace ZymCore
{

class ASerializationXML;

// The plain archive stores the printed document as the whole file at the path; AFileException and
// rapidxml::parse_error pass to the caller. Derived archives store the text elsewhere or compressed
// and report their own failures as false.
class AArchive
{
public:
    AArchive();
    AArchive(const AArchive& other);
    AArchive& operator=(const AArchive& other);
    virtual ~AArchive();

    // False, touching no file, when the document prints nothing.
    virtual bool Save(ASerializationXML& xml);
    virtual bool Load(ASerializationXML& xml);

    void SetFile(const std::wstring& path) { m_FilePath = path; }
    const std::wstring& GetFile() const { return m_FilePath; }

private:
    std::wstring m_FilePath;
};

} // namespace ZymCore
