// ALuaBudget: the limits of the Lua state's runs in instructions, time and memory, what a run has used
// of them, and the stop once it passed one.
#pragma once

#include <ZymScriptLua/ALuaState.h>

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZymCore
{

namespace LuaSandbox
{

enum class Stop
{
    None,
    Instructions,
    Time,
    Memory
};

// The number as "%g" writes it.
std::string FormatNumber(double value);

// "<chunk>:<line>:" of the innermost Lua function on the stack, from `level` outwards; empty when no
// Lua function runs. Reads the stack only: it allocates nothing, so the allocator may call it.
std::string InnermostPosition(lua_State* L, int level);

} // namespace LuaSandbox

// The budget of the outermost run, which the runs nested in it draw on: the instructions it ran (the
// hook counts them, native work charges its steps), the time since it began, and the memory it uses:
// what the state holds, or what the process heap grew by since the run began (what the API allocates
// for the script), whichever is more. The first limit a run passes stops it: the hook raises the stop
// at every instruction from then on. Part of the state's sandbox (ALuaState::Sandbox), which it asks
// and sets only through Host.
class ALuaBudget
{
public:
    // What the budget asks of the state whose runs it bounds, and the little it has the state do: the
    // state's sandbox, or a stand-in that plays a run without a state. Its questions are asked at every
    // check of the hook and every request a native call affords: they are cheap and allocate nothing.
    class Host
    {
    public:
        // Whether a run is under way: outside one nothing trips, nothing is charged and all is afforded.
        virtual bool InRun() const = 0;
        // The bytes of the Lua heap.
        virtual std::size_t LuaHeap() const = 0;
        // The native memory of the objects the state holds (shapes, point lists), beside the Lua heap.
        virtual std::size_t Native() const = 0;
        // "<chunk>:<line>:" of the innermost Lua function running; empty when none runs.
        virtual std::string Position() const = 0;
        // From now on the hook runs at every instruction, where it raises the stop.
        virtual void HookEveryInstruction() = 0;
        // Raises `message` as the run's error. Does not return: it unwinds past the caller's frames
        // without running their destructors.
        virtual void RaiseError(const char* message) = 0;
        // Whether the clock that keeps the run's time (ALuaClock) says its time is up; false without one.
        virtual bool TimeUp() const = 0;
        // The clock runs `seconds` from now; nothing without one.
        virtual void StartClock(double seconds) = 0;
        // When an allocation was granted beyond the cap (ALuaCollector::Overdraw): collects, then trips the
        // memory limit if the run still uses more than the cap. Nothing otherwise.
        virtual void SettleOverdraft() = 0;
        // Takes weak keys away and collects fully; the collector reports what the run used then
        // (Collected).
        virtual void TakeWeakKeysAndCollect() = 0;
        // The clocks, in nanoseconds: CoarseNow and PreciseNow (ALuaClock.h).
        virtual std::int64_t CoarseNow() const = 0;
        virtual std::int64_t PreciseNow() const = 0;
        // Bytes the process has allocated on its heap (ProcessHeapInUse).
        virtual std::size_t ProcessHeap() const = 0;

        // The Lua heap and the native memory of the objects the state holds.
        std::size_t Held() const { return LuaHeap() + Native(); }

    protected:
        ~Host() = default;
    };

    explicit ALuaBudget(Host& host) : m_Host(host) {}
    ALuaBudget(const ALuaBudget&) = delete;
    ALuaBudget& operator=(const ALuaBudget&) = delete;

    // The budget of the state's sandbox.
    static ALuaBudget& Of(lua_State* L);

    std::size_t MemoryLimit() const { return m_MemoryLimit; }
    void SetMemoryLimit(std::size_t bytes) { m_MemoryLimit = bytes; }
    std::uint64_t InstructionLimit() const { return m_InstructionLimit; }
    void SetInstructionLimit(std::uint64_t instructions) { m_InstructionLimit = instructions; }
    double TimeLimit() const { return m_TimeLimit; }
    // Inside a run, the run's clock runs to the new limit from the run's start.
    void SetTimeLimit(double seconds);

    // A fresh budget, at the start of the outermost run and at its end: no stop, nothing used, the time
    // counted from now.
    void Restart();
    // The outermost run's heap growth counts from the process heap as it is now.
    void StartHeapGrowth();

    // The hook counts the instructions of its interval.
    void Count(std::uint64_t instructions) { m_Executed += instructions; }

    // Records the first limit a run passes and makes the hook raise the stop at every instruction.
    void Trip(LuaSandbox::Stop kind);

    // Trips the first limit the run has passed. The process heap counts what the API allocates for
    // the script (lists, shapes) beside the Lua heap: its growth since the run began is held to the
    // same cap.
    void Check();

    // Check, from the hook: between instructions, on the state's own thread, where it may collect
    // (FitsOnceCollected).
    void CheckBetweenInstructions();

    // Long native work inside a run asks here whether the run has passed a limit.
    bool IsSpent();

    // Whether `bytes` more fit in the run's cap, beside what the state holds and what the process heap
    // grew by since the run began.
    bool Afford(std::size_t bytes);

    // Charged by the pattern matcher: its steps count as instructions.
    void Charge(std::uint64_t steps);

    bool IsStopped() const { return m_Stop != LuaSandbox::Stop::None; }
    std::string StopMessage() const;
    // Where the run was when the limit tripped; the message handler moves it to the line where each
    // enclosing run is stopped.
    const std::string& StopPosition() const { return m_StopPosition; }
    void SetStopPosition(const std::string& position) { m_StopPosition = position; }

    // Raises the stop as a Lua error when a limit has tripped; returns otherwise.
    void RaiseStop();

    // What the run uses beside the Lua heap now: the native memory of what the state holds, or what
    // the process heap grew by past the Lua heap at its last measure, whichever is more. With the Lua
    // heap it is Used() as of now.
    std::size_t Outside() const;

    // The collector collected fully: what the run used (Used) then.
    void Collected(std::size_t used) { m_UsedAfterCollection = used; }

private:
    // What the process heap grew by since the run began, at the last measure.
    std::size_t HeapGrowth() const { return m_Heap > m_HeapAtStart ? m_Heap - m_HeapAtStart : 0; }

    // What the cap holds the run to: what the state holds, or the heap's growth at its last measure.
    std::size_t Used() const;

    // Whether what the state holds, and `more`, fit the cap once the objects no script holds are
    // collected. The native memory of a dropped shape is freed by its finalizer, which only a collection
    // runs, and the collector's cycles leave garbage behind that the process heap counts, with the
    // allocator's own overhead: without this a script that makes and drops objects would be stopped
    // for what it let go. A collection comes only once what the run uses (Used) has grown by an eighth
    // of the cap since the last one, so that a script holding nearly the cap does not collect at every
    // call. Only on the state's own thread: between instructions, or in a call of the script that asks
    // whether it can afford more.
    bool FitsOnceCollected(std::size_t more);

    // Measures the process heap. Its cost depends on the heap's shape: the next measure is due only
    // once many times what this one took has passed, so measures take a bounded share of a run.
    void MeasureHeap();

    Host& m_Host;

    std::size_t m_MemoryLimit = ALuaState::DefaultMemoryLimit;
    std::uint64_t m_InstructionLimit = ALuaState::DefaultInstructionLimit;
    double m_TimeLimit = ALuaState::DefaultTimeLimit;

    // Of the outermost run.
    std::uint64_t m_Executed = 0;
    std::int64_t m_Started = 0;
    std::size_t m_HeapAtStart = 0;
    // The process heap at its last measure, and when the next one is due (PreciseNow's clock).
    std::size_t m_Heap = 0;
    std::int64_t m_NextHeapCheck = 0;
    // The Lua heap at the process heap's last measure.
    std::size_t m_InUseAtMeasure = 0;
    LuaSandbox::Stop m_Stop = LuaSandbox::Stop::None;
    std::string m_StopPosition; // where the run was when the limit tripped
    std::size_t m_StoppedLimit = 0;
    double m_StoppedTime = 0;
    std::uint64_t m_StoppedInstructions = 0;
    // The hook or a call of the script runs on the state's thread: it may collect (FitsOnceCollected).
    bool m_Collectable = false;
    // What the run used (Used) after its last full collection; none before one in this run.
    std::size_t m_UsedAfterCollection = 0;
};

} // namespace ZymCore
