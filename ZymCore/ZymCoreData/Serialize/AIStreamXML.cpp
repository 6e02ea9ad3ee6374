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

// Reads a parsed document through a stack of levels whose top is the current element. Initialize
// enters the root, Push goes down to a child, Next replaces the top with a following sibling, and
// Pop goes back up; texts and attributes come from the top. A Push that finds nothing still adds a
// null entry, so it needs its Pop like a successful one. Each level remembers the child found
// last, so reading children in document order is one forward scan.
typedef rapidxml::xml_node<char> Node;

void AssertNoCurrentNode()
{
    AcAssert::Assert(false, "Current Node is NULL!", __FILE__, __LINE__);
}

} // namespace

// Converts the name only if it holds a character outside ASCII. The converted text stays in the
// caller's string, so another Name built over the same string would change what this one matches.
AIStreamXML::Name::Name(std::wstring_view name, std::string& utf8) : m_Wide(name), m_pUtf8(nullptr)
{
    // Any character outside ASCII (negative ones included) sets a bit above the seventh.
    std::uint32_t bits = 0;
    for (const wchar_t c : name)
        bits |= static_cast<std::uint32_t>(c);
    const std::size_t size = name.size();
    if (bits >= 0x80)
    {
        XmlText::ToUtf8(name, utf8);
        m_pUtf8 = &utf8;
        // Both branches must give the bit that BitOf gives for the same name in the document,
        // because FindChild tests it against those. For the ASCII name "Item" the second branch
        // passes length 4, last character 'm' and middle character 'e'.
        m_Bit = AXmlName::BitOf(utf8.data(), utf8.size());
    }
    else
        m_Bit = size == 0 ? AXmlName::BitOf(0, 0, 0)
                          : AXmlName::BitOf(size, static_cast<unsigned>(name[size - 1]),
                                            static_cast<unsigned>(name[size / 2]));
}

bool AIStreamXML::Name::Matches(const char* text, std::size_t size) const
{
    if (m_pUtf8)
        return size == m_pUtf8->size() && std::memcmp(text, m_pUtf8->data(), size) == 0;
    if (size != m_Wide.size())
        return false;
    for (std::size_t i = 0; i < size; ++i)
    {
        // An ASCII name has one byte per character, so the sizes compare directly. The unsigned
        // cast turns a byte of 0x80 or above into a value no ASCII character equals.
        if (static_cast<wchar_t>(static_cast<unsigned char>(text[i])) != m_Wide[i])
            return false;
    }
    return true;
}

namespace
{

// The first element of that name from node on, up to (not including) stop.
template <class Name> Node* FindFrom(Node* node, const Node* stop, const Name& name)
{
    for (; node != stop; node = node->next_sibling())
    {
        if (node->type() == rapidxml::node_element && name.Matches(node->name(), node->name_size()))
            return node;
    }
    return nullptr;
}

} // namespace

AIStreamXML::AIStreamXML(const ASerializationXML& xml) : m_pDoc(xml.GetDoc()) {}

AIStreamXML::~AIStreamXML() {}

rapidxml::xml_node<char>* AIStreamXML::Current() const
{
    return m_Stack.empty() ? nullptr : m_Stack.back().node;
}

// The first child element of that name. The search runs on from the child found last; only when the
// name may occur among the children before it (its bit is set) are those searched as well.
template <class Sought> rapidxml::xml_node<char>* AIStreamXML::FindChild(Level& parent, const Sought& name)
{
    // If the child found last has no sibling after it, start is null: the loop is skipped and the
    // search below covers all the children.
    Node* const start = parent.lastFound ? parent.lastFound->next_sibling() : parent.node->first_node();
    std::uint64_t passed = 0;
    Node* found = nullptr;
    for (Node* child = start; child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (name.Matches(child->name(), child->name_size()))
        {
            found = child;
            break;
        }
        // Kept apart from parent.names until a child is found. After a miss lastFound does not
        // move, so the children passed here still lie ahead of the next search.
        passed |= AXmlName::BitOf(child->name(), child->name_size());
    }
    // Different names can share a bit, so a set bit only permits a match and the names are still
    // compared. With children A, B, A, asking for A, B and A again finds the third child going
    // forward, but returns the first one and leaves lastFound on B.
    if ((parent.names & name.Bit()) != 0)
    {
        if (Node* earlier = FindFrom(parent.node->first_node(), start, name))
            return earlier;
    }
    if (found)
    {
        parent.lastFound = found;
        parent.names |= passed | name.Bit();
    }
    return found;
}

bool AIStreamXML::Initialize(std::wstring_view name)
{
    Node* root = FindFrom(m_pDoc->first_node(), nullptr, Name(name, m_Utf8));
    // Nothing has been pushed at this point, so a failed Initialize needs no Pop.
    if (!root)
        return false;
    m_Stack.emplace_back(root);
    return true;
}

template <class Sought> bool AIStreamXML::PushChild(const Sought& name)
{
    if (m_Stack.empty() || !m_Stack.back().node)
    {
        AcAssert::Assert(false, "No parent node!", __FILE__, __LINE__);
        // A null entry keeps the caller's matching Pop from removing an entry it did not push.
        m_Stack.emplace_back(nullptr);
        return false;
    }
    Node* child = FindChild(m_Stack.back(), name);
    m_Stack.emplace_back(child);
    return child != nullptr;
}

bool AIStreamXML::Push(std::wstring_view name)
{
    return PushChild(Name(name, m_Utf8));
}

bool AIStreamXML::Push(const AXmlName& name)
{
    return PushChild(name);
}

template <class Sought> bool AIStreamXML::NextSibling(const Sought& name)
{
    if (m_Stack.empty())
        return false;
    Level& level = m_Stack.back();
    Node* sibling = level.node ? FindFrom(level.node->next_sibling(), nullptr, name) : nullptr;
    // A fresh Level drops the remembered child and name bits, which belong to the element being
    // left. Without a further sibling the entry becomes null, and later calls to Next return false
    // too.
    level = Level(sibling);
    return sibling != nullptr;
}

bool AIStreamXML::Next(std::wstring_view name)
{
    return NextSibling(Name(name, m_Utf8));
}

bool AIStreamXML::Next(const AXmlName& name)
{
    return NextSibling(name);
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

std::string_view AIStreamXML::NodeText()
{
    const Node* current = Current();
    if (!current)
    {
        AssertNoCurrentNode();
        return std::string_view();
    }
    // The view points at the document's own UTF-8 text, so it must not be used after the document
    // is parsed again or destroyed.
    return std::string_view(current->value(), current->value_size());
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

template <class Sought> void AIStreamXML::FindAttribute(const Sought& name, std::wstring& out)
{
    const Node* current = Current();
    if (!current)
    {
        AssertNoCurrentNode();
        return;
    }
    // The first attribute of that name wins. If there is none, out keeps its value, so a caller
    // can set a default beforehand.
    for (const rapidxml::xml_attribute<char>* attribute = current->first_attribute(); attribute;
         attribute = attribute->next_attribute())
    {
        if (name.Matches(attribute->name(), attribute->name_size()))
        {
            XmlText::ToWide(attribute->value(), attribute->value_size(), out);
            return;
        }
    }
}

void AIStreamXML::Attribute(std::wstring_view name, std::wstring& out)
{
    FindAttribute(Name(name, m_Utf8), out);
}

void AIStreamXML::Attribute(const AXmlName& name, std::wstring& out)
{
    FindAttribute(name, out);
}

} // namespace ZymCore
