// AIStreamXML: finds elements and attributes by exact UTF-8 name and converts their text to wide.
#include <ZymCoreData/Serialize/AIStreamXML.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include "Serialize/XmlText.h"

#include <cstring>

namespace ZymCore
{

namespace
{

typedef rapidxml::xml_node<char> Node;

bool NameIs(const Node* node, const std::string& name)
{
    return node->type() == rapidxml::node_element && node->name_size() == name.size() &&
           std::memcmp(node->name(), name.data(), name.size()) == 0;
}

Node* FirstChild(const Node* parent, const std::string& name)
{
    for (Node* child = parent->first_node(); child; child = child->next_sibling())
    {
        if (NameIs(child, name))
            return child;
    }
    return nullptr;
}

Node* NextSibling(const Node* node, const std::string& name)
{
    for (Node* sibling = node->next_sibling(); sibling; sibling = sibling->next_sibling())
    {
        if (NameIs(sibling, name))
            return sibling;
    }
    return nullptr;
}

void AssertNoCurrentNode()
{
    AcAssert::Assert(false, "Current Node is NULL!", __FILE__, __LINE__);
}

} // namespace

AIStreamXML::AIStreamXML(const ASerializationXML& xml) : m_pDoc(xml.GetDoc()) {}

AIStreamXML::~AIStreamXML() {}

rapidxml::xml_node<char>* AIStreamXML::Current() const
{
    return m_Stack.empty() ? nullptr : m_Stack.back();
}

const std::string& AIStreamXML::Utf8(const std::wstring& name)
{
    XmlText::ToUtf8(name, m_Utf8);
    return m_Utf8;
}

bool AIStreamXML::Initialize(const std::wstring& name)
{
    Node* root = FirstChild(m_pDoc, Utf8(name));
    if (!root)
        return false;
    m_Stack.push_back(root);
    return true;
}

bool AIStreamXML::Push(const std::wstring& name)
{
    Node* parent = Current();
    if (!parent)
    {
        AcAssert::Assert(false, "No parent node!", __FILE__, __LINE__);
        // A null entry keeps the caller's matching Pop from removing an entry it did not push.
        m_Stack.push_back(nullptr);
        return false;
    }
    Node* child = FirstChild(parent, Utf8(name));
    m_Stack.push_back(child);
    return child != nullptr;
}

bool AIStreamXML::Next(const std::wstring& name)
{
    if (m_Stack.empty())
        return false;
    Node* current = m_Stack.back();
    Node* sibling = current ? NextSibling(current, Utf8(name)) : nullptr;
    m_Stack.back() = sibling;
    return sibling != nullptr;
}

void AIStreamXML::Pop()
{
    if (!m_Stack.empty())
        m_Stack.pop_back();
}

void AIStreamXML::NodeValue(std::wstring& out)
{
    const Node* current = Current();
    if (!current)
    {
        AssertNoCurrentNode();
        return;
    }
    XmlText::ToWide(current->value(), current->value_size(), out);
}

void AIStreamXML::Serialize(std::wstring& out)
{
    NodeValue(out);
}

AIStreamXML& AIStreamXML::operator>>(std::wstring& out)
{
    NodeValue(out);
    return *this;
}

void AIStreamXML::Attribute(const std::wstring& name, std::wstring& out)
{
    const Node* current = Current();
    if (!current)
    {
        AssertNoCurrentNode();
        return;
    }
    const std::string& utf8 = Utf8(name);
    for (const rapidxml::xml_attribute<char>* attribute = current->first_attribute(); attribute;
         attribute = attribute->next_attribute())
    {
        if (attribute->name_size() == utf8.size() &&
            std::memcmp(attribute->name(), utf8.data(), utf8.size()) == 0)
        {
            XmlText::ToWide(attribute->value(), attribute->value_size(), out);
            return;
        }
    }
}

} // namespace ZymCore
