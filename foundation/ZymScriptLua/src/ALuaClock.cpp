// ALuaClock: the thread that keeps the time limit of a Lua state's runs, and the signal it sends.
#include "ALuaClock.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace ZymCore
{

namespace
{

using Clock = std::chrono::steady_clock;

// Once the time is up, the signal is sent again this often until the run ends.
constexpr std::chrono::milliseconds Rearm(2);
// A time limit of this many seconds or more keeps no deadline.
constexpr double LongestLimit = 365.0 * 24 * 3600;

// The runs under way in the process, found by the signal's handler through the number the signal
// carries: its low bits name the slot, the rest tell this run from earlier runs of the slot. A slot is
// taken and given back by the run's own thread, which the signal interrupts: a number that matches
// names a run that is still under way, and a late signal of a run that ended finds no match.
constexpr int SlotBits = 8;
constexpr int Slots = 1 << SlotBits;
struct Slot
{
    std::atomic<int> run{0}; // 0 when free
    ALuaClock* clock = nullptr;
};
Slot s_Slots[Slots];
std::atomic<unsigned> s_Runs{0};
constexpr int Taken = -1;

int TakeSlot()
{
    for (int index = 0; index < Slots; ++index)
    {
        int free = 0;
        if (s_Slots[index].run.compare_exchange_strong(free, Taken, std::memory_order_acquire))
            return index;
    }
    return -1;
}

// A number for a new run in `slot`, never 0 nor Taken.
int NewRun(int slot)
{
    const unsigned count = s_Runs.fetch_add(1, std::memory_order_relaxed) % (1u << (30 - SlotBits)) + 1;
    return int(count << SlotBits) | slot;
}

} // namespace

// Keeps the deadline of the runs of one clock in one process, and signals the run's thread once it is
// past.
class ALuaClock::Watch
{
public:
    // A real-time signal that nothing in the process handled when the first clock was made, with the
    // clock's handler; 0 when there was none.
    static int AlarmSignal()
    {
        static const int chosen = []
        {
            for (int signal = SIGRTMIN + 2; signal <= SIGRTMAX; ++signal)
            {
                struct sigaction current;
                if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
                    current.sa_handler != SIG_DFL)
                    continue;
                struct sigaction action = {};
                action.sa_sigaction = &ALuaClock::OnAlarm;
                sigemptyset(&action.sa_mask);
                action.sa_flags = SA_SIGINFO | SA_RESTART;
                if (::sigaction(signal, &action, nullptr) == 0)
                    return signal;
            }
            return 0;
        }();
        return chosen;
    }

    explicit Watch(ALuaClock& clock) : m_Clock(clock) { m_Thread = std::thread(&Watch::Run, this); }
    ~Watch()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }

    // With no deadline when `running` is false.
    void Start(bool running, Clock::time_point deadline, pthread_t target, int run)
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Clock.m_Expired.store(false, std::memory_order_relaxed);
        m_Running = running;
        m_Deadline = deadline;
        m_Target = target;
        m_Run = run;
        // A thread that waits for a later deadline, or for none, waits for this one instead.
        if (m_Running && m_Deadline < m_Waiting)
            m_Wake.notify_one();
    }
    void Stop()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Running = false;
        m_Clock.m_Expired.store(false, std::memory_order_relaxed);
    }

private:
    void Run()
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
            m_Clock.m_Expired.store(true, std::memory_order_release);
            if (const int signal = AlarmSignal(); signal > 0 && m_Run != 0)
            {
                union sigval value;
                value.sival_int = m_Run;
                ::pthread_sigqueue(m_Target, signal, value);
            }
            m_Waiting = now + Rearm;
            m_Wake.wait_until(lock, m_Waiting);
        }
    }

private:
    ALuaClock& m_Clock;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Quit = false;
    bool m_Running = false; // between Start and Stop, with a deadline
    Clock::time_point m_Deadline;
    // When the thread wakes next when it waits for nothing sooner; max while it waits for Start.
    Clock::time_point m_Waiting = Clock::time_point::max();
    pthread_t m_Target = pthread_t();
    int m_Run = 0;
    std::thread m_Thread;
};

