// AUndoAddElement: the record of an element added to a document.
#pragma once

#include <ZymDataCore/AUndoItem.h>

#include <memory>

namespace ZymCore
{

class AElement;

// Keeps the element object alive. Undo removes it again and Redo adds the same object back, each with
// the announce flag of the original addition, then raises AUpdateDocumentEvent. Named "Add " and the
// element's name.
class AUndoAddElement : public AUndoItem
{
public:
    AUndoAddElement(const std::shared_ptr<AElement>& element, bool announce);
    void Undo(ADocument* document) override;
    void Redo(ADocument* document) override;

    const std::shared_ptr<AElement>& GetElement() const { return m_pElement; }
    bool GetAnnounce() const { return m_Announce; }

private:
    std::shared_ptr<AElement> m_pElement;
    bool m_Announce;
};

} // namespace ZymCore
