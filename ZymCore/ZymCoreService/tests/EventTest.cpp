// Event signals: observer order, handles, and events that observers change.
#include <ZymCoreService/AEventHandle.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/ASignalEvent.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZymCore;

namespace
{

// Observers are connected to the event type, not to one object, so every ProbeEvent raised reaches
// them. Each test has to remove its own or they would also run in the next one.
class ProbeEvent : public ASignalEvent<ProbeEvent>
{
public:
    int value = 0;
};

struct Recorder
{
    std::vector<std::string> calls;
    AEventHandle Add(const std::string& name)
    {
        // The value is noted before it is raised by one, so each entry shows what earlier
        // observers left behind. The lambda holds this, so the connection must end before the
        // Recorder does.
        return ProbeEvent::RegisterObserver(
            [this, name](ProbeEvent& e)
            {
                calls.push_back(name + std::to_string(e.value));
                ++e.value;
            });
    }
};

} // namespace

TEST(Event, RaiseWithoutObserversDoesNothing)
{
    ProbeEvent e;
    e.value = 5;
    e.Raise();
    EXPECT_EQ(e.value, 5);
}

TEST(Event, ObserversRunInConnectionOrderAndSeeEarlierChanges)
{
    Recorder r;
    AEventHandle a = r.Add("A");
    AEventHandle b = r.Add("B");
    ProbeEvent e;
    e.Raise();
    e.Raise();
    // The same event is raised twice and keeps its value: A sees 0 and B sees 1, then A sees 2 and
    // B sees 3.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A0", "B1", "A2", "B3"}));
    EXPECT_EQ(e.value, 4);
    a.Disconnect();
    b.Disconnect();
}

TEST(Event, HandlesShareTheirConnectionAndNeverDisconnectOnDestruction)
{
    Recorder r;
    {
        AEventHandle dropped = r.Add("D");
    }
    AEventHandle kept = r.Add("K");
    AEventHandle copy = kept;
    ProbeEvent().Raise();
    EXPECT_EQ(r.calls.size(), 2u);

    copy.Disconnect();
    EXPECT_FALSE(kept.IsConnected());
    kept.Disconnect();
    ProbeEvent::UnregisterObserver(copy);
    AEventHandle empty;
    empty.Disconnect();
    ProbeEvent().Raise();
    // Only the observer whose handle went out of scope is still called.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"D0", "K1", "D0"}));
    // No handle to the first observer is left, so clearing the whole signal is the way to remove
    // it before r is destroyed.
    ProbeEvent::GetSignal().disconnect_all_slots();
}

TEST(Event, LogEventCopiesKeepMessageAndLevel)
{
    ALogEvent e(LOG_ERROR, L"failed");
    ALogEvent copy(e);
    ALogEvent assigned(LOG_TRACE, L"");
    assigned = e;
    // The plain number pins the value of LOG_ERROR, so renumbering the levels fails here.
    EXPECT_EQ(copy.GetLogLevel(), 2);
    EXPECT_EQ(copy.GetMessage(), L"failed");
    EXPECT_EQ(assigned.GetLogLevel(), LOG_ERROR);
    EXPECT_EQ(assigned.GetMessage(), L"failed");

    // Callers that hold the level as a plain number build the same event.
    const int level = 3;
    ALogEvent numbered(level, L"numbered");
    EXPECT_EQ(numbered.GetLogLevel(), LOG_CRITICAL);
    EXPECT_EQ(numbered.GetMessage(), L"numbered");
}
