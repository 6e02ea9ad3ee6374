// RunClock: how long a script's run took, and the margin past its time limit it may end within on
// this machine now.
#pragma once

#include "AddressChecker.h"

#include <algorithm>
#include <chrono>
#include <time.h>

namespace ScriptLuaTest
{

// Under the address checker every allocation and release costs several times as much, and a kernel
// step that allocates much takes two to three times as long as in the build users run.
#if defined(ZYM_TEST_UNDER_ADDRESS_CHECKER)
constexpr double kCheckedBuildSlowdown = 2.0;
#else
constexpr double kCheckedBuildSlowdown = 1.0;
#endif

// How long a run took, and how far past its time limit it may end. A run is stopped between steps of
// the kernel, and a step takes its time on the processor: when other processes share the cores, the
// run's process gets less of them than the clock's time, and a step takes as much longer. The margin is
// scaled by that slowdown (the clock's time over the process's processor time, from 1 to 3 times), and
// by the address checker's in a build that has it: a run that goes on past its limit at full speed is
// allowed no more.
class RunClock
{
public:
    RunClock() : m_Start(std::chrono::steady_clock::now()), m_StartCpu(ProcessorSeconds()) {}

    // Reads the clock; Seconds and Margin answer from the last reading.
    void Stop()
    {
        m_Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
        m_Cpu = ProcessorSeconds() - m_StartCpu;
    }

    double Seconds() const { return m_Seconds; }

    double Margin(double seconds) const
    {
        const double slowdown = m_Cpu > 0 ? m_Seconds / m_Cpu : 1.0;
        return seconds * kCheckedBuildSlowdown * std::min(3.0, std::max(1.0, slowdown));
    }

private:
    static double ProcessorSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    const std::chrono::steady_clock::time_point m_Start;
    const double m_StartCpu;
    double m_Seconds = 0;
    double m_Cpu = 0;
};

} // namespace ScriptLuaTest
