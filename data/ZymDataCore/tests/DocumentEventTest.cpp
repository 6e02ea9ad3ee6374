// Document events: observer order and disconnection, the fields each event carries, and one signal
// per event shared with another library.
#include "DataCoreTestUtil.h"
#include "TestPeer.h"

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

#include <stdexcept>

using namespace ZymTest;

namespace
{

// Observers connected by a test are disconnected when it ends, whatever it asserted.
class DocumentEvents : public ::testing::Test
{
protected:
    // Observers are registered per event type, not per document, so one left connected would also
    // run for documents of later tests, with a captured fixture or local that no longer exists.
    void TearDown() override
    {
        for (AEventHandle& handle : handles)
            handle.Disconnect();
        // Runs after each test, including those that never started the peer observing.
        ZymDataCorePeer::StopObserving();
    }

    // Kept in registration order, so a test can address one observer by its index.
    std::vector<AEventHandle> handles;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(DocumentEvents, ObserverRegisteredTwiceIsCalledTwiceInOrder)
{
    // The name is captured by value because the loop variable is gone by the time the event is
    // raised; the literal it points to lives on.
    for (const char* name : {"first", "second"})
        handles.push_back(AAddElementEvent::RegisterObserver(
            [this, name](AAddElementEvent& e)
            { calls.push_back(name + std::string(" ") + std::to_string(long(e.GetElement()->GetId()))); }));
    ADocument document;
    // The second argument decides whether the add event is raised: the silent second call leaves
    // no line. The id is 100001 because New was not called, which would have given that id to the
    // database view.
    document.AddElement(std::make_shared<AElement>(), true);
    document.AddElement(std::make_shared<AElement>(), false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 100001", "second 100001"}));
}

TEST_F(DocumentEvents, UnregisteredObserverIsNotCalledAndOtherTypesStayConnected)
{
    handles.push_back(
        AAddElementEvent::RegisterObserver([this](AAddElementEvent&) { calls.push_back("add"); }));
    handles.push_back(
        ACloseDocumentEvent::RegisterObserver([this](ACloseDocumentEvent&) { calls.push_back("close"); }));
    // Disconnects through the event type, while the other observer below is disconnected through
    // its own handle. TearDown disconnects both once more, so a repeated disconnect has to be
    // harmless.
    AAddElementEvent::UnregisterObserver(handles[0]);
    ADocument document;
    // New raises a close event and then an add event for the database view, so the missing "add"
    // line shows that the unregistered observer stayed silent.
    document.New();
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    handles[1].Disconnect();
    document.Close();
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

namespace
{

// Whether the document files the element under its id, the element points back to it, and the
// type table lists it.
std::string FiledState(ADocument* document, const std::shared_ptr<AElement>& element)
{
    const bool filed = document->FindElement(element->GetId()) == element;
    const bool owned = element->GetDocument() == document;
    // The state becomes text inside the observer, while the event is running; checked after the
    // call, a removed element would look different.
    return std::string(filed ? "filed" : "not filed") + (owned ? ", owned" : ", not owned") +
           ", type table " + TableIds(*document, -103);
}

} // namespace

// The add event comes once the element is filed everywhere; the remove event while it still is.
TEST_F(DocumentEvents, AddAndRemoveObserversSeeTheElementFiledEverywhere)
{
    // New runs before the observers are connected, so the view's own add event is not among the
    // lines.
    ADocument document;
    document.New();
    std::vector<std::string> seen;
    handles.push_back(AAddElementEvent::RegisterObserver(
        [&seen](AAddElementEvent& e)
        { seen.push_back("add: " + FiledState(e.GetDocument(), e.GetElement())); }));
    handles.push_back(ARemoveElementEvent::RegisterObserver(
        [&seen](ARemoveElementEvent& e)
        { seen.push_back("remove: " + FiledState(e.GetDocument(), e.GetElement())); }));
    // A type element is used because FiledState reads the type table; the view already holds
    // 100001, so this one gets 100002.
    document.AddElement(std::make_shared<ProbeType>(), true);
    document.RemoveElement(100002, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"add: filed, owned, type table 100002",
                                              "remove: filed, owned, type table 100002"}));
}

TEST_F(DocumentEvents, EventsCarryTheirFieldsAndCopyThem)
{
    ADocument document;
    auto element = std::make_shared<AElement>();
    element->SetId(100004);

    AUpdateElementEvent update(&document, element, 6);
    AUpdateElementEvent updateCopy(update);
    // Starts with null fields and hint 0, so the checks below pass only if assignment replaces all
    // three.
    AUpdateElementEvent updateAssigned(nullptr, nullptr, 0);
    updateAssigned = update;
    for (const AUpdateElementEvent* e : {&update, &updateCopy, &updateAssigned})
    {
        EXPECT_EQ(e->GetDocument(), &document);
        EXPECT_EQ(e->GetElement(), element);
        EXPECT_EQ(e->GetHint(), 6u);
    }
    AAddElementEvent add(&document, element);
    ARemoveElementEvent remove(&document, element);
    AUpdateElementPropertyEvent property(&document, element);
    EXPECT_EQ(add.GetElement(), element);
    EXPECT_EQ(remove.GetElement(), element);
    EXPECT_EQ(property.GetElement(), element);
    // Each event shares ownership of the element: the local pointer, three update events and the
    // add, remove and property events make 7.
    EXPECT_EQ(element.use_count(), 7);
    EXPECT_EQ(ALoadDocumentEvent(&document).GetDocument(), &document);
    EXPECT_EQ(ASaveDocumentEvent(&document).GetDocument(), &document);
    EXPECT_EQ(AUpdateDocumentEvent(&document).GetDocument(), &document);
    EXPECT_EQ(ACloseDocumentEvent(&document).GetDocument(), &document);
}

// A regeneration is bracketed by Begin and End, its update event inside; a step that regenerates
// nothing raises neither, and End comes also when the regeneration throws.
TEST_F(DocumentEvents, RegenerationIsBracketedByBeginAndEnd)
{
    ADocument document;
    document.New();
    auto element = std::make_shared<AElement>();
    document.AddElement(element, true);
    handles.push_back(ARegenDocumentEvent::RegisterObserver(
        [this, &document](ARegenDocumentEvent& e)
        {
            EXPECT_EQ(e.GetDocument(), &document);
            calls.push_back(e.GetPhase() == ARegenDocumentEvent::Begin ? "begin" : "end");
        }));
    handles.push_back(AUpdateElementEvent::RegisterObserver(
        [this](AUpdateElementEvent& e) { calls.push_back("update " + std::to_string(e.GetHint())); }));
    document.RegenElement(element, 0u);
    EXPECT_TRUE(calls.empty());
    document.RegenElement(element, 1u);
    document.RegenElement(element, 6u);
    // Regenerating all elements gives one begin and end pair around the whole run and no update
    // event for the single element.
    document.RegenAllElements(30u);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "update 1", "end", "begin", "update 6", "end",
                                               "begin", "end"}));

    calls.clear();
    // Connected last, and observers run in registration order, so "update 1" is recorded before
    // this one throws.
    handles.push_back(AUpdateElementEvent::RegisterObserver([](AUpdateElementEvent&)
                                                            { throw std::runtime_error("observer"); }));
    // The exception reaches the caller, yet the end event has been raised by then.
    EXPECT_THROW(document.RegenElement(element, 1u), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "update 1", "end"}));
}

