// AGetRelationContext: collects one element's own relation reports into a standalone record.
#pragma once

#include <ZymDataCore/ARelationContext.h>

namespace ZymCore
{

// Inserts each reported id into set `kind` of the borrowed record; the reporting element is unused.
class AGetRelationContext : public ARelationContext
{
public:
    explicit AGetRelationContext(AAtomRelation& relation) : m_Relation(relation) {}
    void AddRelationId(AAtomRelation::Enum kind, const AElement* element, AObjectId id) override;

private:
    AAtomRelation& m_Relation;
};

} // namespace ZymCore
