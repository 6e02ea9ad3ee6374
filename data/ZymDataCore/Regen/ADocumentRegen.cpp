// The document's steps into its regeneration graph.
#include <ZymDataCore/ADocument.h>

#include <ZymDataCore/AElement.h>
#include <ZymDataCore/ARegenGraph.h>

namespace ZymCore
{

void ADocument::GraphAddElement(const std::shared_ptr<AElement>& element)
{
    m_pRegenGraph->AddElement(element);
}

void ADocument::GraphRemoveElement(const std::shared_ptr<AElement>& element,
                                   std::map<AObjectId, bool>& removals)
{
    m_pRegenGraph->RemoveElement(element, removals);
}

int ADocument::GraphRegenerate(const std::shared_ptr<AElement>& element, unsigned int hints)
{
    return m_pRegenGraph->Regenerate(element, hints);
}

void ADocument::GraphClear()
{
    m_pRegenGraph->Clear();
}

const AAtomRelation& ADocument::GetElementRelation(AObjectId id) const
{
    return m_pRegenGraph->GetRelation(id);
}

} // namespace ZymCore
