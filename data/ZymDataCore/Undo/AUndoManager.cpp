// AUndoManager, AUndoTransaction and AUndoSetter: recording, steps, transactions and the switch.
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AUndoItem.h>
#include <ZymDataCore/AUndoItemGroup.h>

#include <algorithm>
#include <iterator>

namespace ZymCore
{

AUndoManager::AUndoManager(ADocument* document) : m_Enabled(true), m_pDocument(document) {}

AUndoManager::~AUndoManager()
{
    for (AUndoTransaction* transaction : m_Transactions)
        transaction->ForgetManager();
    for (AUndoTransaction* transaction : m_Detached)
        transaction->ForgetManager();
}

void AUndoManager::Clear()
{
    m_RedoList.clear();
    m_UndoList.clear();
    for (AUndoTransaction* transaction : m_Transactions)
    {
        transaction->Detach();
        m_Detached.push_back(transaction);
    }
    m_Transactions.clear();
}

void AUndoManager::Add(const std::shared_ptr<AUndoItem>& item, bool inTransaction)
{
    if (!m_Enabled || !AcAssert::Assert(item != nullptr, "Undo item is NULL!", __FILE__, __LINE__))
        return;
    m_RedoList.clear();
    if (!inTransaction)
    {
        m_UndoList.push_back(item);
        return;
    }
    if (!AcAssert::Assert(!m_Transactions.empty(), "Transaction is empty!", __FILE__, __LINE__))
        return;
    m_Transactions.back()->Add(item);
}

void AUndoManager::Undo()
{
    Replay(m_UndoList, m_RedoList, &AUndoItem::Undo);
}

void AUndoManager::Redo()
{
    Replay(m_RedoList, m_UndoList, &AUndoItem::Redo);
}

void AUndoManager::Replay(StepList& from, StepList& to, void (AUndoItem::*replay)(ADocument*))
{
    if (from.empty())
        return;
    const std::shared_ptr<AUndoItem> step = from.back();
    {
        // Recording is switched on again at the end, also when an observer throws out of the step;
        // the step then stays where it was, so that it is not lost.
        AUndoSetter off(this);
        ((*step).*replay)(m_pDocument);
    }
    // An observer may have closed the document during the replay, which empties both lists.
    const auto found = std::find(from.rbegin(), from.rend(), step);
    if (found == from.rend())
        return;
    from.erase(std::next(found).base());
    to.push_back(step);
}

void AUndoManager::Push(AUndoTransaction* transaction)
{
    m_Transactions.push_back(transaction);
}

void AUndoManager::Pop()
{
    if (!AcAssert::Assert(!m_Transactions.empty(), "Transaction Stack is empty!", __FILE__, __LINE__))
        return;
    m_Transactions.pop_back();
}

void AUndoManager::ForgetDetached(AUndoTransaction* transaction)
{
    m_Detached.erase(std::remove(m_Detached.begin(), m_Detached.end(), transaction), m_Detached.end());
}

AUndoTransaction::AUndoTransaction(ADocument* document, const std::wstring& name)
    : m_Name(name), m_pManager(document ? document->GetUndoManager() : nullptr), m_Detached(false)
{
    if (AcAssert::Assert(m_pManager != nullptr, "Document is NULL!", __FILE__, __LINE__))
        m_pManager->Push(this);
}

AUndoTransaction::~AUndoTransaction()
{
    if (!m_pManager)
        return;
    if (m_pGroup)
        Abort();
    if (!m_Detached)
    {
        m_pManager->Pop();
        return;
    }
    m_pManager->ForgetDetached(this);
    // The stack now holds the transactions of what the document holds since; only an empty one is
    // popped, which reports the lost transaction.
    if (!m_pManager->HasOpenTransaction())
        m_pManager->Pop();
}

void AUndoTransaction::Start()
{
    if (!AcAssert::Assert(!m_pGroup, "Start already", __FILE__, __LINE__))
        return;
    m_pGroup = std::make_shared<AUndoItemGroup>();
}

void AUndoTransaction::Add(const std::shared_ptr<AUndoItem>& item)
{
    if (!AcAssert::Assert(m_pGroup != nullptr, "Not Start!", __FILE__, __LINE__))
        return;
    if (AcAssert::Assert(item != nullptr, "Undo item is NULL!", __FILE__, __LINE__))
        m_pGroup->Add(item);
}

void AUndoTransaction::Commit()
{
    if (!AcAssert::Assert(m_pGroup != nullptr, "Not Start!", __FILE__, __LINE__))
        return;
    const std::shared_ptr<AUndoItemGroup> group = m_pGroup;
    m_pGroup.reset();
    group->SetName(m_Name);
    if (m_pManager && group->GetSize() > 0)
        m_pManager->Add(group, false);
}

void AUndoTransaction::Abort()
{
    if (!AcAssert::Assert(m_pGroup != nullptr, "Not Start!", __FILE__, __LINE__))
        return;
    // The group stays open during its own undo, so that what the undo records lands in it and is
    // dropped with it.
    if (m_pManager)
        m_pGroup->Undo(m_pManager->GetDocument());
    m_pGroup.reset();
}

void AUndoTransaction::Detach()
{
    m_pGroup.reset();
    m_Detached = true;
}

void AUndoTransaction::ForgetManager()
{
    m_pGroup.reset();
    m_pManager = nullptr;
}

AUndoSetter::AUndoSetter(ADocument* document) : AUndoSetter(document ? document->GetUndoManager() : nullptr)
{
}

AUndoSetter::AUndoSetter(AUndoManager* manager) : m_pManager(manager)
{
    if (m_pManager)
        m_pManager->EnableUndo(false);
}

AUndoSetter::~AUndoSetter()
{
    if (m_pManager)
        m_pManager->EnableUndo(true);
}

} // namespace ZymCore
