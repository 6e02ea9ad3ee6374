// The budget of a Lua state's runs played on a stand-in for the state: which limit stops a run and with
// which message, what is afforded and when the budget collects first, and what outside a run does.
#include "src/ALuaBudget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace ZymCore;
using LuaSandbox::Stop;

namespace
{

constexpr std::size_t MiB = std::size_t(1) << 20;
constexpr std::int64_t Millisecond = 1000000;
constexpr std::int64_t Second = 1000 * Millisecond;

// Limits whose messages tell a fraction from a whole number.
constexpr std::size_t Cap = 7 * MiB / 2;
constexpr std::uint64_t Instructions = 1000;
constexpr double Seconds = 2.5;

const char* const MemoryStop = "Script stopped: it needed more than 3.5 MiB";
const char* const InstructionStop = "Script stopped: it ran more than 1000 instructions";
const char* const TimeStop = "Script stopped: it ran longer than 2.5 s";

// What the host raised as the run's error.
struct Raised
{
    std::string message;
};

// A run without a state: the test sets what the budget reads and reads what the budget had it do. Its
// collector frees the garbage and settles an overdraft as the state's collector does.
class FakeRun final : public ALuaBudget::Host
{
public:
    bool inRun = true;
    std::size_t luaHeap = 0;
    // What a full collection frees of the Lua heap, and of the process heap (finalizers that free native
    // memory).
    std::size_t garbage = 0;
    std::size_t heapFreed = 0;
    std::size_t native = 0;
    bool timeUp = false;
    bool overdrawn = false;
    // Both clocks read this.
    std::int64_t now = 1000 * Second;
    std::size_t processHeap = 64 * MiB;
    std::string position = "script:3:";

    ALuaBudget* budget = nullptr;
    int collections = 0;
    int everyInstruction = 0;
    std::vector<double> clockStarts;

    bool InRun() const override { return inRun; }
    std::size_t LuaHeap() const override { return luaHeap; }
    std::size_t Native() const override { return native; }
    std::string Position() const override { return position; }
    void HookEveryInstruction() override { ++everyInstruction; }
    void RaiseError(const char* message) override { throw Raised{message}; }
    bool TimeUp() const override { return timeUp; }
    void StartClock(double seconds) override { clockStarts.push_back(seconds); }
    void SettleOverdraft() override
    {
        if (!overdrawn)
            return;
        overdrawn = false;
        TakeWeakKeysAndCollect();
        if (luaHeap + budget->Outside() > budget->MemoryLimit())
            budget->Trip(Stop::Memory);
    }
    void TakeWeakKeysAndCollect() override
    {
        ++collections;
        luaHeap -= garbage;
        garbage = 0;
        processHeap -= heapFreed;
        heapFreed = 0;
        budget->Collected(luaHeap + native);
    }
    std::int64_t CoarseNow() const override { return now; }
    std::int64_t PreciseNow() const override { return now; }
    std::size_t ProcessHeap() const override { return processHeap; }
};

// A run begun as the sandbox begins one: a fresh budget, the heap's growth counted from now.
struct PlayedRun
{
    FakeRun run;
    ALuaBudget budget{run};
    std::int64_t started;
    std::size_t heapAtStart;

    PlayedRun()
    {
        run.budget = &budget;
        run.inRun = false;
        budget.SetMemoryLimit(Cap);
        budget.SetInstructionLimit(Instructions);
        budget.SetTimeLimit(Seconds);
        run.inRun = true;
        budget.Restart();
        budget.StartHeapGrowth();
        started = run.now;
        heapAtStart = run.processHeap;
    }

    void At(std::int64_t elapsed) { run.now = started + elapsed; }
    void HeapGrownBy(std::int64_t bytes) { run.processHeap = std::size_t(std::int64_t(heapAtStart) + bytes); }
};

// The message `call` raised through the host; empty when it raised none.
std::string RaisedBy(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Raised& raised)
    {
        return raised.message;
    }
    return std::string();
}

// A run stopped with `message`, set up as the first stop sets it: the hook at every instruction, the
// position where the run was; or not stopped at all.
void ExpectStop(const PlayedRun& played, const std::string& message)
{
    EXPECT_EQ(played.budget.StopMessage(), message);
    EXPECT_EQ(played.budget.IsStopped(), !message.empty());
    EXPECT_EQ(played.run.everyInstruction, message.empty() ? 0 : 1);
    EXPECT_EQ(played.budget.StopPosition(), message.empty() ? "" : played.run.position);
}

} // namespace

