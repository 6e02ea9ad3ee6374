// The document's steps into its regeneration graph.
#include <ZymDataCore/ADocument.h>

#include <ZymDataCore/AAddRelationContext.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ARegenDocumentEvent.h>
#include <ZymDataCore/ARegenGraph.h>

#include <vector>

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

void ADocument::RegenAllElements(unsigned int hints)
{
    const ARegenDocumentEvent::Scope regeneration(this);
    m_pRegenGraph->Clear();
    for (auto& table : m_Tables)
        table.second->SetDocument(this);
    // An element may add or remove elements while it regenerates: the pass walks the elements filed
    // when it began and skips those gone by their turn.
    std::vector<std::shared_ptr<AElement>> elements;
    elements.reserve(m_Elements.size());
    for (const auto& entry : m_Elements)
        elements.push_back(entry.second);
    AAddRelationContext relations(*m_pRegenGraph);
    for (const std::shared_ptr<AElement>& element : elements)
    {
        if (FindElement(element->GetId()) != element)
            continue;
        element->SetDocument(this);
        element->Regenerate(hints);
        element->GetRelations(relations);
    }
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
