// AUndoRemoveElement: the record of an element removed from a document.
#pragma once

#include <ZymDataCore/AUndoItem.h>

#include <memory>

namespace ZymCore
{

class AElement;

// Keeps the element object alive. Undo adds the same object back (it keeps its id) and Redo removes
// it again, each with the announce flag of the original removal, then raises AUpdateDocumentEvent.
// Named "Remove " and the element's name.
class AUndoRemoveElement : public AUndoItem
{
public:
    AUndoRemoveElement(const std::shared_ptr<AElement>& element, bool announce);
    void Undo(ADocument* document) override;
    void Redo(ADocument* document) override;

    const std::shared_ptr<AElement>& GetElement() const { return m_pElement; }
    bool GetAnnounce() const { return m_Announce; }

private:
    std::shared_ptr<AElement> m_pElement;
    bool m_Announce;
};

} // namespace ZymCore
