// AUndoModifyElement: the record of one parameter change of an element.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymDataCore/AUndoItem.h>

#include <memory>

namespace ZymCore
{

class AParameterItem;

// Holds a private copy of the parameter item with the value before the change. Undo and Redo are one
// operation: the element takes the stored value, the item takes the element's current one, and the
// element regenerates with the stored hints, then AUpdateElementPropertyEvent names it, so that what
// shows its parameters shows the value it has now. A gone element asserts "Can't find element in Undo!", a
// parameter the element no longer answers "Can't find element paramter"; neither changes anything.
class AUndoModifyElement : public AUndoItem
{
public:
    AUndoModifyElement(const AObjectId& elementId, const std::shared_ptr<AParameterItem>& item,
                       unsigned int hints);
    void Undo(ADocument* document) override;
    void Redo(ADocument* document) override;

    const AObjectId& GetElementId() const { return m_ElementId; }
    const std::shared_ptr<AParameterItem>& GetItem() const { return m_pItem; }
    unsigned int GetHints() const { return m_Hints; }

private:
    AObjectId m_ElementId;
    std::shared_ptr<AParameterItem> m_pItem;
    unsigned int m_Hints;
};

} // namespace ZymCore
