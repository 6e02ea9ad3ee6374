// A shared library other than ZymDataCore that observes and raises document events.
#include "TestPeer.h"

#include <ZymCoreService/AEventHandle.h>
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/ACloseDocumentEvent.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/ALoadDocumentEvent.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/ASaveDocumentEvent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUpdateDocumentEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>

#include <memory>

namespace ZymDataCorePeer
{

using namespace ZymCore;

namespace
{

// Turns document events into lines of text that a test can compare, and raises an event of its own
// from this library. StartObserving registers one callback per event type; each callback appends a
// line to s_Seen, in the order the events arrive, and its handle goes to s_Handles. Seen exposes
// the lines, and StopObserving disconnects the callbacks and empties both lists. RaiseAdd works
// the other way round, sending an event out.
std::vector<std::string> s_Seen;
std::vector<AEventHandle> s_Handles;

std::string Id(const std::shared_ptr<AElement>& element)
{
    return std::to_string(long(element->GetId()));
}

} // namespace

// Nothing is reset here, so a second call without StopObserving in between registers a second set
// of observers.
void StartObserving()
{
    s_Handles.push_back(
        ALoadDocumentEvent::RegisterObserver([](ALoadDocumentEvent&) { s_Seen.push_back("load"); }));
    s_Handles.push_back(
        ACloseDocumentEvent::RegisterObserver([](ACloseDocumentEvent&) { s_Seen.push_back("close"); }));
    s_Handles.push_back(
        ASaveDocumentEvent::RegisterObserver([](ASaveDocumentEvent&) { s_Seen.push_back("save"); }));
    s_Handles.push_back(AUpdateDocumentEvent::RegisterObserver([](AUpdateDocumentEvent&)
                                                               { s_Seen.push_back("update-document"); }));
    s_Handles.push_back(AAddElementEvent::RegisterObserver(
        [](AAddElementEvent& e) { s_Seen.push_back("add " + Id(e.GetElement())); }));
    s_Handles.push_back(ARemoveElementEvent::RegisterObserver(
        [](ARemoveElementEvent& e) { s_Seen.push_back("remove " + Id(e.GetElement())); }));
    s_Handles.push_back(AUpdateElementPropertyEvent::RegisterObserver(
        [](AUpdateElementPropertyEvent& e) { s_Seen.push_back("property " + Id(e.GetElement())); }));
    s_Handles.push_back(AUpdateElementEvent::RegisterObserver(
        [](AUpdateElementEvent& e)
        { s_Seen.push_back("update " + Id(e.GetElement()) + " " + std::to_string(e.GetHint())); }));
    s_Handles.push_back(ASelectElementEvent::RegisterObserver(
        [](ASelectElementEvent& e)
        {
            // An empty selection leaves the bare word "select".
            std::string line = "select";
            for (const AObjectId& id : e.GetElementIds())
                line += " " + std::to_string(long(id));
            s_Seen.push_back(line);
        }));
}

void StopObserving()
{
    for (AEventHandle& handle : s_Handles)
        handle.Disconnect();
    s_Handles.clear();
    s_Seen.clear();
}

// The reference is to the live list: later events extend it and StopObserving empties it, so copy
// it to keep the lines.
const std::vector<std::string>& Seen()
{
    return s_Seen;
}

void RaiseAdd(ADocument* document, AObjectId id)
{
    // The element only gets an id and is not added to the document here; the event is all that is
    // raised.
    const std::shared_ptr<AElement> element = std::make_shared<AElement>();
    element->SetId(id);
    AAddElementEvent(document, element).Raise();
}

} // namespace ZymDataCorePeer
