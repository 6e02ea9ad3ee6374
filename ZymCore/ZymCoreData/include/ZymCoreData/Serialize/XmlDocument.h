// XmlDocument: the rapidxml document of one save or load, with the string pool of its writer.
#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ZymCore
{

class ASerializationXML;

// Code that walks a parsed file itself uses the rapidxml nodes directly. A parsed document has no
// data nodes: an element's text is its value() (the first run of text when it also has child
// elements; a printed copy of such an element keeps its child elements only). Nodes and pooled
// strings live in the document's memory pool and die with the document, all at once.
class XmlDocument : public rapidxml::xml_document<char>
{
public:
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The document's one copy of a UTF-8 string, NUL-terminated; equal strings are stored once.
    const char* PoolString(std::string_view utf8);

    // About how many bytes the document prints to: the parsed text, plus what writers report when
    // they add to it. Printing reserves this much so a large document is not copied while it grows.
    std::size_t PrintedSizeHint() const { return m_PrintedSizeHint; }
    void AddPrintedSize(std::size_t bytes) { m_PrintedSizeHint += bytes; }

private:
    friend class ASerializationXML;
    // The parser's element step, which counts the nesting in m_ParseDepth.
    friend class rapidxml::xml_document<char>;
    XmlDocument() {}

    struct PoolSlot
    {
        std::size_t hash;
        const char* text; // null: a free slot
        std::size_t size;
    };

    void GrowPool();

    // An open-addressing hash table over the pooled copies: a power-of-two number of slots, at
    // most half of them used.
    std::vector<PoolSlot> m_PoolSlots;
    std::size_t m_PoolCount = 0;
    std::size_t m_PrintedSizeHint = 0;
    // Open elements of the parse running on this document.
    std::size_t m_ParseDepth = 0;
};

} // namespace ZymCore
