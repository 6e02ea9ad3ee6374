// ALuaClock: the thread that keeps the time limit of a Lua state's runs.
#include "ALuaClock.h"

namespace ZymCore
{

namespace
{

// After arming the hook, the thread arms it again this often until the run ends.
constexpr std::chrono::milliseconds Rearm(2);
// A time limit of this many seconds or more keeps no deadline.
constexpr double LongestLimit = 365.0 * 24 * 3600;

} // namespace

ALuaClock::ALuaClock(lua_State* L, lua_Hook hook) : m_L(L), m_Hook(hook)
{
    m_Thread = std::thread(&ALuaClock::Watch, this);
}

ALuaClock::~ALuaClock()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Wake.notify_one();
    m_Thread.join();
}

void ALuaClock::Start(double seconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Expired.store(false, std::memory_order_relaxed);
    m_Running = seconds < LongestLimit;
    if (!m_Running)
        return;
    const auto now = Clock::now();
    m_Deadline =
        seconds > 0
            ? now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))
            : now;
    // A thread that waits for a later deadline, or for none, waits for this one instead.
    if (m_Deadline < m_Waiting)
        m_Wake.notify_one();
}

void ALuaClock::Stop()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Running = false;
    m_Expired.store(false, std::memory_order_relaxed);
}

void ALuaClock::SetHook(lua_Hook hook, int mask, int count)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    Set(hook, mask, count);
}

void ALuaClock::Hold()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Held = true;
    m_HeldHook = lua_gethook(m_L);
    m_HeldMask = lua_gethookmask(m_L);
    m_HeldCount = lua_gethookcount(m_L);
    lua_sethook(m_L, nullptr, 0, 0);
}

void ALuaClock::Release()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Held = false;
    Set(m_HeldHook, m_HeldMask, m_HeldCount);
}

void ALuaClock::Set(lua_Hook hook, int mask, int count)
{
    if (hook && Expired())
    {
        mask |= LUA_MASKCOUNT;
        count = 1;
    }
    lua_sethook(m_L, hook, mask, count);
}

void ALuaClock::Watch()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Quit)
    {
        if (!m_Running)
        {
            m_Waiting = Clock::time_point::max();
            m_Wake.wait(lock);
            continue;
        }
        const auto now = Clock::now();
        if (now < m_Deadline)
        {
            m_Waiting = m_Deadline;
            m_Wake.wait_until(lock, m_Waiting);
            continue;
        }
        m_Expired.store(true, std::memory_order_release);
        if (!m_Held)
            lua_sethook(m_L, m_Hook, LUA_MASKCOUNT | LUA_MASKCALL, 1);
        m_Waiting = now + Rearm;
        m_Wake.wait_until(lock, m_Waiting);
    }
}

} // namespace ZymCore
