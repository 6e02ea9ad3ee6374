// ALuaClock: the time limit of a Lua state's runs, kept by a thread that has the state's own thread arm
// the state's hook at every instruction once a run's time is up.
#pragma once

#include <ZymCoreService/TProcessLocal.h>

#include <lua.hpp>

#include <atomic>
#include <cstdint>

#include <pthread.h>
#include <signal.h>
#include <time.h>

namespace ZymCore
{

namespace LuaSandbox
{

// A clock of a few milliseconds' resolution that costs next to nothing to read, in nanoseconds.
inline std::int64_t CoarseNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline std::int64_t PreciseNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace LuaSandbox

// One instruction of a script may read as much as the state holds (two long strings compared, a chain
// of colliding keys walked); a count hook that asks the clock every thousand instructions would reach
// such a run long after its time, and one that asks it at every instruction makes every script pay.
// Once the time is up, the clock's thread sends the run's thread a signal whose handler sets the
// state's hook to run at the next instruction, as the runtime allows a signal handler interrupting the
// state's own thread to; nothing touches the state from another thread. The signal is sent again, at
// growing intervals, while the hook has not run since (the runtime's count may have been written over
// by the instruction the signal interrupted): the hook that runs once the time is up stops the run and
// runs at every instruction from then on, and native code the run waits in is interrupted no more. An
// ordinary run that ends in time gets no signal.
//
// The signal is the program's: the one it names (UseSignal), else the first real-time signal from
// SIGRTMIN+2 up whose action is the default and that the thread making the first clock does not block.
// A run uses it only while its action is still the clock's handler and the run's thread does not block
// it: a program that handles or resets it keeps it, and the clocks then use none, with one line; the
// runs of a thread that blocks it go without, and those of the other threads keep it (one line the
// first time). No signal to choose is said once too. Without the signal, or beyond the runs at once
// that the handler can tell apart (one line too), a run past its time is stopped at the hook's next
// look at the clock, every thousand instructions at most.
//
// All but the thread is used from the state's thread. The thread belongs to the process that started
// it: a process forked from it starts one of its own at its first run and never touches the parent's.
class ALuaClock
{
public:
    // Starts the thread; throws std::system_error when it cannot be started.
    ALuaClock(lua_State* L, lua_Hook hook);
    ~ALuaClock();
    ALuaClock(const ALuaClock&) = delete;
    ALuaClock& operator=(const ALuaClock&) = delete;

    // A run begins on the calling thread with `seconds` to go: up at once for 0 or less, never for a
    // year or more or for no number. Called again during the run, the clock runs to the new time, with
    // the hook set as it was before the time was up.
    void Start(double seconds);
    // The run ended: nothing arms the hook for it once this returns.
    void Stop();
    // Whether the running run's time is up.
    bool Expired() const { return m_Expired.load(std::memory_order_acquire); }
    // The one signal the clocks of the process may send from now on, 0 for none; runs that begin
    // after use it. False, changing nothing, for a signal that is not real-time or that has a handler
    // other than the clocks'. The signal used before is given back its default action when no run is
    // under way, else keeps the clocks' handler, which ignores signals not of a clock.
    static bool UseSignal(int signal);

    // Sets the hook. Once the time is up, any hook set is called at every instruction.
    void SetHook(lua_Hook hook, int mask, int count);
    // Takes the hook off, for work that must be done even in a run past its limits, until Release puts
    // back the hook last set (at every instruction if the time ran out meanwhile). Not nested.
    void Hold();
    void Release();

private:
    class Watch;
    class Busy;
    class Alarm;

    static void OnAlarm(int signal, siginfo_t* info, void* context);
    // Sets the hook at every instruction, unless it is held off.
    void Arm();
    // Sets the state's hook from what was asked, whether it is held off and whether the time is up.
    void Apply();

    lua_State* const m_L;
    const lua_Hook m_Hook;
    lua_Hook m_WantedHook = nullptr;
    int m_WantedMask = 0;
    int m_WantedCount = 0;
    // Shared with the signal's handler, which interrupts the state's thread: while m_Busy the handler
    // leaves the run it would arm in m_Pending, for the end of the busy part to arm.
    std::atomic<bool> m_Busy{false};
    std::atomic<int> m_Pending{0};
    std::atomic<int> m_Run{0}; // the run the signal arms the hook of; 0 between runs
    std::atomic<bool> m_Armed{false};
    std::atomic<bool> m_Held{false};
    int m_Slot = -1;      // where the signal's handler finds this clock during a run
    pthread_t m_Target{}; // the run's thread
    int m_Signal = 0;     // the signal of the run; 0 when it has none
    std::atomic<bool> m_Expired{false};
    // The hook asked for runs at every instruction, as it does once it stopped the run: no signal is
    // needed to have it run at the next one.
    std::atomic<bool> m_EveryInstruction{false};
    TProcessLocal<Watch> m_Watch;
};

} // namespace ZymCore