// The hook's check, and long native work's (IsSpent, which never collects): what the state holds
// first, then the instructions, then the time, then the process heap's growth at its next measure.
TEST(LuaBudget, TheFirstLimitPassedStopsTheRun)
{
    enum Asker
    {
        Hook,
        NativeWork
    };
    const struct
    {
        const char* name;
        Asker asker;
        std::size_t luaHeap, garbage, native;
        std::uint64_t executed;
        bool timeUp;
        std::int64_t elapsed;
        // What the process heap grew by, and what a collection gives back of it.
        std::int64_t heapGrowth;
        std::size_t heapFreed;
        std::string message;
        int collections;
    } rows[] = {
        {"every limit reached, none passed", Hook, Cap / 2, 0, Cap / 2, Instructions, false, 5 * Second / 2,
         Cap, 0, "", 0},
        {"the Lua heap past the cap", Hook, Cap + 1, 0, 0, 0, false, 0, 0, 0, MemoryStop, 1},
        {"native memory takes the state past the cap", Hook, MiB, 0, Cap - MiB + 1, 0, false, 0, 0, 0,
         MemoryStop, 1},
        {"past the cap until garbage is collected", Hook, 5 * MiB, 2 * MiB, 0, 0, false, 0, 0, 0, "", 1},
        {"native work past the cap does not collect", NativeWork, 5 * MiB, 2 * MiB, 0, 0, false, 0, 0, 0,
         MemoryStop, 0},
        {"an instruction past the limit", Hook, 0, 0, 0, Instructions + 1, false, 0, 0, 0, InstructionStop,
         0},
        {"the clock's time up", Hook, 0, 0, 0, 0, true, 0, 0, 0, TimeStop, 0},
        {"the time passed, the clock silent", Hook, 0, 0, 0, 0, false, 5 * Second / 2 + 1, 0, 0, TimeStop, 0},
        {"the process heap past the cap at a measure due", Hook, 0, 0, 0, 0, false, 5 * Millisecond,
         std::int64_t(Cap) + 1, 0, MemoryStop, 1},
        // Measured again at once: what finalizers freed counts before the next measure is due.
        {"the process heap past the cap until finalizers free it", Hook, 0, 0, 0, 0, false, 5 * Millisecond,
         std::int64_t(Cap) + 1, MiB, "", 1},
        {"the process heap past the cap before a measure is due", Hook, 0, 0, 0, 0, false, 4 * Millisecond,
         std::int64_t(Cap) + 1, 0, "", 0},
        {"a process heap smaller than at the start", Hook, MiB, 0, 0, 0, false, 5 * Millisecond,
         -std::int64_t(8 * MiB), 0, "", 0},
        {"memory before instructions and time", Hook, Cap + 1, 0, 0, Instructions + 1, true, 3 * Second, 0, 0,
         MemoryStop, 1},
        {"instructions before time", Hook, 0, 0, 0, Instructions + 1, true, 3 * Second, 0, 0, InstructionStop,
         0},
        {"time before the process heap", Hook, 0, 0, 0, 0, true, 5 * Millisecond, std::int64_t(Cap) + 1, 0,
         TimeStop, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        PlayedRun played;
        played.run.luaHeap = row.luaHeap;
        played.run.garbage = row.garbage;
        played.run.native = row.native;
        played.budget.Count(row.executed);
        played.run.timeUp = row.timeUp;
        played.At(row.elapsed);
        played.HeapGrownBy(row.heapGrowth);
        played.run.heapFreed = row.heapFreed;
        if (row.asker == Hook)
            played.budget.CheckBetweenInstructions();
        else
            EXPECT_EQ(played.budget.IsSpent(), !row.message.empty());
        ExpectStop(played, row.message);
        EXPECT_EQ(played.run.collections, row.collections);
    }
}

// The stop keeps the limit that stopped the run and where it was, whatever the limits and the run do
// after it, until the budget restarts.
TEST(LuaBudget, OnlyTheFirstStopCounts)
{
    const struct
    {
        const char* name;
        std::function<void(PlayedRun&)> pass;
        const char* message;
    } rows[] = {
        {"instructions", [](PlayedRun& p) { p.budget.Count(Instructions + 1); }, InstructionStop},
        {"time", [](PlayedRun& p) { p.run.timeUp = true; }, TimeStop},
        {"memory", [](PlayedRun& p) { p.run.luaHeap = Cap + 1; }, MemoryStop},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        PlayedRun played;
        row.pass(played);
        played.budget.CheckBetweenInstructions();
        ExpectStop(played, row.message);

        // Every other limit passed, under limits of other values, somewhere else.
        played.run.position = "script:9:";
        played.budget.SetMemoryLimit(MiB);
        played.budget.SetInstructionLimit(10);
        played.budget.SetTimeLimit(1);
        played.run.luaHeap = 2 * MiB;
        played.budget.Count(Instructions);
        played.run.timeUp = true;
        played.At(5 * Second);
        played.budget.Trip(Stop::Memory);
        played.budget.CheckBetweenInstructions();
        EXPECT_EQ(RaisedBy([&] { played.budget.RaiseStop(); }), row.message);
        EXPECT_EQ(played.budget.StopMessage(), row.message);
        EXPECT_EQ(played.budget.StopPosition(), "script:3:");
        EXPECT_EQ(played.run.everyInstruction, 1);

        played.budget.Restart();
        EXPECT_FALSE(played.budget.IsStopped());
        EXPECT_EQ(played.budget.StopMessage(), "");
        EXPECT_EQ(played.budget.StopPosition(), "");
        EXPECT_EQ(RaisedBy([&] { played.budget.RaiseStop(); }), "");
    }
}

// What a restart counts afresh: the instructions, the time from the restart, the collections.
TEST(LuaBudget, ARestartCountsTheRunAfresh)
{
    PlayedRun played;
    played.budget.Count(Instructions);
    played.At(2 * Second);
    played.run.luaHeap = Cap + MiB / 4;
    played.run.garbage = MiB / 2;
    EXPECT_TRUE(played.budget.Afford(MiB / 4));
    EXPECT_EQ(played.run.collections, 1);

    played.budget.Restart();
    played.budget.Count(Instructions);
    played.At(4 * Second);
    // Within an eighth of the cap of what the last collection left, but in a run of its own.
    played.run.luaHeap = Cap + MiB / 8;
    played.run.garbage = MiB / 2;
    EXPECT_TRUE(played.budget.Afford(MiB / 4));
    EXPECT_EQ(played.run.collections, 2);
    played.budget.CheckBetweenInstructions();
    ExpectStop(played, "");
}

// Outside a run no limit reaches anything: the work between runs is bounded otherwise.
TEST(LuaBudget, OutsideARunNothingTripsOrIsCharged)
{
    const struct
    {
        const char* name;
        std::function<void(ALuaBudget&)> call;
    } rows[] = {
        {"a trip", [](ALuaBudget& b) { b.Trip(Stop::Time); }},
        {"a charge", [](ALuaBudget& b) { b.Charge(Instructions * 10); }},
        {"native work's question", [](ALuaBudget& b) { EXPECT_FALSE(b.IsSpent()); }},
        {"a request of every byte there is",
         [](ALuaBudget& b) { EXPECT_TRUE(b.Afford(std::numeric_limits<std::size_t>::max())); }},
        {"a new time limit", [](ALuaBudget& b) { b.SetTimeLimit(10); }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        PlayedRun played;
        played.run.inRun = false;
        played.run.luaHeap = 2 * Cap;
        played.run.overdrawn = true;
        played.run.timeUp = true;
        played.budget.Count(Instructions + 1);
        played.At(3 * Second);
        EXPECT_EQ(RaisedBy([&] { row.call(played.budget); }), "");
        ExpectStop(played, "");
        EXPECT_EQ(played.run.collections, 0);
        EXPECT_TRUE(played.run.clockStarts.empty());
    }
}

// A request fits beside what the run uses (what the state holds, or the process heap's growth); past
// the cap the budget collects first, and refuses, stopping the run, only what still does not fit.
TEST(LuaBudget, AffordCollectsBeforeItRefuses)
{
    const struct
    {
        const char* name;
        bool stopped, overdrawn;
        std::size_t luaHeap, garbage, native;
        std::int64_t heapGrowth;
        std::size_t bytes;
        bool afforded;
        int collections;
        std::string message;
    } rows[] = {
        {"a request that just fits", false, false, MiB, 0, MiB / 2, 0, 2 * MiB, true, 0, ""},
        {"a byte more, nothing to collect", false, false, MiB, 0, MiB / 2, 0, 2 * MiB + 1, false, 1,
         MemoryStop},
        {"a byte more, which the collection frees", false, false, MiB, MiB / 2, MiB / 2, 0, 2 * MiB + 1, true,
         1, ""},
        {"the process heap grew by more than the state holds", false, false, MiB / 2, 0, 0, 3 * MiB, MiB,
         false, 1, MemoryStop},
        {"every byte there is", false, false, MiB, MiB / 2, 0, 0, std::numeric_limits<std::size_t>::max(),
         false, 1, MemoryStop},
        {"an overdraft the collection settles", false, true, 4 * MiB, 2 * MiB, 0, 0, MiB, true, 1, ""},
        {"an overdraft the collection does not settle", false, true, 4 * MiB, 0, 0, 0, 0, false, 1,
         MemoryStop},
        {"a stopped run", true, false, 0, 0, 0, 0, 1, false, 0, TimeStop},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        PlayedRun played;
        if (row.stopped)
            played.budget.Trip(Stop::Time);
        played.run.overdrawn = row.overdrawn;
        played.run.luaHeap = row.luaHeap;
        played.run.garbage = row.garbage;
        played.run.native = row.native;
        played.HeapGrownBy(row.heapGrowth);
        played.At(5 * Millisecond);
        EXPECT_EQ(played.budget.Afford(row.bytes), row.afforded);
        EXPECT_EQ(played.run.collections, row.collections);
        ExpectStop(played, row.message);
    }
}

// A run that holds nearly the cap is not collected at every request: only once it uses an eighth of
// the cap more than after the last collection.
TEST(LuaBudget, AffordCollectsAgainOnlyAnEighthOfTheCapLater)
{
    const struct
    {
        const char* name;
        std::size_t grown;
        // The call's own allocation went past the cap: it is collected whatever the run used.
        bool overdrawn;
        bool afforded;
        int collections;
    } rows[] = {
        {"an eighth of the cap more", Cap / 8, false, false, 1},
        {"a byte past an eighth of the cap more", Cap / 8 + 1, false, true, 2},
        {"an eighth of the cap more, overdrawn", Cap / 8, true, true, 2},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        PlayedRun played;
        played.run.luaHeap = 4 * MiB;
        played.run.garbage = MiB;
        ASSERT_TRUE(played.budget.Afford(MiB / 4));
        ASSERT_EQ(played.run.luaHeap, 3 * MiB);

        played.run.luaHeap += row.grown;
        played.run.garbage = row.grown;
        played.run.overdrawn = row.overdrawn;
        EXPECT_EQ(played.budget.Afford(MiB / 2), row.afforded);
        EXPECT_EQ(played.run.collections, row.collections);
        ExpectStop(played, row.afforded ? "" : MemoryStop);
    }
}

// Native work charges its steps and learns of the stop as the run's error, raised again at every
// charge once a limit tripped; its question (IsSpent) only answers.
TEST(LuaBudget, ChargesRaiseTheStopThroughTheRun)
{
    PlayedRun played;
    EXPECT_EQ(RaisedBy([&] { played.budget.Charge(Instructions); }), "");
    EXPECT_FALSE(played.budget.IsSpent());
    EXPECT_EQ(RaisedBy([&] { played.budget.Charge(1); }), InstructionStop);
    EXPECT_EQ(RaisedBy([&] { played.budget.Charge(0); }), InstructionStop);
    bool spent = false;
    EXPECT_EQ(RaisedBy([&] { spent = played.budget.IsSpent(); }), "");
    EXPECT_TRUE(spent);
    ExpectStop(played, InstructionStop);
}

// A new time limit in a run: the clock runs to it from the run's start, and the hook's own reckoning
// of the time reads it.
TEST(LuaBudget, ANewTimeLimitRunsFromTheRunsStart)
{
    PlayedRun played;
    played.At(Second);
    played.budget.SetTimeLimit(5);
    ASSERT_EQ(played.run.clockStarts.size(), 1u);
    EXPECT_DOUBLE_EQ(played.run.clockStarts[0], 4);

    played.At(5 * Second);
    played.budget.CheckBetweenInstructions();
    ExpectStop(played, "");
    played.At(5 * Second + 1);
    played.budget.CheckBetweenInstructions();
    EXPECT_EQ(played.budget.StopMessage(), "Script stopped: it ran longer than 5 s");
}

// What the run uses beside the Lua heap, which the allocator adds to a large request: the native
// memory of what the state holds, or what the process heap grew by past the Lua heap as it was at the
// heap's measure, whichever is more.
TEST(LuaBudget, OutsideTheLuaHeap)
{
    const struct
    {
        const char* name;
        std::size_t luaHeapAtMeasure, luaHeapNow, native;
        std::int64_t heapGrowth;
        std::size_t outside;
    } rows[] = {
        {"native memory more than the growth past the Lua heap", MiB, MiB, MiB, 3 * MiB / 2, MiB},
        {"growth past the Lua heap more than native memory", MiB, MiB, MiB, 3 * MiB, 2 * MiB},
        {"the Lua heap as it was at the measure", MiB, 3 * MiB, 0, 3 * MiB, 2 * MiB},
        {"a heap grown by less than the Lua heap", 2 * MiB, 2 * MiB, 0, MiB, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        PlayedRun played;
        played.run.luaHeap = row.luaHeapAtMeasure;
        played.run.native = row.native;
        played.HeapGrownBy(row.heapGrowth);
        played.At(5 * Millisecond);
        ASSERT_TRUE(played.budget.Afford(0));
        played.run.luaHeap = row.luaHeapNow;
        EXPECT_EQ(played.budget.Outside(), row.outside);
    }
}
