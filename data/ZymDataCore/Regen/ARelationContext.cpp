// The relation contexts: the abstract receiver, the collecting one and the one that fills a graph.
#include <ZymDataCore/AAddRelationContext.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AGetRelationContext.h>
#include <ZymDataCore/ARegenGraph.h>

namespace ZymCore
{

ARelationContext::~ARelationContext() {}

void AGetRelationContext::AddRelationId(AAtomRelation::Enum kind, const AElement* element, AObjectId id)
{
    m_Relation.AddDependency(kind, id);
}

void AAddRelationContext::AddRelationId(AAtomRelation::Enum kind, const AElement* element, AObjectId id)
{
    if (element)
        m_Graph.AddDependency(id, element->GetId(), kind);
}

} // namespace ZymCore
