// ARegenGraph: recording dependencies, the two-step regeneration walk and the removal cascade.
#include <ZymDataCore/ARegenGraph.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAddRelationContext.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AGetRelationContext.h>
#include <ZymDataCore/ARegenHint.h>

namespace ZymCore
{

// Tracks which elements depend on which, so that a change or a removal reaches the dependents.
// Elements report their relations through a context, and each is filed under the master's id with
// the dependent in the set for its kind. Regenerate reads these records to walk outwards from a
// changed element, while RemoveElement takes the element out of its masters' records and collects
// what must go with it. Records left empty are erased, and lookups of unknown ids give a shared
// empty record.
void ARegenGraph::AddElement(std::shared_ptr<AElement> element)
{
    if (!AcAssert::Assert(element != nullptr, "Element is NULL!", __FILE__, __LINE__))
        return;
    AAddRelationContext context(*this);
    element->GetRelations(context);
}

// If element 7 is an instance of type 3, the call is master 3, slave 7, and 7 joins the InstanceOf
// set of record 3. Reporting the same pair twice changes nothing, as the ids are kept in a set.
void ARegenGraph::AddDependency(const AObjectId& master, const AObjectId& slave, AAtomRelation::Enum kind)
{
    if (!AcAssert::Assert(!(master == slave), "Master and slave id should not be equal!", __FILE__, __LINE__))
        return;
    if (!AcAssert::Assert(AAtomRelation::IsValidKind(kind), "Invalid relation kind!", __FILE__, __LINE__))
        return;
    // Indexing creates the master's record on first use, so both checks come first: a rejected
    // pair leaves no empty record behind.
    m_Relations[master].AddDependency(kind, slave);
}

// Deletes no element itself; it only adds ids to removals for the caller. An id that is both
// connected to this element and owned by it ends as false, because the owned loop writes last.
void ARegenGraph::RemoveElement(std::shared_ptr<AElement> element, std::map<AObjectId, bool>& removals)
{
    if (!AcAssert::Assert(element != nullptr, "Element is NULL!", __FILE__, __LINE__))
        return;
    const AObjectId id = element->GetId();
    // Collects what the element itself reports, which is the opposite direction to the graph: here
    // InstanceOf holds its types, while a type's record holds its instances.
    AAtomRelation own;
    AGetRelationContext context(own);
    element->GetRelations(context);

    for (const AObjectId& type : own.GetDependency(AAtomRelation::InstanceOf))
    {
        const auto entry = m_Relations.find(type);
        // With instances 7 and 8 under type 3, removing 7 leaves 8 and the type stays; removing 8
        // then empties the set and files type 3 for removal.
        if (entry != m_Relations.end())
            entry->second.RemoveDependency(AAtomRelation::InstanceOf, id);
        // The type goes with its last instance, unannounced.
        if (entry == m_Relations.end() || entry->second.GetDependency(AAtomRelation::InstanceOf).empty())
            removals[type] = false;
        // Comes last in the pass because it may erase the record that entry points to.
        EraseIfEmpty(type);
    }
    for (const AObjectId& master : own.GetDependency(AAtomRelation::ConnectedTo))
    {
        const auto entry = m_Relations.find(master);
        if (entry != m_Relations.end())
            entry->second.RemoveDependency(AAtomRelation::ConnectedTo, id);
        EraseIfEmpty(master);
    }
    for (const AObjectId& connected : GetRelation(id).GetDependency(AAtomRelation::ConnectedTo))
        removals[connected] = true;
    for (const AObjectId& owned : own.GetDependency(AAtomRelation::Owns))
        removals[owned] = false;
    // The element's own entry lists what others reported toward it, and they still do: a type removed
    // while its instances stay must find them again when undo brings it back. Each of them takes
    // itself out when it goes.
    EraseIfEmpty(id);
}

void ARegenGraph::EraseIfEmpty(const AObjectId& id)
{
    const auto entry = m_Relations.find(id);
    if (entry != m_Relations.end() && entry->second.IsEmpty())
        m_Relations.erase(entry);
}

int ARegenGraph::Regenerate(std::shared_ptr<AElement> element, unsigned int hints)
{
    if (!AcAssert::Assert(element != nullptr, "Element is NULL!", __FILE__, __LINE__))
        return 0;
    // Connected elements rebuild geometry and style even when the change itself asked for less;
    // instances get the hints unchanged.
    const unsigned int widened = hints | ARegenHint::Geometry | ARegenHint::Style;
    // The element goes first so that its dependents regenerate against its new state.
    element->Regenerate(hints);
    ADocument* const document = element->GetDocument();
    // A copy: regenerating dependents may change the graph. Reading adds no entries.
    AAtomRelation relation = GetRelation(element->GetId());
    relation.Regenerate(AAtomRelation::InstanceOf, document, hints);
    relation.Regenerate(AAtomRelation::ConnectedTo, document, widened);

    // The second step reaches elements connected to the instances. Gathering them in a set before
    // any is regenerated means one connected to several instances runs once in this step, and the
    // references into the graph are no longer in use by then.
    std::set<AObjectId> second;
    for (const AObjectId& instance : relation.GetDependency(AAtomRelation::InstanceOf))
    {
        const std::set<AObjectId>& connected =
            GetRelation(instance).GetDependency(AAtomRelation::ConnectedTo);
        second.insert(connected.begin(), connected.end());
    }
    for (const AObjectId& id : second)
    {
        // The steps before may have removed an element, so an id that no longer resolves is
        // skipped.
        const std::shared_ptr<AElement> reached = document ? document->FindElement(id) : nullptr;
        if (reached)
            reached->Regenerate(widened);
    }
    return 2;
}

void ARegenGraph::Clear()
{
    m_Relations.clear();
}

// The reference points into the graph and is valid only until that record is erased or the graph
// cleared; callers that regenerate elements meanwhile take a copy.
const AAtomRelation& ARegenGraph::GetRelation(const AObjectId& id) const
{
    static const AAtomRelation none;
    const auto found = m_Relations.find(id);
    return found == m_Relations.end() ? none : found->second;
}

} // namespace ZymCore
