// AOStreamXML: elements, texts and attributes appended to the document as UTF-8 in its memory pool.
#include <ZymCoreData/Serialize/AOStreamXML.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include "Serialize/XmlText.h"

#include <cwchar>

namespace ZymCore
{

// Builds a document by appending to the element on top of a stack of open ones. Initialize adds
// the root, Push adds a child and makes it current, and Pop returns to its parent. Element names,
// attribute names and attribute values go through Pool, a hash table that lets equal texts share
// one copy in the document, while element texts are copied each time. Every addition also raises
// the printed-size hint, from which ASerializationXML::WriteMemory reserves its output.
AOStreamXML::AOStreamXML(const ASerializationXML& xml) : m_pDoc(xml.GetDoc()) {}

AOStreamXML::~AOStreamXML() {}

namespace
{

// The table holds a few hundred distinct names at most, which their length and three of their
// characters tell apart well enough; equal hashes are told apart by comparing the texts.
std::size_t NameHash(const wchar_t* text, std::size_t size)
{
    std::size_t hash = size * 0x9E3779B97F4A7C15ull;
    // An empty text has no characters to read and hashes to 0; a one-character text uses index 0
    // three times.
    if (size > 0)
    {
        hash ^= static_cast<std::size_t>(text[0]) * 0xC2B2AE3D27D4EB4Full;
        hash ^= static_cast<std::size_t>(text[size / 2]) * 0x165667B19E3779F9ull;
        hash ^= static_cast<std::size_t>(text[size - 1]) * 0x27D4EB2F165667C5ull;
    }
    // Folds the high bits into the low ones, since Pool picks the slot from the low bits alone.
    return hash ^ (hash >> 31);
}

bool SameText(const std::wstring& stored, const wchar_t* text, std::size_t size)
{
    return stored.size() == size && std::wmemcmp(stored.data(), text, size) == 0;
}

} // namespace

const AOStreamXML::Pooled& AOStreamXML::Pool(const std::wstring& text)
{
    // Keeps the table at most half full, so the probe below always meets a free slot and ends.
    // With 64 slots the 32nd name still fits, and the call after it grows the table to 128. An
    // empty table grows here first, so the mask is never taken from size zero.
    if ((m_NameCount + 1) * 2 > m_Names.size())
        GrowNames();
    const std::size_t hash = NameHash(text.data(), text.size());
    // Masking replaces a modulo only because the size is a power of two: 64, then doubled.
    const std::size_t mask = m_Names.size() - 1;
    std::size_t index = hash & mask;
    while (m_Names[index].pooled.text)
    {
        const NameSlot& slot = m_Names[index];
        if (slot.hash == hash && SameText(slot.wide, text.data(), text.size()))
            return slot.pooled;
        index = (index + 1) & mask;
    }
    XmlText::ToUtf8(text, m_Utf8);
    NameSlot& slot = m_Names[index];
    slot.hash = hash;
    slot.wide = text;
    slot.pooled = Pooled{m_pDoc->PoolString(m_Utf8), m_Utf8.size()};
    ++m_NameCount;
    return slot.pooled;
}

void AOStreamXML::GrowNames()
{
    std::vector<NameSlot> slots(m_Names.empty() ? 64 : m_Names.size() * 2);
    const std::size_t mask = slots.size() - 1;
    for (NameSlot& slot : m_Names)
    {
        if (!slot.pooled.text)
            continue;
        // The stored hash saves hashing the text again. The names are already distinct, so the
        // first free slot will do without comparing texts.
        std::size_t index = slot.hash & mask;
        while (slots[index].pooled.text)
            index = (index + 1) & mask;
        slots[index] = std::move(slot);
    }
    m_Names.swap(slots);
}

rapidxml::xml_node<char>* AOStreamXML::AppendElement(rapidxml::xml_node<char>* parent,
                                                     const std::wstring& name)
{
    const Pooled& pooled = Pool(name);
    rapidxml::xml_node<char>* element =
        m_pDoc->allocate_node(rapidxml::node_element, pooled.text, nullptr, pooled.size);
    parent->append_node(element);
    m_Stack.push_back(element);
    // "<name>" and "</name>"
    m_pDoc->AddPrintedSize(2 * pooled.size + 5);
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

// Texts are mostly distinct (numbers, names), so they are converted straight into the document's
// memory rather than pooled.
void AOStreamXML::NodeValue(const std::wstring& text)
{
    if (m_Stack.empty())
    {
        AcAssert::Assert(false, "Current Node is NULL!", __FILE__, __LINE__);
        return;
    }
    // One pass copies ASCII text up to its end or its first NUL; anything else is converted.
    char* copy = m_pDoc->allocate_string(nullptr, text.size() + 1);
    std::size_t size = 0;
    const wchar_t* const wide = text.data();
    while (size < text.size() && wide[size] > 0 && wide[size] < 0x80)
    {
        copy[size] = static_cast<char>(wide[size]);
        ++size;
    }
    if (size < text.size() && wide[size] != 0)
    {
        // Reached at the first non-ASCII character; the whole text is converted again into a new
        // allocation. Cutting at the first NUL matches the ASCII pass, where "ab", a NUL and "cd"
        // give "ab".
        XmlText::ToUtf8(text.substr(0, std::wcslen(wide)), m_Utf8);
        size = m_Utf8.size();
        copy = m_pDoc->allocate_string(nullptr, size + 1);
        m_Utf8.copy(copy, size);
    }
    copy[size] = '\0';
    // The node keeps the pointer rather than a copy, which is why the text has to live in the
    // document's pool.
    m_Stack.back()->value(copy, size);
    m_pDoc->AddPrintedSize(size);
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
    // Copied, not referenced: pooling the name may grow the table and move its slots, leaving a
    // reference to the first result dangling.
    const Pooled pooledValue = Pool(value);
    const Pooled& pooledName = Pool(name);
    m_Stack.back()->append_attribute(
        m_pDoc->allocate_attribute(pooledName.text, pooledValue.text, pooledName.size, pooledValue.size));
    // ' name="value"'
    m_pDoc->AddPrintedSize(pooledName.size + pooledValue.size + 4);
}

} // namespace ZymCore
