// The steps by which documents and elements record their changes for undo.
#include <ZymDataCore/ADocument.h>

#include <ZymCoreData/AParameterItem.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AUndoAddElement.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoModifyElement.h>
#include <ZymDataCore/AUndoRemoveElement.h>

namespace ZymCore
{

void ADocument::UndoRecordAdd(const std::shared_ptr<AElement>& element, bool announce)
{
    m_pUndoManager->Add(std::make_shared<AUndoAddElement>(element, announce), true);
}

void ADocument::UndoRecordRemove(const std::shared_ptr<AElement>& element, bool announce)
{
    m_pUndoManager->Add(std::make_shared<AUndoRemoveElement>(element, announce), true);
}

void ADocument::UndoClear()
{
    m_pUndoManager->Clear();
}

void AElement::UndoRecordModify(const std::shared_ptr<AParameterItem>& oldItem, unsigned int hints)
{
    // A private copy: the item GetParameter gave may be one the element goes on changing.
    GetDocument()->GetUndoManager()->Add(
        std::make_shared<AUndoModifyElement>(m_ObjectId, std::make_shared<AParameterItem>(*oldItem), hints),
        true);
}

} // namespace ZymCore
