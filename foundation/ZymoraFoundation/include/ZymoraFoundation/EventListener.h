// EventListener: the host's observer of one document's element additions, removals, updates and
// selections.
#pragma once

#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/EventHandle.h>

#include <memory>

namespace ZymCore
{
class ADocument;
class AAddElementEvent;
class ARemoveElementEvent;
class AUpdateElementEvent;
class ASelectElementEvent;
} // namespace ZymCore

namespace Zymora
{
namespace API
{

class Document;

// The host derives from it. Events of other documents are ignored. Callbacks run synchronously in
// the operation that raised the event; a callback must not destroy its own listener, and a
// subscribed listener must not be moved. The subscriptions stay bound to the listener that made
// them: a copy shares them and receives nothing itself, and destroying any copy ends them for all.
// Assigning to a listener ends the subscriptions it held before it takes shares of the source's, so
// no subscription outlives every listener that holds it.
class EventListener
{
public:
    // Subscribes to the add, remove, select and update events, in that order.
    explicit EventListener(const Document& document);
    EventListener(const EventListener& other);
    EventListener& operator=(const EventListener& other);
    // Ends the subscriptions before anything is released.
    virtual ~EventListener();

    // The element wrapper lives for the duration of the call.
    virtual void OnElementAdded(Element& element) = 0;
    virtual void OnElementRemoved(Element& element) = 0;
    virtual void OnElementUpdated(Element& element) = 0;
    // The selected ids in ascending order; null and 0 when the selection is empty.
    virtual void OnElementsSelected(long* ids, int count) = 0;

    // Called by the subscriptions.
    void OnAddElementEvent(ZymCore::AAddElementEvent& event);
    void OnRemoveElementEvent(ZymCore::ARemoveElementEvent& event);
    void OnUpdateElementEvent(ZymCore::AUpdateElementEvent& event);
    void OnSelectElementEvent(ZymCore::ASelectElementEvent& event);

private:
    void DisconnectAll();

    EventHandle m_AddHandle;
    EventHandle m_RemoveHandle;
    EventHandle m_SelectHandle;
    EventHandle m_UpdateHandle;
    std::shared_ptr<ZymCore::ADocument> m_pDocument;
};

} // namespace API
} // namespace Zymora
