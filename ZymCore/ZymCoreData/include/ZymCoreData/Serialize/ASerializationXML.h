// ASerializationXML: owns one XML document and the text it was parsed from; prints and parses it.
#pragma once

#include <ZymCoreData/Serialize/XmlDocument.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

// The argument of the ASerializationXML constructor: writers use 1, readers 0.
enum ASerializeType
{
    SERIALIZE_LOAD = 0, // a bare document
    SERIALIZE_SAVE = 1  // a document that starts with the XML declaration
};

// Printing: UTF-8, no indentation, no line breaks, no byte-order mark, the declaration (when
// there is one) directly followed by the root; an element with neither text nor children prints
// as <X/>. Parsing works in place in the owned buffer. Parse errors, including a document nested
// too deeply to parse safely, are written to the log and then thrown as rapidxml::parse_error.
class ASerializationXML
{
public:
    explicit ASerializationXML(int type);
    virtual ~ASerializationXML();
    ASerializationXML(const ASerializationXML&) = delete;
    ASerializationXML& operator=(const ASerializationXML&) = delete;

    XmlDocument* GetDoc() const { return m_pDoc.get(); }

    // Appends the printed document to out; no terminating NUL.
    void WriteMemory(std::vector<char>& out);
    // False, touching no file, when there is nothing to print. Otherwise writes the file through
    // a temporary beside it, so a failed save leaves the previous file; AFileException passes.
    bool Save(const std::wstring& path);
    // Parses the whole file; AFileException and rapidxml::parse_error pass. A file above the
    // archives' largest text (512 MiB) is refused with a log line and false, the document untouched.
    bool Load(const std::wstring& path);
    // Parses a copy of text; a text without a trailing NUL is terminated in the copy.
    void ReadMemory(const std::vector<char>& text);
    // Parses text itself, which the document keeps (no copy); terminated as above.
    void ReadMemory(std::vector<char>&& text);

    // Deepest element nesting that a parse accepts. The parser recurses once per level; this many
    // levels fit well within any thread's stack and far exceed what the system writes.
    static constexpr std::size_t MaxNestingDepth = 1024;

private:
    void Parse();

    std::unique_ptr<XmlDocument> m_pDoc;
    std::vector<char> m_Buffer;
};

} // namespace ZymCore
