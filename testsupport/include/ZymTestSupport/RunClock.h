// RunClock: how long a piece of work took on the clock, and the margin past a bound it may end within on
// this machine now; and whether the build has the address checker, whose instrumentation makes the
// build's own code several times slower than code not built with it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <time.h>

namespace ZymTest
{

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYM_TEST_UNDER_ADDRESS_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZYM_TEST_UNDER_ADDRESS_CHECKER)
#define ZYM_TEST_UNDER_ADDRESS_CHECKER 1
#endif

// True in a build with the address checker. Its instrumentation slows the code built with it, and
// not the libraries the system takes as built (the script runtime's, the kernel's): a time of the one
// against a time of the other measures the instrumentation, so such comparisons are made only where
// this is false. Two runs of the same code are slowed alike, and compare in every build.
#if defined(ZYM_TEST_UNDER_ADDRESS_CHECKER)
constexpr bool kUnderAddressChecker = true;
#else
constexpr bool kUnderAddressChecker = false;
#endif

// Under the address checker every allocation and release costs several times as much, and a kernel
// step that allocates much takes two to three times as long as in the build users run.
constexpr double kCheckedBuildSlowdown = kUnderAddressChecker ? 2.0 : 1.0;

// The calling thread's processor time so far, in seconds: what other work on a loaded machine adds
// little to.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// How long a piece of work took on the clock, and how far past its bound it may end. The work takes
// its time on the processor: when other processes share the cores, its thread waits for one while it
// could run, and the work takes as much longer. The margin is scaled by that slowdown (from 1 to 3
// times), and by the address checker's in a build that has it. The slowdown is the thread's time
// running and ready to run over its time running, as the scheduler counts them for it, or, where the
// system keeps no such count, a reference spin's clock time over its processor time: time the work
// spends waiting for something else (a pipe, a lock, a child) is allowed nothing more. The clock is
// made and read on the thread that does the work.
//
// A bound of a fixed number of seconds, right for the release build on a quiet machine, is written
// `clock.Seconds() < clock.Margin(bound)`; one past a limit the work keeps, `limit + clock.Margin(slack)`.
class RunClock
{
public:
    RunClock() : m_Start(std::chrono::steady_clock::now()), m_Scheduled(ReadScheduled(m_Ran, m_Waited)) {}

    // Reads the clock; Seconds and Margin answer from the last reading.
    void Stop()
    {
        m_Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
        double ran = 0, waited = 0;
        if (m_Scheduled && ReadScheduled(ran, waited) && ran > m_Ran)
            m_Slowdown = (ran - m_Ran + waited - m_Waited) / (ran - m_Ran);
        else
            m_Slowdown = SpinSlowdown();
    }

    double Seconds() const { return m_Seconds; }

    // How many times longer than on a quiet machine the work took, from 1 to 3 (the address checker's
    // own slowdown aside).
    double Slowdown() const { return std::min(3.0, std::max(1.0, m_Slowdown)); }

    double Margin(double seconds) const { return seconds * kCheckedBuildSlowdown * Slowdown(); }

private:
    // The calling thread's time on a processor and its time ready to run but waiting for one, in
    // seconds; false where the system does not count them.
    static bool ReadScheduled(double& ran, double& waited)
    {
        std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
        if (!file)
            return false;
        unsigned long long running = 0, waiting = 0;
        const bool read = std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
        std::fclose(file);
        ran = double(running) * 1e-9;
        waited = double(waiting) * 1e-9;
        return read && running > 0;
    }

    // The clock time a spin of 50 ms of this thread's processor time takes, over those 50 ms.
    static double SpinSlowdown()
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ThreadSeconds();
        volatile unsigned spin = 0;
        while (ThreadSeconds() - cpu < 0.05)
            for (int i = 0; i < 10000; ++i)
                spin = spin + 1;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return wall / (ThreadSeconds() - cpu);
    }

    const std::chrono::steady_clock::time_point m_Start;
    double m_Ran = 0;
    double m_Waited = 0;
    const bool m_Scheduled;
    double m_Seconds = 0;
    double m_Slowdown = 1;
};

} // namespace ZymTest
