// AAtomRelation: the relation record of one element, four id sets indexed by relation kind.
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <set>

namespace ZymCore
{

class ADocument;

// In the regeneration graph, the record of element X holds in set k the elements that reported
// relation k toward X (its dependents); a record filled through AGetRelationContext holds in set k
// the ids one element itself reported. Kind 0 exists and stays empty. Sets iterate in ascending id
// order. A kind outside 0..3 asserts "Invalid relation kind!" and reads as an empty set.
class AAtomRelation
{
public:
    enum Enum
    {
        InstanceOf = 1,
        ConnectedTo = 2,
        Owns = 3,
    };

    void AddDependency(Enum kind, const AObjectId& id);
    void RemoveDependency(Enum kind, const AObjectId& id);
    const std::set<AObjectId>& GetDependency(Enum kind) const;
    // Regenerates every element of set `kind` found in the document, in ascending id order; an id
    // that names no element asserts "Element is NULL!" and the walk goes on.
    void Regenerate(Enum kind, ADocument* document, unsigned int hints);

    static bool IsValidKind(int kind) { return kind >= 0 && kind < kKinds; }
    // Whether all four sets are empty.
    bool IsEmpty() const
    {
        for (const std::set<AObjectId>& set : m_Dependencies)
            if (!set.empty())
                return false;
        return true;
    }

private:
    static const int kKinds = 4;
    std::set<AObjectId> m_Dependencies[kKinds];
};

} // namespace ZymCore
