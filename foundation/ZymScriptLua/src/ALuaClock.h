// ALuaClock: the time limit of a Lua state's runs, kept by a thread that arms the state's hook at every
// instruction once a run's time is up.
#pragma once

#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ZymCore
{

// One instruction of a script may read hundreds of megabytes (two long strings compared, a chain of
// colliding keys walked); a count hook that asks the clock every thousand instructions would reach such
// a run seconds late, and one that asks it at every instruction makes every script pay. The clock's
// thread sets the state's hook once the time is up, as the runtime allows a signal handler to, so that
// the run meets its hook after the instruction it is in, whatever the count hook's interval.
//
// The state's hook is written by the clock's thread and by the state's own thread, always through this
// object and under its lock; the runtime reads it between instructions without a lock, as it does for a
// hook set by a signal. The thread arms the hook only between Start and Stop of one run and never while
// the hook is held off (Hold), re-arms it every few milliseconds until the run ends (the runtime's count
// may have been written over by the instruction that read it), and is joined by the destructor, before
// the state closes.
class ALuaClock
{
public:
    // Starts the thread; throws std::system_error when it cannot be started.
    ALuaClock(lua_State* L, lua_Hook hook);
    ~ALuaClock();
    ALuaClock(const ALuaClock&) = delete;
    ALuaClock& operator=(const ALuaClock&) = delete;

    // A run begins with `seconds` to go: up at once for 0 or less, never for a year or more or for no
    // number.
    void Start(double seconds);
    // The run ended: nothing arms the hook for it once this returns.
    void Stop();
    // Whether the running run's time is up.
    bool Expired() const { return m_Expired.load(std::memory_order_acquire); }

    // Sets the hook from the state's thread. Once the time is up, any hook set is called at every
    // instruction.
    void SetHook(lua_Hook hook, int mask, int count);
    // Takes the hook off, for work that must be done even in a run past its limits, until Release puts
    // back the hook there was (at every instruction if the time ran out meanwhile). Not nested.
    void Hold();
    void Release();

private:
    using Clock = std::chrono::steady_clock;

    void Watch();
    // With the lock held.
    void Set(lua_Hook hook, int mask, int count);

    lua_State* const m_L;
    const lua_Hook m_Hook;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Quit = false;
    bool m_Running = false; // between Start and Stop, with a deadline
    bool m_Held = false;
    Clock::time_point m_Deadline;
    // When the thread wakes next when it waits for nothing sooner; max while it waits for Start.
    Clock::time_point m_Waiting = Clock::time_point::max();
    lua_Hook m_HeldHook = nullptr;
    int m_HeldMask = 0;
    int m_HeldCount = 0;
    std::atomic<bool> m_Expired{false};
    std::thread m_Thread;
};

} // namespace ZymCore
