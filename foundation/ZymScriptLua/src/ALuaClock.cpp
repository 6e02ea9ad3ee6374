// ALuaClock: the thread that keeps the time limit of a Lua state's runs, and the signal it sends.
#include "ALuaClock.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace ZymCore
{

namespace
{

using Clock = std::chrono::steady_clock;

// Once the time is up, the signal is sent again after this long while the hook has not run since, then
// after twice as long each time, up to the longest: native code that a run waits in before the hook
// can run (a binding's poll, which a signal ends) is interrupted a few times, not hundreds.
constexpr std::chrono::milliseconds Rearm(2);
constexpr std::chrono::milliseconds LongestRearm(64);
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
    pthread_t thread = pthread_t(); // the run's
};
Slot s_Slots[Slots];
std::atomic<unsigned> s_Runs{0};
constexpr int Taken = -1;
// Runs beyond the slots have no signal: said once in a process.
std::atomic<bool> s_ToldNoSlot{false};
// Runs on a thread that blocks the signal have none: said once in a process.
std::atomic<bool> s_ToldBlocked{false};

int TakeSlot()
{
    for (int index = 0; index < Slots; ++index)
    {
        int free = 0;
        if (s_Slots[index].run.compare_exchange_strong(free, Taken, std::memory_order_seq_cst))
        {
            s_Slots[index].thread = ::pthread_self();
            return index;
        }
    }
    return -1;
}

// Gives back `slot` if it still holds `run`: a clock made before a fork finds its slot given to a
// run of the child's.
void GiveBackSlot(int slot, int run)
{
    s_Slots[slot].run.compare_exchange_strong(run, 0, std::memory_order_release);
}

bool AnyRunUnderWay()
{
    for (const Slot& slot : s_Slots)
        if (slot.run.load() != 0)
            return true;
    return false;
}

// A number for a new run in `slot`, never 0 nor Taken.
int NewRun(int slot)
{
    const unsigned count = s_Runs.fetch_add(1, std::memory_order_relaxed) % (1u << (30 - SlotBits)) + 1;
    return int(count << SlotBits) | slot;
}

// The signal of the process's clocks: -1 before the first clock chose one, 0 for none. Chosen and
// named under s_Choosing; a run reads it without.
std::atomic<int> s_Signal{-1};
pthread_mutex_t s_Choosing = PTHREAD_MUTEX_INITIALIZER;

struct Choosing
{
    Choosing() { ::pthread_mutex_lock(&s_Choosing); }
    ~Choosing() { ::pthread_mutex_unlock(&s_Choosing); }
    Choosing(const Choosing&) = delete;
    Choosing& operator=(const Choosing&) = delete;
};

void Say(const std::string& line)
{
    ALogEvent(LOG_ERROR, AStringUtil::Utf82W(line)).Raise();
}

// What a run without the signal meets, said in each line that tells of one.
const char* const PastItsTime = "a run past its time is stopped at the hook's next look at the clock, every "
                                "thousand instructions at most";

std::string SignalName(int signal)
{
    return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN) + " (" + std::to_string(signal) + ")";
}

bool IsDefault(const struct sigaction& action)
{
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

bool IsBlockedHere(int signal)
{
    sigset_t blocked;
    return ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 && sigismember(&blocked, signal) == 1;
}

// A fork finds no choice half made, and the child gives back the slots of the runs of the parent's
// other threads, which are not in the child.
struct ForkHandlers
{
    static void Prepare() { ::pthread_mutex_lock(&s_Choosing); }
    static void Parent() { ::pthread_mutex_unlock(&s_Choosing); }
    static void Child()
    {
        const pthread_t self = ::pthread_self();
        for (Slot& slot : s_Slots)
        {
            const int run = slot.run.load(std::memory_order_relaxed);
            if (run == Taken || (run != 0 && !::pthread_equal(slot.thread, self)))
                slot.run.store(0, std::memory_order_relaxed);
        }
        ::pthread_mutex_unlock(&s_Choosing);
    }

    ForkHandlers() { ::pthread_atfork(&Prepare, &Parent, &Child); }
};
const ForkHandlers s_ForkHandlers;

} // namespace

// The signal of the process's clocks, and whether a run may use it.
class ALuaClock::Alarm
{
public:
    // The signal of the clocks, chosen at the first call: the first real-time signal from SIGRTMIN+2
    // up whose action is the default and which the calling thread does not block, given the clocks'
    // handler; 0 when there is none.
    static int Current()
    {
        const int signal = s_Signal.load(std::memory_order_acquire);
        if (signal >= 0)
            return signal;
        const Choosing choosing;
        if (s_Signal.load() < 0)
        {
            int chosen = 0;
            for (int candidate = SIGRTMIN + 2; candidate <= SIGRTMAX && chosen == 0; ++candidate)
            {
                struct sigaction current;
                if (!IsBlockedHere(candidate) && ::sigaction(candidate, nullptr, &current) == 0 &&
                    IsDefault(current) && Install(candidate))
                    chosen = candidate;
            }
            s_Signal.store(chosen);
            if (chosen == 0)
                Say("The script clock finds no real-time signal from " + SignalName(SIGRTMIN + 2) +
                    " up whose action is the default and that the thread making the first script state "
                    "does not block: " +
                    PastItsTime);
        }
        return s_Signal.load();
    }

