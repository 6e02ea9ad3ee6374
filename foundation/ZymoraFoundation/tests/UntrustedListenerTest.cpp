// Listener lifetimes: after a listener or a copy of it is gone, or its subscription is ended, raising
// events calls nothing and touches no freed memory (this suite also runs under the sanitizers).
#include <ZymoraFoundation/Document.h>
#include <ZymoraFoundation/EventHandle.h>
#include <ZymoraFoundation/EventListener.h>

#include <ZymCoreService/AEventHandle.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/ASelectElementEvent.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace Zymora::API;

namespace
{

// Counts every callback into a counter that outlives the listener.
class Counter : public EventListener
{
public:
    Counter(const Document& document, int& calls) : EventListener(document), m_Calls(&calls) {}
    void OnElementAdded(Element&) override { ++*m_Calls; }
    void OnElementRemoved(Element&) override { ++*m_Calls; }
    void OnElementUpdated(Element&) override { ++*m_Calls; }
    void OnElementsSelected(long*, int) override { ++*m_Calls; }

private:
    int* m_Calls;
};

Document NewDocument()
{
    Document document;
    document.Create();
    document.NewDocument();
    return document;
}

// Adds, updates, selects and removes one instance: four events when heard.
void RaiseAll(Document& document)
{
    const int id = document.AddElement(Element(std::make_shared<ZymCore::AGeometryInstanceElement>()));
    document.Regenerate(document.FindElement(id), 1);
    ZymCore::ASelectElementEvent(document.GetImpl().get(), std::set<ZymCore::AObjectId>{id}).Raise();
    document.RemoveElement(id);
}

} // namespace

TEST(UntrustedListenerTest, EndingTheSubscriptionsSilencesEveryCallback)
{
    struct Case
    {
        const char* name;
        // Ends the listener's hearing in its own way; the listener may still be alive afterwards.
        void (*end)(std::unique_ptr<Counter>& listener, const Document& document, int& calls);
    };
    const Case cases[] = {
        {"destroyed", [](std::unique_ptr<Counter>& listener, const Document&, int&) { listener.reset(); }},
        {"a copy destroyed", [](std::unique_ptr<Counter>& listener, const Document&, int&)
         { std::unique_ptr<Counter> copy(new Counter(*listener)); }},
        {"assigned over by another listener",
         [](std::unique_ptr<Counter>& listener, const Document& document, int& calls)
         {
             // The subscriptions taken in belong to `source`, which then goes: both sets are ended.
             Counter source(document, calls);
             *listener = source;
         }},
        {"assigned over, then destroyed",
         [](std::unique_ptr<Counter>& listener, const Document& document, int& calls)
         {
             std::unique_ptr<Counter> source(new Counter(document, calls));
             *listener = *source;
             listener.reset();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Document document = NewDocument();
        int calls = 0;
        std::unique_ptr<Counter> listener(new Counter(document, calls));
        RaiseAll(document);
        EXPECT_EQ(calls, 4);
        c.end(listener, document, calls);
        calls = 0;
        RaiseAll(document);
        EXPECT_EQ(calls, 0);
    }
}

TEST(UntrustedListenerTest, DisconnectOnOneHandleCopyEndsTheSharedSubscription)
{
    int calls = 0;
    EventHandle first(std::make_shared<ZymCore::AEventHandle>(ZymCore::ASelectElementEvent::RegisterObserver(
        [&calls](ZymCore::ASelectElementEvent&) { ++calls; })));
    EventHandle second(first);
    const std::set<ZymCore::AObjectId> none;
    ZymCore::ASelectElementEvent(nullptr, none).Raise();
    EXPECT_EQ(calls, 1);
    second.Disconnect();
    EXPECT_FALSE(first.GetImpl()->IsConnected());
    ZymCore::ASelectElementEvent(nullptr, none).Raise();
    EXPECT_EQ(calls, 1);
    // Releasing a handle does not end a subscription.
    {
        EventHandle released(
            std::make_shared<ZymCore::AEventHandle>(ZymCore::ASelectElementEvent::RegisterObserver(
                [&calls](ZymCore::ASelectElementEvent&) { ++calls; })));
        EventHandle(released).GetImpl();
        ZymCore::ASelectElementEvent(nullptr, none).Raise();
        EXPECT_EQ(calls, 2);
        released.Disconnect();
    }
}
