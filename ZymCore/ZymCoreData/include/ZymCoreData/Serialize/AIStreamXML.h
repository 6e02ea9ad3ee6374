// AIStreamXML: walks a parsed XML document element by element.
#pragma once

#include <ZymCoreData/Serialize/ASerializeContext.h>
#include <ZymCoreData/Serialize/XmlDocument.h>

#include <string>
#include <vector>

namespace ZymCore
{

class ASerializationXML;

// Every Push is matched by exactly one Pop, whatever Push returned: a child that is sought and not
// found is kept on the stack as a null entry, and so is a Push below a null entry (which asserts
// "No parent node!"), so the Pop that follows always removes the entry its own Push made. Names
// match as exact UTF-8 bytes. An empty stack counts as a null current element. NodeValue and
// Attribute on a null current element assert "Current Node is NULL!" and leave their out string
// unchanged. The ASerializationXML must outlive the stream.
class AIStreamXML : public ASerializeContext
{
public:
    explicit AIStreamXML(const ASerializationXML& xml);
    ~AIStreamXML() override;
    AIStreamXML(const AIStreamXML&) = delete;
    AIStreamXML& operator=(const AIStreamXML&) = delete;

    // Makes the first root element of that name current; false, pushing nothing, when absent.
    bool Initialize(const std::wstring& name);
    // Makes the first child element of that name current; whether it was found.
    bool Push(const std::wstring& name);
    // Replaces the current element by its next sibling of that name; whether there is one.
    bool Next(const std::wstring& name);
    void Pop();
    // The current element's text; empty when it has none.
    void NodeValue(std::wstring& out);
    void Serialize(std::wstring& out);
    AIStreamXML& operator>>(std::wstring& out);
    // The value of the current element's first attribute of that name; out is unchanged when the
    // element has no such attribute, so callers preset it to their default.
    void Attribute(const std::wstring& name, std::wstring& out);

private:
    rapidxml::xml_node<char>* Current() const;
    const std::string& Utf8(const std::wstring& name);

    const XmlDocument* m_pDoc;
    std::vector<rapidxml::xml_node<char>*> m_Stack;
    std::string m_Utf8;
};

} // namespace ZymCore
