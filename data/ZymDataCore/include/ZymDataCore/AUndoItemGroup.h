// AUndoItemGroup: the items one transaction recorded, undone and redone as one step.
#pragma once

#include <ZymDataCore/AUndoItem.h>

#include <list>
#include <memory>

namespace ZymCore
{

// Undo runs the items from the last to the first, Redo from the first to the last. Both walk the
// list as it was when they started: items recorded during the walk (an abort with recording on) are
// appended but not visited.
class AUndoItemGroup : public AUndoItem
{
public:
    typedef std::list<std::shared_ptr<AUndoItem>> ItemList;

    void Undo(ADocument* document) override;
    void Redo(ADocument* document) override;

    void Add(const std::shared_ptr<AUndoItem>& item) { m_Items.push_back(item); }
    int GetSize() const { return int(m_Items.size()); }
    const ItemList& GetItems() const { return m_Items; }

private:
    ItemList m_Items;
};

} // namespace ZymCore
