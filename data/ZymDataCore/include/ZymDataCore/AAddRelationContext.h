// AAddRelationContext: writes relation reports into a regeneration graph.
#pragma once

#include <ZymDataCore/ARelationContext.h>

namespace ZymCore
{

class ARegenGraph;

// Each report becomes the borrowed graph's AddDependency(related id, reporting element's id, kind).
class AAddRelationContext : public ARelationContext
{
public:
    explicit AAddRelationContext(ARegenGraph& graph) : m_Graph(graph) {}
    void AddRelationId(AAtomRelation::Enum kind, const AElement* element, AObjectId id) override;

private:
    ARegenGraph& m_Graph;
};

} // namespace ZymCore
