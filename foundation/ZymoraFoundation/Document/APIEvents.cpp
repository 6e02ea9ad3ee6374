// EventHandle and EventListener: the four element events of one document forwarded to the host.
#include <ZymoraFoundation/Document.h>
#include <ZymoraFoundation/EventHandle.h>
#include <ZymoraFoundation/EventListener.h>

#include "Core/APICheck.h"

#include <ZymCoreService/AEventHandle.h>
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>

#include <vector>

namespace Zymora
{
namespace API
{

// Forwards the core's add, remove, select and update signals to a host listener. Constructing an
// EventListener subscribes it to all four signals and keeps a handle for each; the core then calls
// the matching On...Event method, which drops events of other documents, wraps the payload and
// calls the host's callback. The subscriptions hold the listener by plain address, so they have to
// be disconnected before it is gone, which the destructor does through DisconnectAll.
template class APIObject<std::shared_ptr<ZymCore::AEventHandle>>;

namespace
{
const char* const kSource = "..\\Document\\APIEvents";

template <class Event, class Method> EventHandle Subscribe(EventListener* listener, Method method)
{
    // The lambda captures the bare listener pointer and does not keep the listener alive; the
    // returned handle is the means to end the subscription.
    return EventHandle(std::make_shared<ZymCore::AEventHandle>(ZymCore::ASignalEvent<Event>::RegisterObserver(
        [listener, method](Event& e) { (listener->*method)(e); })));
}
} // namespace

EventHandle::EventHandle() {}
EventHandle::EventHandle(const std::shared_ptr<ZymCore::AEventHandle>& impl) : APIObject(impl) {}
EventHandle::EventHandle(const EventHandle& other) = default;
EventHandle& EventHandle::operator=(const EventHandle& other) = default;
EventHandle::~EventHandle() {}

void EventHandle::Disconnect()
{
    if (API_HELD(m_pImpl, "EventHandle::Disconnect"))
        m_pImpl->Disconnect();
}

EventListener::EventListener(const Document& document)
    : m_AddHandle(Subscribe<ZymCore::AAddElementEvent>(this, &EventListener::OnAddElementEvent)),
      m_RemoveHandle(Subscribe<ZymCore::ARemoveElementEvent>(this, &EventListener::OnRemoveElementEvent)),
      m_SelectHandle(Subscribe<ZymCore::ASelectElementEvent>(this, &EventListener::OnSelectElementEvent)),
      m_UpdateHandle(Subscribe<ZymCore::AUpdateElementEvent>(this, &EventListener::OnUpdateElementEvent)),
      m_pDocument(document.GetImpl())
{
}

EventListener::EventListener(const EventListener& other) = default;

EventListener& EventListener::operator=(const EventListener& other)
{
    // The subscriptions held so far call the listener that made them; once replaced here nothing
    // would end them, so they end now (unless they are the source's own).
    if (m_AddHandle.GetImpl() != other.m_AddHandle.GetImpl())
        DisconnectAll();
    // Assigning a listener to itself finds equal handles above, so nothing is disconnected and
    // these copies change nothing.
    m_AddHandle = other.m_AddHandle;
    m_RemoveHandle = other.m_RemoveHandle;
    m_SelectHandle = other.m_SelectHandle;
    m_UpdateHandle = other.m_UpdateHandle;
    m_pDocument = other.m_pDocument;
    return *this;
}

EventListener::~EventListener()
{
    DisconnectAll();
}

void EventListener::DisconnectAll()
{
    // Empty handles are skipped by IsNull, without the API_HELD check that EventHandle::Disconnect
    // makes. The handles keep their impl, so a second call reaches Disconnect on them again.
    for (EventHandle* handle : {&m_AddHandle, &m_RemoveHandle, &m_SelectHandle, &m_UpdateHandle})
        if (!handle->IsNull())
            handle->GetImpl()->Disconnect();
}

void EventListener::OnAddElementEvent(ZymCore::AAddElementEvent& event)
{
    // RegisterObserver is given no document, so signals of other documents arrive here as well;
    // comparing addresses lets through only those of the listener's own.
    if (event.GetDocument() != m_pDocument.get())
        return;
    // The wrapper is a local that ends with this call, so a callback must not keep its address.
    Element element(event.GetElement());
    OnElementAdded(element);
}

void EventListener::OnRemoveElementEvent(ZymCore::ARemoveElementEvent& event)
{
    if (event.GetDocument() != m_pDocument.get())
        return;
    Element element(event.GetElement());
    OnElementRemoved(element);
}

void EventListener::OnUpdateElementEvent(ZymCore::AUpdateElementEvent& event)
{
    if (event.GetDocument() != m_pDocument.get())
        return;
    Element element(event.GetElement());
    OnElementUpdated(element);
}

void EventListener::OnSelectElementEvent(ZymCore::ASelectElementEvent& event)
{
    if (event.GetDocument() != m_pDocument.get())
        return;
    const std::set<ZymCore::AObjectId>& selected = event.GetElementIds();
    if (selected.empty())
    {
        // A cleared selection is still passed on, as a null pointer with count 0, so the host
        // learns that nothing is selected any more.
        OnElementsSelected(nullptr, 0);
        return;
    }
    // The ids are copied because the callback takes a plain array of long. They come from a set,
    // so none occurs twice, and the array is gone once the callback returns; three selected
    // elements give a pointer to three ids and the count 3.
    std::vector<long> ids;
    ids.reserve(selected.size());
    for (const ZymCore::AObjectId& id : selected)
        ids.push_back(id.m_Id);
    OnElementsSelected(ids.data(), static_cast<int>(ids.size()));
}

} // namespace API
} // namespace Zymora
