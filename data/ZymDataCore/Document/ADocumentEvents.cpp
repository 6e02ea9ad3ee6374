// The nine document events and the one process-wide signal of each.
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/ACloseDocumentEvent.h>
#include <ZymDataCore/ALoadDocumentEvent.h>
#include <ZymDataCore/ARegenDocumentEvent.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/ASaveDocumentEvent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUpdateDocumentEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>

#include <ZymDataCore/AElement.h>

namespace ZymCore
{

// Defines the events a document raises and instantiates ASignalEvent for each of them, so the
// template's members are compiled here. An event only carries what its raiser passes in. ADocument
// builds one as a temporary and calls Raise on it in the same expression. Regeneration is the
// exception: its event is sent in pairs by a Scope object, whose lifetime marks the start and the
// end.
template class ASignalEvent<ALoadDocumentEvent>;
template class ASignalEvent<ACloseDocumentEvent>;
template class ASignalEvent<ASaveDocumentEvent>;
template class ASignalEvent<AUpdateDocumentEvent>;
template class ASignalEvent<AAddElementEvent>;
template class ASignalEvent<ARemoveElementEvent>;
template class ASignalEvent<AUpdateElementPropertyEvent>;
template class ASignalEvent<AUpdateElementEvent>;
template class ASignalEvent<ASelectElementEvent>;
template class ASignalEvent<ARegenDocumentEvent>;

ALoadDocumentEvent::ALoadDocumentEvent(ADocument* document) : m_pDocument(document) {}
ALoadDocumentEvent::~ALoadDocumentEvent() {}

// Close raises this before it clears anything, so listeners still find the old elements in the
// document.
ACloseDocumentEvent::ACloseDocumentEvent(ADocument* document) : m_pDocument(document) {}
ACloseDocumentEvent::~ACloseDocumentEvent() {}

ASaveDocumentEvent::ASaveDocumentEvent(ADocument* document) : m_pDocument(document) {}
ASaveDocumentEvent::~ASaveDocumentEvent() {}

AUpdateDocumentEvent::AUpdateDocumentEvent(ADocument* document) : m_pDocument(document) {}
AUpdateDocumentEvent::~AUpdateDocumentEvent() {}

AAddElementEvent::AAddElementEvent(ADocument* document, const std::shared_ptr<AElement>& element)
    : m_pDocument(document), m_pElement(element)
{
}
AAddElementEvent::~AAddElementEvent() {}

// RemoveOne raises this while the element is still filed in the graph, the tables and the element
// map. The add event is the mirror case, raised once the element is filed in all three.
ARemoveElementEvent::ARemoveElementEvent(ADocument* document, const std::shared_ptr<AElement>& element)
    : m_pDocument(document), m_pElement(element)
{
}
ARemoveElementEvent::~ARemoveElementEvent() {}

AUpdateElementPropertyEvent::AUpdateElementPropertyEvent(ADocument* document,
                                                         const std::shared_ptr<AElement>& element)
    : m_pDocument(document), m_pElement(element)
{
}
AUpdateElementPropertyEvent::~AUpdateElementPropertyEvent() {}

// RegenElement passes on the hints it was given; they are never 0 there, because it returns
// earlier in that case.
AUpdateElementEvent::AUpdateElementEvent(ADocument* document, const std::shared_ptr<AElement>& element,
                                         unsigned int hints)
    : m_pDocument(document), m_pElement(element), m_Hints(hints)
{
}
AUpdateElementEvent::~AUpdateElementEvent() {}

// Keeps the address of the set, not a copy, so the caller's set must outlive the event.
ASelectElementEvent::ASelectElementEvent(ADocument* document, const std::set<AObjectId>& elementIds)
    : m_pDocument(document), m_pElementIds(&elementIds)
{
}
ASelectElementEvent::~ASelectElementEvent() {}

ARegenDocumentEvent::ARegenDocumentEvent(ADocument* document, Phase phase)
    : m_pDocument(document), m_Phase(phase)
{
}
ARegenDocumentEvent::~ARegenDocumentEvent() {}

// Sends Begin at once and leaves End to the destructor. In RegenElement the update event therefore
// falls between the two.
ARegenDocumentEvent::Scope::Scope(ADocument* document) : m_pDocument(document)
{
    ARegenDocumentEvent(m_pDocument, Begin).Raise();
}

// Runs on every way out of the block, an exception that unwinds it included, so a listener that
// saw Begin also gets End.
ARegenDocumentEvent::Scope::~Scope()
{
    ARegenDocumentEvent(m_pDocument, End).Raise();
}

} // namespace ZymCore
