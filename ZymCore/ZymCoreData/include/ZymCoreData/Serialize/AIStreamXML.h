// AIStreamXML: walks a parsed XML document element by element.
#pragma once

#include <ZymCoreData/Serialize/ASerializeContext.h>
#include <ZymCoreData/Serialize/AXmlName.h>
#include <ZymCoreData/Serialize/XmlDocument.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZymCore
{

class ASerializationXML;

// Every Push is matched by exactly one Pop, whatever Push returned: a child that is sought and not
// found is kept on the stack as a null entry, and so is a Push below a null entry (which asserts
// "No parent node!"), so the Pop that follows always removes the entry its own Push made. Names
// match as exact UTF-8 bytes; the overloads that take an AXmlName, made once by the caller, spare
// looking at the wide name on every call. Children are usually sought in the order they were written, so a
// search starts after the child last found and falls back to the earlier ones. An empty stack counts as a
// null current element. NodeValue and Attribute on a null current element assert "Current Node is NULL!" and
// leave their out string unchanged. The ASerializationXML must outlive the stream.
class AIStreamXML : public ASerializeContext
{
public:
    explicit AIStreamXML(const ASerializationXML& xml);
    ~AIStreamXML() override;
    AIStreamXML(const AIStreamXML&) = delete;
    AIStreamXML& operator=(const AIStreamXML&) = delete;

    // Makes the first root element of that name current; false, pushing nothing, when absent.
    bool Initialize(std::wstring_view name);
    // Makes the first child element of that name current; whether it was found.
    bool Push(std::wstring_view name);
    bool Push(const AXmlName& name);
    // Replaces the current element by its next sibling of that name; whether there is one.
    bool Next(std::wstring_view name);
    bool Next(const AXmlName& name);
    void Pop();
    // The current element's text; empty when it has none.
    void NodeValue(std::wstring& out);
    // The same text as the document's UTF-8 bytes, valid while the document lives.
    std::string_view NodeText();
    void Serialize(std::wstring& out);
    AIStreamXML& operator>>(std::wstring& out);
    // The value of the current element's first attribute of that name; out is unchanged when the
    // element has no such attribute, so callers preset it to their default.
    void Attribute(std::wstring_view name, std::wstring& out);
    void Attribute(const AXmlName& name, std::wstring& out);

private:
    // One entry of the stack: an element (null when it was not found) and what is known of its
    // children so far. The children up to and including lastFound have been looked at; names holds
    // one bit per name hash of the element children among them, so a name whose bit is clear is
    // certainly not among them.
    struct Level
    {
        // Made in place on the stack's storage: a copy built aside and moved in as one block
        // stalled on every Push.
        explicit Level(rapidxml::xml_node<char>* element) : node(element), lastFound(nullptr), names(0) {}

        rapidxml::xml_node<char>* node;
        rapidxml::xml_node<char>* lastFound;
        std::uint64_t names;
    };

    // A sought name: an ASCII name is compared with the document's bytes as it is, any other by its
    // UTF-8 form.
    class Name
    {
    public:
        Name(std::wstring_view name, std::string& utf8);
        bool Matches(const char* text, std::size_t size) const;
        // One of 64 bits, from the name's UTF-8 length and two of its bytes.
        std::uint64_t Bit() const { return m_Bit; }

    private:
        std::wstring_view m_Wide;
        const std::string* m_pUtf8; // null for an ASCII name
        std::uint64_t m_Bit;
    };

    rapidxml::xml_node<char>* Current() const;
    // Sought is Name or AXmlName.
    template <class Sought> rapidxml::xml_node<char>* FindChild(Level& parent, const Sought& name);
    template <class Sought> bool PushChild(const Sought& name);
    template <class Sought> bool NextSibling(const Sought& name);
    template <class Sought> void FindAttribute(const Sought& name, std::wstring& out);

    const XmlDocument* m_pDoc;
    std::vector<Level> m_Stack;
    std::string m_Utf8;
};

} // namespace ZymCore
