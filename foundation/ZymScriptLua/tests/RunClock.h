// RunClock: how long a script's run took, and the margin past its time limit it may end within on
// this machine now.
#pragma once

#include "src/AProcessHeap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <time.h>

namespace ScriptLuaTest
{

// Under the address checker every allocation and release costs several times as much, and a kernel
// step that allocates much takes two to three times as long as in the build users run.
#if defined(ZYM_UNDER_ADDRESS_CHECKER)
constexpr double kCheckedBuildSlowdown = 2.0;
#else
constexpr double kCheckedBuildSlowdown = 1.0;
#endif

// How long a run took, and how far past its time limit it may end. A run is stopped between steps of
// the kernel, and a step takes its time on the processor: when other processes share the cores, the
// run's thread waits for one while it could run, and a step takes as much longer. The margin is scaled
// by that slowdown (from 1 to 3 times), and by the address checker's in a build that has it. The
// slowdown is the thread's time running and ready to run over its time running, as the scheduler
// counts them for it, or, where the system keeps no such count, a reference spin's clock time over its
// processor time: time the run spends waiting for something else (a pipe, a lock, a child) is allowed
// nothing more. The clock is made and read on the run's thread.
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

    double Margin(double seconds) const
    {
        return seconds * kCheckedBuildSlowdown * std::min(3.0, std::max(1.0, m_Slowdown));
    }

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

    static double ThreadSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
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

} // namespace ScriptLuaTest
