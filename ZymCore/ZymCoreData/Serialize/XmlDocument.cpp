// XmlDocument: the writer's string pool, a flat hash table over copies in the document's memory pool.
#include <ZymCoreData/Serialize/XmlDocument.h>

#include <cstring>
#include <functional>

namespace ZymCore
{

const char* XmlDocument::PoolString(std::string_view utf8)
{
    if ((m_PoolCount + 1) * 2 > m_PoolSlots.size())
        GrowPool();
    const std::size_t hash = std::hash<std::string_view>()(utf8);
    const std::size_t mask = m_PoolSlots.size() - 1;
    std::size_t index = hash & mask;
    while (const char* pooled = m_PoolSlots[index].text)
    {
        const PoolSlot& slot = m_PoolSlots[index];
        if (slot.hash == hash && slot.size == utf8.size() &&
            std::memcmp(pooled, utf8.data(), utf8.size()) == 0)
            return pooled;
        index = (index + 1) & mask;
    }
    // The copy carries a NUL after its bytes, so texts can be measured up to their first NUL.
    char* copy = allocate_string(nullptr, utf8.size() + 1);
    utf8.copy(copy, utf8.size());
    copy[utf8.size()] = '\0';
    m_PoolSlots[index] = PoolSlot{hash, copy, utf8.size()};
    ++m_PoolCount;
    return copy;
}

void XmlDocument::GrowPool()
{
    std::vector<PoolSlot> slots(m_PoolSlots.empty() ? 256 : m_PoolSlots.size() * 2, PoolSlot{0, nullptr, 0});
    const std::size_t mask = slots.size() - 1;
    for (const PoolSlot& slot : m_PoolSlots)
    {
        if (!slot.text)
            continue;
        std::size_t index = slot.hash & mask;
        while (slots[index].text)
            index = (index + 1) & mask;
        slots[index] = slot;
    }
    m_PoolSlots.swap(slots);
}

} // namespace ZymCore
