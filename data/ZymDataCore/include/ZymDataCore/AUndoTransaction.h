// AUndoTransaction: a named scope whose recorded changes become one undo step.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

class ADocument;
class AUndoItem;
class AUndoItemGroup;
class AUndoManager;

// Construct over a document (it joins the manager's transaction stack as the innermost), Start,
// change the document, Commit. Destroyed while started, it aborts: what it recorded is undone.
// Misuse asserts and changes nothing: Start when started ("Start already"); Add, Commit or Abort
// when not started ("Not Start!"); an empty item ("Undo item is NULL!"). Without a document
// ("Document is NULL!") it joins no stack and only keeps its own group.
// When the document is closed while the transaction is open, the manager detaches it: its group is
// dropped, so a later abort undoes nothing in the refilled document, and its destruction leaves the
// stack of newer transactions alone (reporting "Transaction Stack is empty!" when there is none).
// A transaction that outlives its document's undo manager does nothing at all. Not copyable.
class AUndoTransaction
{
public:
    AUndoTransaction(ADocument* document, const std::wstring& name);
    AUndoTransaction(const AUndoTransaction&) = delete;
    AUndoTransaction& operator=(const AUndoTransaction&) = delete;
    virtual ~AUndoTransaction();

    void Start();
    void Add(const std::shared_ptr<AUndoItem>& item);
    // Puts a non-empty group on the undo list as one step named after the transaction, when recording
    // is on.
    void Commit();
    // Undoes the group on the document, with recording as it is.
    void Abort();

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    const std::shared_ptr<AUndoItemGroup>& GetUndoGroup() const { return m_pGroup; }

private:
    friend class AUndoManager;
    // Called by the manager: Clear detaches, its destruction forgets the manager.
    void Detach();
    void ForgetManager();

    std::wstring m_Name;
    std::shared_ptr<AUndoItemGroup> m_pGroup;
    AUndoManager* m_pManager;
    bool m_Detached;
};

} // namespace ZymCore