// The part of the state's thread's work that the signal's handler must not interrupt: an alarm that
// comes meanwhile is left for its end.
class ALuaClock::Busy
{
public:
    explicit Busy(ALuaClock& clock) : m_Clock(clock) { m_Clock.m_Busy.store(true); }
    ~Busy()
    {
        m_Clock.m_Busy.store(false);
        const int pending = m_Clock.m_Pending.exchange(0);
        if (pending != 0 && pending == m_Clock.m_Run.load())
            m_Clock.Arm();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ALuaClock& m_Clock;
};

ALuaClock::ALuaClock(lua_State* L, lua_Hook hook) : m_L(L), m_Hook(hook)
{
    Watch::AlarmSignal();
    m_Watch.Get(*this);
}

ALuaClock::~ALuaClock()
{
    if (m_Slot >= 0)
        s_Slots[m_Slot].run.store(0, std::memory_order_release);
}

void ALuaClock::OnAlarm(int, siginfo_t* info, void*)
{
    if (info->si_code != SI_QUEUE || info->si_pid != ::getpid())
        return;
    const int run = info->si_value.sival_int;
    Slot& slot = s_Slots[run & (Slots - 1)];
    if (run == 0 || slot.run.load(std::memory_order_acquire) != run)
        return;
    const int error = errno;
    ALuaClock& clock = *slot.clock;
    if (clock.m_Busy.load())
        clock.m_Pending.store(run);
    else
        clock.Arm();
    errno = error;
}

void ALuaClock::Start(double seconds)
{
    Watch* watch = nullptr;
    try
    {
        // Made afresh in a process forked from the one whose thread kept the earlier runs.
        watch = &m_Watch.Get(*this);
    }
    catch (const std::system_error&)
    {
        // Without the thread the hook's own look at the time stops the run, at its interval.
    }
    const bool running = seconds < LongestLimit;
    const auto now = Clock::now();
    const Clock::time_point deadline =
        running && seconds > 0
            ? now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))
            : now;
    const Busy busy(*this);
    if (m_Slot < 0)
    {
        // The run's thread; a later Start in the run (a new limit) comes from the same one.
        m_Target = ::pthread_self();
        m_Slot = TakeSlot();
        if (const int signal = Watch::AlarmSignal(); signal > 0 && m_Slot >= 0)
        {
            sigset_t alarm, previous;
            sigemptyset(&alarm);
            sigaddset(&alarm, signal);
            m_Unblocked =
                ::pthread_sigmask(SIG_UNBLOCK, &alarm, &previous) == 0 && sigismember(&previous, signal) == 1;
        }
    }
    int run = 0;
    if (m_Slot >= 0)
    {
        run = NewRun(m_Slot);
        s_Slots[m_Slot].clock = this;
        s_Slots[m_Slot].run.store(run, std::memory_order_release);
    }
    m_Run.store(run);
    m_Pending.store(0);
    if (watch)
        watch->Start(running, deadline, m_Target, run);
    else
        m_Expired.store(false, std::memory_order_relaxed);
    // Restarted after the time was up: the hook is put back as it was asked.
    if (m_Armed.exchange(false))
        Apply();
}

void ALuaClock::Stop()
{
    if (Watch* watch = m_Watch.Find())
        watch->Stop();
    else
        m_Expired.store(false, std::memory_order_relaxed);
    const Busy busy(*this);
    m_Run.store(0);
    m_Pending.store(0);
    if (m_Slot >= 0)
    {
        s_Slots[m_Slot].run.store(0, std::memory_order_release);
        m_Slot = -1;
        if (m_Unblocked)
        {
            sigset_t alarm;
            sigemptyset(&alarm);
            sigaddset(&alarm, Watch::AlarmSignal());
            ::pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
            m_Unblocked = false;
        }
    }
    if (m_Armed.exchange(false))
        Apply();
}

void ALuaClock::SetHook(lua_Hook hook, int mask, int count)
{
    const Busy busy(*this);
    m_WantedHook = hook;
    m_WantedMask = mask;
    m_WantedCount = count;
    Apply();
}

void ALuaClock::Hold()
{
    const Busy busy(*this);
    m_Held.store(true);
    Apply();
}

void ALuaClock::Release()
{
    const Busy busy(*this);
    m_Held.store(false);
    Apply();
}

void ALuaClock::Arm()
{
    if (m_Held.load())
        return;
    m_Armed.store(true);
    Apply();
}

void ALuaClock::Apply()
{
    if (!m_Armed.load() && Expired())
        m_Armed.store(true);
    if (m_Held.load())
        lua_sethook(m_L, nullptr, 0, 0);
    else if (m_Armed.load())
        lua_sethook(m_L, m_WantedHook ? m_WantedHook : m_Hook, m_WantedMask | LUA_MASKCOUNT | LUA_MASKCALL,
                    1);
    else
        lua_sethook(m_L, m_WantedHook, m_WantedMask, m_WantedCount);
}

} // namespace ZymCore