    // The signal a run on the calling thread may use; 0 when the program took the clocks' signal
    // back (handled, reset or ignored it), which is then given up in the process with one line, or
    // blocks it on this thread, whose runs then go without while the other threads' keep it (one line
    // the first time in a process).
    static int ForRun()
    {
        const int signal = Current();
        if (signal == 0)
            return 0;
        struct sigaction current;
        const char* why = nullptr;
        if (::sigaction(signal, nullptr, &current) != 0)
            why = "its action cannot be read";
        else if (IsDefault(current))
            why = "its action was set back to the default";
        else if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN)
            why = "it is ignored";
        else if (!IsOurs(current))
            why = "it has another handler";
        if (!why)
        {
            // The mask is the thread's own: a thread that waits for the signal or reads it from a
            // descriptor takes nothing from the runs of the threads that leave it unblocked.
            if (!IsBlockedHere(signal))
                return signal;
            if (!s_ToldBlocked.exchange(true))
                Say("The script clock sends signal " + SignalName(signal) +
                    " to no run of a thread that blocks it: " + PastItsTime);
            return 0;
        }
        int expected = signal;
        if (s_Signal.compare_exchange_strong(expected, 0))
            Say("The script clock leaves signal " + SignalName(signal) + " to the program, as " + why + ": " +
                PastItsTime);
        return 0;
    }

    static bool Use(int signal)
    {
        if (signal != 0 && (signal < SIGRTMIN || signal > SIGRTMAX))
            return false;
        const Choosing choosing;
        const int previous = s_Signal.load();
        if (signal == previous)
            return true;
        if (signal != 0)
        {
            struct sigaction current;
            if (::sigaction(signal, nullptr, &current) != 0 ||
                (!IsOurs(current) && !(IsDefault(current) && Install(signal))))
                return false;
        }
        s_Signal.store(signal);
        // A run that began before the store has its slot taken already: its signal keeps the handler.
        struct sigaction current;
        if (previous > 0 && ::sigaction(previous, nullptr, &current) == 0 && IsOurs(current) &&
            !AnyRunUnderWay())
        {
            struct sigaction defaults = {};
            defaults.sa_handler = SIG_DFL;
            sigemptyset(&defaults.sa_mask);
            ::sigaction(previous, &defaults, nullptr);
        }
        return true;
    }

    static bool IsOurs(const struct sigaction& action)
    {
        return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == &ALuaClock::OnAlarm;
    }

    static bool IsOurs(int signal)
    {
        struct sigaction current;
        return ::sigaction(signal, nullptr, &current) == 0 && IsOurs(current);
    }

private:
    static bool Install(int signal)
    {
        struct sigaction action = {};
        action.sa_sigaction = &ALuaClock::OnAlarm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        return ::sigaction(signal, &action, nullptr) == 0;
    }
};

// Keeps the deadline of the runs of one clock in one process, and signals the run's thread once it is
// past.
class ALuaClock::Watch
{
public:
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

    // With no deadline when `running` is false; `signal` 0 sends none.
    void Start(bool running, Clock::time_point deadline, pthread_t target, int run, int signal)
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Clock.m_Expired.store(false, std::memory_order_relaxed);
        m_Running = running;
        m_Deadline = deadline;
        m_Target = target;
        m_Run = run;
        m_Signal = signal;
        m_Interval = Rearm;
        // A thread that waits for a later deadline, or for none, waits for this one instead.
        if (m_Running && m_Deadline < m_Waiting)
            m_Wake.notify_one();
    }
    // Returns once no signal the thread was about to send can still come: it looks at the hook and
    // sends under the lock.
    void Settle() { const std::lock_guard<std::mutex> lock(m_Mutex); }
    void Stop()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Running = false;
        m_Clock.m_Expired.store(false, std::memory_order_relaxed);
    }

private:
    void Run()
    {
        // A signal sent to the process goes to one of the program's threads, never to this one.
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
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
            // Stored before the look at the hook, as SetHook stores the hook before its look here.
            m_Clock.m_Expired.store(true, std::memory_order_seq_cst);
            // The action is asked again just before: a program that took the signal back since the
            // run began is not sent the clock's.
            if (m_Signal != 0 && m_Run != 0 && !m_Clock.m_EveryInstruction.load() && Alarm::IsOurs(m_Signal))
            {
                union sigval value;
                value.sival_int = m_Run;
                ::pthread_sigqueue(m_Target, m_Signal, value);
            }
            m_Waiting = now + m_Interval;
            m_Interval = std::min<Clock::duration>(2 * m_Interval, LongestRearm);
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
    int m_Signal = 0;
    Clock::duration m_Interval = Rearm;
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
    Alarm::Current();
    m_Watch.Get(*this);
}

ALuaClock::~ALuaClock()
{
    if (m_Slot >= 0)
        GiveBackSlot(m_Slot, m_Run.load());
}

bool ALuaClock::UseSignal(int signal)
{
    return Alarm::Use(signal);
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
        m_Signal = m_Slot >= 0 ? Alarm::ForRun() : 0;
        if (m_Slot < 0 && !s_ToldNoSlot.exchange(true))
            Say("More than " + std::to_string(Slots) +
                " scripts run at once: those beyond are stopped past their time at the hook's next look "
                "at the clock, every thousand instructions at most");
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
        watch->Start(running, deadline, m_Target, run, m_Signal);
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
    const int run = m_Run.exchange(0);
    m_Pending.store(0);
    if (m_Slot >= 0)
    {
        GiveBackSlot(m_Slot, run);
        m_Slot = -1;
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
    const bool everyInstruction = hook && (mask & LUA_MASKCOUNT) && count == 1;
    m_EveryInstruction.store(everyInstruction);
    // The thread sends no more once the hook runs at every instruction. One it was sending as the hook
    // was set is taken here, at the way out of a call into the kernel, not in native code the run calls
    // next (a binding's poll, which the signal would end).
    if (everyInstruction && m_Expired.load(std::memory_order_seq_cst))
        if (Watch* watch = m_Watch.Find())
        {
            watch->Settle();
            sigset_t current;
            ::pthread_sigmask(SIG_BLOCK, nullptr, &current);
        }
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