// The select event refers to the raiser's set: observers see the set itself, not a copy.
TEST_F(DocumentEvents, SelectEventRefersToTheRaisersSet)
{
    // The set has to outlive the event, which keeps only a reference to it.
    ADocument document;
    std::set<AObjectId> selected;
    ASelectElementEvent select(&document, selected);
    EXPECT_TRUE(select.GetElementIds().empty());
    EXPECT_EQ(&select.GetElementIds(), &selected);
    selected.insert(100003);
    EXPECT_EQ(select.GetElementIds(), std::set<AObjectId>{100003});

    std::set<AObjectId> other{100005};
    ASelectElementEvent copy(select);
    EXPECT_EQ(&copy.GetElementIds(), &selected);
    // Assignment makes the copy refer to the other set and writes nothing into the first one. The
    // temporary event may die here, since the set it refers to is a local.
    copy = ASelectElementEvent(&document, other);
    EXPECT_EQ(&copy.GetElementIds(), &other);

    EventRecorder events(&document);
    // Still 100003: had the assignment above copied contents through the reference, this line
    // would show 100005.
    select.Raise();
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"select 100003"});
}

// Another shared library observes through the same signals, and what it raises reaches observers
// here.
TEST_F(DocumentEvents, ObserverInAnotherLibraryReceivesTheEvents)
{
    // Observing starts before New so that the peer also sees the close event and the view's add
    // event.
    ZymDataCorePeer::StartObserving();
    ADocument document;
    document.New();
    auto element = std::make_shared<AElement>();
    document.AddElement(element, true);
    document.RegenElement(element, 1u);
    document.RegenElement(element, 2u);
    // These events are raised directly, without a real load or save, since only their delivery to
    // the peer is tested.
    ALoadDocumentEvent(&document).Raise();
    ASaveDocumentEvent(&document).Raise();
    AUpdateDocumentEvent(&document).Raise();
    AUpdateElementPropertyEvent(&document, element).Raise();
    // A named set rather than a temporary, as the select event refers to it.
    const std::set<AObjectId> selected{100001, 100002};
    ASelectElementEvent(&document, selected).Raise();
    document.RemoveElement(100002, true);
    EXPECT_EQ(ZymDataCorePeer::Seen(),
              (std::vector<std::string>{"close", "add 100001", "add 100002", "update 100002 1",
                                        "update 100002 2", "load", "save", "update-document",
                                        "property 100002", "select 100001 100002", "remove 100002"}));

    // Connected only now, so its lines hold nothing but what the peer raises.
    EventRecorder events(&document);
    // No element 100042 was added to this document: the recorder prints the id the event carries,
    // and the line has no "other " because the event names the watched document.
    ZymDataCorePeer::RaiseAdd(&document, 100042);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"add 100042"});
}
