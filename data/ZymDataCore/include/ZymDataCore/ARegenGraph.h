// ARegenGraph: which elements depend on which, by relation kind; drives regeneration and removal.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymDataCore/AAtomRelation.h>

#include <map>
#include <memory>

namespace ZymCore
{

class AElement;

// The entry of element X lists its dependents (see AAtomRelation). Entries are created by
// AddDependency for the master and by the lookups of Regenerate and RemoveElement; GetRelation never
// creates one. The graph is never saved: the document fills it from the elements' reports. An empty
// element pointer asserts "Element is NULL!" and changes nothing.
class ARegenGraph
{
public:
    // Records the element's own relation reports.
    void AddElement(std::shared_ptr<AElement> element);
    // `slave` depends on `master`. Equal ids assert "Master and slave id should not be equal!".
    void AddDependency(const AObjectId& master, const AObjectId& slave, AAtomRelation::Enum kind);
    // Takes out of the other entries what the element itself reported, and enters in `removals` the
    // further elements to remove with it, each with its announce flag: its type when it was the type's
    // last instance (false), what is connected to it (true), what it owns (false). A later entry for
    // the same id wins. The element's own entry (what others reported toward it) stays while it lists
    // anything, so that an element added back finds its dependents; an entry left empty is dropped.
    void RemoveElement(std::shared_ptr<AElement> element, std::map<AObjectId, bool>& removals);
    // Regenerates the element with `hints`, its instances with `hints`, and what is connected to it
    // or to any of its instances with hints | Geometry | Style. Two steps deep, no recursion: an
    // element reached by two steps regenerates twice. Gives 2 (0 for an empty element).
    int Regenerate(std::shared_ptr<AElement> element, unsigned int hints);
    void Clear();
    // The entry of the id, or one shared empty record when there is none.
    const AAtomRelation& GetRelation(const AObjectId& id) const;

private:
    // Drops the entry of the id when all its sets are empty.
    void EraseIfEmpty(const AObjectId& id);

    std::map<AObjectId, AAtomRelation> m_Relations;
};

} // namespace ZymCore
