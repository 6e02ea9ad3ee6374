// The document's steps into its regeneration graph.
#include <ZymDataCore/ADocument.h>

#include <ZymDataCore/AElement.h>

namespace ZymCore
{

// Until the document keeps a regeneration graph, no element has dependents: adding records no
// relation, removing takes nothing else with it, and an element regenerates alone.

void ADocument::GraphAddElement(const std::shared_ptr<AElement>& element) {}

void ADocument::GraphRemoveElement(const std::shared_ptr<AElement>& element,
                                   std::map<AObjectId, bool>& removals)
{
}

int ADocument::GraphRegenerate(const std::shared_ptr<AElement>& element, unsigned int hints)
{
    element->Regenerate(hints);
    return 2;
}

void ADocument::GraphClear() {}

} // namespace ZymCore
