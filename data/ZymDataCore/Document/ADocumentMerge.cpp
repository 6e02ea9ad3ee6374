// ADocument: merging the elements of another document into this one under fresh ids.
#include <ZymDataCore/ADocument.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASystemId.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace ZymCore
{

void ADocument::MergeDocument(ADocument* other, std::map<AObjectId, AObjectId>& idMap)
{
    if (!AcAssert::Assert(other != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return;
    if (!AcAssert::Assert(other != this, "Can't merge a document into itself!", __FILE__, __LINE__))
        return;

    // Database views stay behind: they describe the other document's window, not its content.
    std::set<AObjectId> views;
    if (const std::shared_ptr<AElementTable> table = other->FindTable(ASystemId::DBViewTable))
        views = table->GetElementIds();
    std::vector<std::pair<AObjectId, std::shared_ptr<AElement>>> moved;
    for (const auto& entry : other->m_Elements)
        if (entry.second && views.count(entry.first) == 0 &&
            !std::dynamic_pointer_cast<ADBView>(entry.second))
            moved.emplace_back(entry.first, entry.second);
    // A counter set behind the filed ids must not hand out one that is taken.
    AObjectId next = m_ObjectId;
    if (!m_Elements.empty() && next < m_Elements.rbegin()->first)
        next = m_Elements.rbegin()->first;
    // Ids are written to files as 32-bit numbers; a counter pushed near the top by a file must not
    // run past it halfway through.
    if (!AcAssert::Assert(long(next) >= 0 && INT32_MAX - long(next) >= long(moved.size()),
                          "Too many elements to merge!", __FILE__, __LINE__))
        return;
    for (const AObjectId& id : views)
        other->m_Elements.erase(id);

    std::map<AObjectId, AObjectId> merged;
    for (const auto& entry : moved)
    {
        ++next;
        merged.emplace(entry.first, next);
    }
    for (const auto& entry : moved)
    {
        entry.second->SetId(merged[entry.first]);
        entry.second->SetDocument(this);
        entry.second->RemapElementId(merged);
    }
    m_ObjectId = next;
    for (const auto& entry : moved)
    {
        const std::shared_ptr<AElement>& element = entry.second;
        m_Elements.emplace(element->GetId(), element);
        GraphAddElement(element);
        for (auto& table : m_Tables)
            table.second->TryAdd(element);
        UndoRecordAdd(element, false);
    }
    for (const auto& entry : merged)
        idMap[entry.first] = entry.second;
}

} // namespace ZymCore
