// IsHeld: whether an element an editor holds is still the document's, for the editors to check before
// they commit.
#pragma once

#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AInstanceElement.h>

#include <memory>

namespace ZymCore
{

// Delete and Undo run while an editor is on the stack and may take out what it holds. True when the
// document files this very element under its id and, for an instance, files an element under its
// type id.
inline bool IsHeld(const ADocument* document, const std::shared_ptr<AElement>& element)
{
    if (!document || !element || document->FindElement(element->GetId()) != element)
        return false;
    const auto instance = std::dynamic_pointer_cast<AInstanceElement>(element);
    return !instance || document->FindElement(instance->GetTypeElementId()) != nullptr;
}

} // namespace ZymCore
