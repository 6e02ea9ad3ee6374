// AOStreamXML: elements, texts and attributes appended to the document from pooled UTF-8 strings.
#include <ZymCoreData/Serialize/AOStreamXML.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include "Serialize/XmlText.h"

#include <cstring>

namespace ZymCore
{

AOStreamXML::AOStreamXML(const ASerializationXML& xml) : m_pDoc(xml.GetDoc()) {}

AOStreamXML::~AOStreamXML() {}

const char* AOStreamXML::Pool(const std::wstring& text)
{
    XmlText::ToUtf8(text, m_Utf8);
    return m_pDoc->PoolString(m_Utf8);
}

rapidxml::xml_node<char>* AOStreamXML::AppendElement(rapidxml::xml_node<char>* parent,
                                                     const std::wstring& name)
{
    const char* pooled = Pool(name);
    rapidxml::xml_node<char>* element =
        m_pDoc->allocate_node(rapidxml::node_element, pooled, nullptr, m_Utf8.size());
    parent->append_node(element);
    m_Stack.push_back(element);
    return element;
}

bool AOStreamXML::Initialize(const std::wstring& name)
{
    AppendElement(m_pDoc, name);
    return true;
}

bool AOStreamXML::Push(const std::wstring& name)
{
    if (m_Stack.empty())
    {
        AcAssert::Assert(false, "No parent node!", __FILE__, __LINE__);
        return false;
    }
    AppendElement(m_Stack.back(), name);
    return true;
}

void AOStreamXML::Pop()
{
    if (!m_Stack.empty())
        m_Stack.pop_back();
}

void AOStreamXML::NodeValue(const std::wstring& text)
{
    if (m_Stack.empty())
    {
        AcAssert::Assert(false, "Current Node is NULL!", __FILE__, __LINE__);
        return;
    }
    const char* pooled = Pool(text);
    m_Stack.back()->value(pooled, std::strlen(pooled));
}

AOStreamXML& AOStreamXML::operator<<(const std::wstring& text)
{
    NodeValue(text);
    return *this;
}

void AOStreamXML::Attribute(const std::wstring& name, const std::wstring& value)
{
    if (m_Stack.empty())
    {
        AcAssert::Assert(false, "Current Node is NULL!", __FILE__, __LINE__);
        return;
    }
    const char* pooledValue = Pool(value);
    const std::size_t valueSize = m_Utf8.size();
    const char* pooledName = Pool(name);
    m_Stack.back()->append_attribute(
        m_pDoc->allocate_attribute(pooledName, pooledValue, m_Utf8.size(), valueSize));
}

} // namespace ZymCore
