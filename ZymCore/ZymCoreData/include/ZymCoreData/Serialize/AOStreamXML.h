// AOStreamXML: builds an XML document element by element.
#pragma once

#include <ZymCoreData/Serialize/ASerializeContext.h>
#include <ZymCoreData/Serialize/XmlDocument.h>

#include <string>
#include <vector>

namespace ZymCore
{

class ASerializationXML;

// Every Push is matched by exactly one Pop. Push, NodeValue and Attribute need a current element:
// call Initialize first; without one they assert and do nothing. The ASerializationXML must
// outlive the stream.
class AOStreamXML : public ASerializeContext
{
public:
    explicit AOStreamXML(const ASerializationXML& xml);
    ~AOStreamXML() override;
    AOStreamXML(const AOStreamXML&) = delete;
    AOStreamXML& operator=(const AOStreamXML&) = delete;

    // Appends the root element to the document (after the declaration) and makes it current.
    bool Initialize(const std::wstring& name);
    // Appends a child element to the current element and makes it current.
    bool Push(const std::wstring& name);
    void Pop();
    // Sets the current element's text, cut at the first NUL; a second call replaces the first.
    void NodeValue(const std::wstring& text);
    AOStreamXML& operator<<(const std::wstring& text);
    // Appends an attribute; an attribute of the same name already there stays (both print).
    void Attribute(const std::wstring& name, const std::wstring& value);

private:
    // The document's pooled UTF-8 copy of a name or attribute value.
    struct Pooled
    {
        const char* text;
        std::size_t size;
    };
    // Names and attribute values repeat heavily; each distinct wide text is converted and pooled once
    // and found again by its wide form.
    struct NameSlot
    {
        std::size_t hash;
        std::wstring wide;
        Pooled pooled;
    };

    const Pooled& Pool(const std::wstring& text);
    void GrowNames();
    rapidxml::xml_node<char>* AppendElement(rapidxml::xml_node<char>* parent, const std::wstring& name);

    XmlDocument* m_pDoc;
    std::vector<rapidxml::xml_node<char>*> m_Stack;
    std::string m_Utf8;
    // Open addressing over a power-of-two number of slots, at most half used; an empty pooled text
    // marks a free slot.
    std::vector<NameSlot> m_Names;
    std::size_t m_NameCount = 0;
};

} // namespace ZymCore
