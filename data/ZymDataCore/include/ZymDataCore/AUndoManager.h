// AUndoManager: a document's undo and redo lists, recording switch and open transactions.
#pragma once

#include <deque>
#include <list>
#include <memory>
#include <vector>

namespace ZymCore
{

class ADocument;
class AUndoItem;
class AUndoTransaction;

// Lists are oldest first. Recording is on at construction. Every recorded item empties the redo
// list. Items recorded in transaction mode go to the innermost open transaction; with none open the
// item is dropped with the assertion "Transaction is empty!". An empty item pointer asserts "Undo item
// is NULL!" and is not recorded. Not copyable.
class AUndoManager
{
public:
    typedef std::list<std::shared_ptr<AUndoItem>> StepList;

    explicit AUndoManager(ADocument* document);
    AUndoManager(const AUndoManager&) = delete;
    AUndoManager& operator=(const AUndoManager&) = delete;
    ~AUndoManager();

    // Empties both lists and the transaction stack; the open transactions are detached, so that
    // their later abort cannot undo into what the document holds next.
    void Clear();
    void EnableUndo(bool on) { m_Enabled = on; }
    bool IsUndoEnabled() const { return m_Enabled; }
    // With recording off does nothing. Otherwise empties the redo list, then hands the item to the
    // innermost transaction (`inTransaction`) or appends it to the undo list as a step of its own.
    void Add(const std::shared_ptr<AUndoItem>& item, bool inTransaction);
    // Move the last step to the other list, running it with recording off; recording is on
    // afterwards whatever it was before. An empty list does nothing. A step whose replay throws stays
    // on its list and the exception passes on.
    void Undo();
    void Redo();
    void Push(AUndoTransaction* transaction);
    // Removes the innermost transaction; an empty stack asserts "Transaction Stack is empty!".
    void Pop();

    ADocument* GetDocument() const { return m_pDocument; }
    const StepList& GetUndoList() const { return m_UndoList; }
    const StepList& GetRedoList() const { return m_RedoList; }
    bool HasOpenTransaction() const { return !m_Transactions.empty(); }

private:
    friend class AUndoTransaction;
    void ForgetDetached(AUndoTransaction* transaction);
    // Runs the last step of `from` with recording off, then moves it to `to`.
    void Replay(StepList& from, StepList& to, void (AUndoItem::*replay)(ADocument*));

    bool m_Enabled;
    ADocument* m_pDocument;
    StepList m_UndoList;
    StepList m_RedoList;
    std::deque<AUndoTransaction*> m_Transactions;
    // Transactions detached by Clear and not yet destroyed; told when the manager goes.
    std::vector<AUndoTransaction*> m_Detached;
};

} // namespace ZymCore
