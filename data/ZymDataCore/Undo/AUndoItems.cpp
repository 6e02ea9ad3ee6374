// The undo items: adding, removing and modifying an element, and the group of one transaction.
#include <ZymDataCore/AUndoAddElement.h>
#include <ZymDataCore/AUndoItemGroup.h>
#include <ZymDataCore/AUndoModifyElement.h>
#include <ZymDataCore/AUndoRemoveElement.h>

#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AUpdateDocumentEvent.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>

namespace ZymCore
{

namespace
{

std::wstring NameOf(const std::shared_ptr<AElement>& element)
{
    return element ? element->GetName() : std::wstring();
}

// The step holds every removal its change made, cascaded ones included, each as an item of its own:
// a replay removes the one element, or undoing the addition of a type's first instance would take the
// type, which was there before, along.
void Remove(ADocument* document, const std::shared_ptr<AElement>& element, bool announce)
{
    if (!document || !element)
        return;
    document->RemoveElementAlone(element->GetId(), announce);
    AUpdateDocumentEvent(document).Raise();
}

void AddBack(ADocument* document, const std::shared_ptr<AElement>& element, bool announce)
{
    if (!document || !element)
        return;
    document->AddElement(element, announce);
    AUpdateDocumentEvent(document).Raise();
}

} // namespace

AUndoItem::~AUndoItem() {}

AUndoAddElement::AUndoAddElement(const std::shared_ptr<AElement>& element, bool announce)
    : m_pElement(element), m_Announce(announce)
{
    SetName(L"Add " + NameOf(element));
}

void AUndoAddElement::Undo(ADocument* document)
{
    Remove(document, m_pElement, m_Announce);
}

void AUndoAddElement::Redo(ADocument* document)
{
    AddBack(document, m_pElement, m_Announce);
}

AUndoRemoveElement::AUndoRemoveElement(const std::shared_ptr<AElement>& element, bool announce)
    : m_pElement(element), m_Announce(announce)
{
    SetName(L"Remove " + NameOf(element));
}

void AUndoRemoveElement::Undo(ADocument* document)
{
    AddBack(document, m_pElement, m_Announce);
}

void AUndoRemoveElement::Redo(ADocument* document)
{
    Remove(document, m_pElement, m_Announce);
}

AUndoModifyElement::AUndoModifyElement(const AObjectId& elementId,
                                       const std::shared_ptr<AParameterItem>& item, unsigned int hints)
    : m_ElementId(elementId), m_pItem(item), m_Hints(hints)
{
}

void AUndoModifyElement::Undo(ADocument* document)
{
    const std::shared_ptr<AElement> element = document ? document->FindElement(m_ElementId) : nullptr;
    if (!AcAssert::Assert(element != nullptr, "Can't find element in Undo!", __FILE__, __LINE__))
        return;
    const std::shared_ptr<AParameterItem> current =
        m_pItem ? element->GetParameter(m_pItem->GetId()) : nullptr;
    if (!AcAssert::Assert(current != nullptr, "Can't find element paramter", __FILE__, __LINE__))
        return;
    // The element gets its own copy: one that kept the item it was given must not see the swap below.
    element->SetParameter(std::make_shared<AParameterItem>(*m_pItem));
    *m_pItem = *current;
    document->RegenElement(element, m_Hints);
    AUpdateElementPropertyEvent(document, element).Raise();
}

void AUndoModifyElement::Redo(ADocument* document)
{
    Undo(document);
}

void AUndoItemGroup::Undo(ADocument* document)
{
    const ItemList items = m_Items;
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        (*item)->Undo(document);
}

void AUndoItemGroup::Redo(ADocument* document)
{
    const ItemList items = m_Items;
    for (const auto& item : items)
        item->Redo(document);
}

} // namespace ZymCore
