// ALuaBudget: the instruction, time and heap budget of the Lua state's runs, and their stop.
#include "ALuaBudget.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>

namespace ZymCore
{

namespace
{

// The process heap is measured at most this often (nanoseconds), and a measure is followed by this many
// times as long without one: it walks the allocator's lists of free blocks, which a heap of many of them
// makes longer than the interval.
constexpr std::int64_t HeapCheckInterval = 5000000;
constexpr std::int64_t HeapCheckSpacing = 20;

} // namespace

namespace LuaSandbox
{

std::string FormatNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string InnermostPosition(lua_State* L, int level)
{
    lua_Debug ar;
    for (; lua_getstack(L, level, &ar); ++level)
    {
        if (!lua_getinfo(L, "Sl", &ar) || ar.currentline <= 0)
            continue;
        char text[LUA_IDSIZE + 32];
        std::snprintf(text, sizeof text, "%s:%d:", ar.short_src, ar.currentline);
        return text;
    }
    return std::string();
}

} // namespace LuaSandbox

using namespace LuaSandbox;

std::string ALuaBudget::StopMessage() const
{
    switch (m_Stop)
    {
    case Stop::Instructions:
        return "Script stopped: it ran more than " + std::to_string(m_StoppedInstructions) + " instructions";
    case Stop::Time:
        return "Script stopped: it ran longer than " + FormatNumber(m_StoppedTime) + " s";
    case Stop::Memory:
        return "Script stopped: it needed more than " + FormatNumber(double(m_StoppedLimit) / (1 << 20)) +
               " MiB";
    case Stop::None:
        break;
    }
    return std::string();
}

void ALuaBudget::Trip(Stop kind)
{
    if (!m_Host.InRun() || m_Stop != Stop::None)
        return;
    m_Stop = kind;
    m_StoppedLimit = m_MemoryLimit;
    m_StoppedTime = m_TimeLimit;
    m_StoppedInstructions = m_InstructionLimit;
    m_StopPosition = m_Host.Position();
    m_Host.HookEveryInstruction();
}

void ALuaBudget::Check()
{
    const std::int64_t now = m_Host.CoarseNow();
    if (m_Host.Held() > m_MemoryLimit && !FitsOnceCollected(0))
        Trip(Stop::Memory);
    else if (m_Executed > m_InstructionLimit)
        Trip(Stop::Instructions);
    else if (m_Host.TimeUp() || double(now - m_Started) > m_TimeLimit * 1e9)
        Trip(Stop::Time);
    else if (now >= m_NextHeapCheck)
    {
        MeasureHeap();
        if (HeapGrowth() > m_MemoryLimit && !FitsOnceCollected(0))
            Trip(Stop::Memory);
    }
}

void ALuaBudget::CheckBetweenInstructions()
{
    m_Collectable = true;
    Check();
    m_Collectable = false;
}

bool ALuaBudget::FitsOnceCollected(std::size_t more)
{
    if (!m_Collectable || Used() <= m_UsedAfterCollection + m_MemoryLimit / 8)
        return false;
    m_Host.TakeWeakKeysAndCollect();
    // The process heap is measured again when a measure is due: one right after a collection that
    // freed much walks a long list of free blocks. It is measured at once, though, when its last
    // measure is what is over the cap: it may hold what only a finalizer frees and no meter counts
    // (the binding's own objects), and a script that keeps such memory past the cap must be stopped,
    // not collected at every measure.
    if (HeapGrowth() > m_MemoryLimit || m_Host.PreciseNow() >= m_NextHeapCheck)
        MeasureHeap();
    const std::size_t used = Used();
    m_UsedAfterCollection = used;
    return used <= m_MemoryLimit && more <= m_MemoryLimit - used;
}

void ALuaBudget::MeasureHeap()
{
    const std::int64_t before = m_Host.PreciseNow();
    m_Heap = m_Host.ProcessHeap();
    m_InUseAtMeasure = m_Host.LuaHeap();
    const std::int64_t after = m_Host.PreciseNow();
    m_NextHeapCheck = after + std::max(HeapCheckInterval, HeapCheckSpacing * (after - before));
}

std::size_t ALuaBudget::Used() const
{
    return std::max(m_Host.Held(), HeapGrowth());
}

std::size_t ALuaBudget::Outside() const
{
    const std::size_t growth = HeapGrowth();
    return std::max(m_Host.Native(), growth > m_InUseAtMeasure ? growth - m_InUseAtMeasure : 0);
}

void ALuaBudget::RaiseStop()
{
    if (m_Stop == Stop::None)
        return;
    // Pushing the message may itself be refused at the cap, which unwinds past this frame without
    // destructors: no string of ours may be alive then. The run's line is made from the stop anyway.
    char message[128];
    std::snprintf(message, sizeof message, "%s", StopMessage().c_str());
    m_Host.RaiseError(message);
}

void ALuaBudget::Restart()
{
    m_Stop = Stop::None;
    m_UsedAfterCollection = 0;
    m_StopPosition.clear();
    m_Executed = 0;
    m_Started = m_Host.CoarseNow();
}

void ALuaBudget::StartHeapGrowth()
{
    MeasureHeap();
    m_HeapAtStart = m_Heap;
}

bool ALuaBudget::IsSpent()
{
    if (!m_Host.InRun())
        return false;
    if (m_Stop == Stop::None)
        Check();
    return m_Stop != Stop::None;
}

bool ALuaBudget::Afford(std::size_t bytes)
{
    if (!m_Host.InRun())
        return true;
    if (m_Stop != Stop::None)
        return false;
    // An allocation of the call itself went past the cap: collect before it counts against the call.
    m_Host.SettleOverdraft();
    if (m_Stop != Stop::None)
        return false;
    if (m_Host.PreciseNow() >= m_NextHeapCheck)
        MeasureHeap();
    const std::size_t used = Used();
    if (used <= m_MemoryLimit && bytes <= m_MemoryLimit - used)
        return true;
    m_Collectable = true;
    const bool fits = FitsOnceCollected(bytes);
    m_Collectable = false;
    if (fits)
        return true;
    Trip(Stop::Memory);
    return false;
}

void ALuaBudget::SetTimeLimit(double seconds)
{
    m_TimeLimit = seconds;
    if (m_Host.InRun())
        m_Host.StartClock(seconds - double(m_Host.CoarseNow() - m_Started) * 1e-9);
}

void ALuaBudget::Charge(std::uint64_t steps)
{
    if (!m_Host.InRun())
        return;
    if (m_Stop == Stop::None)
    {
        m_Executed += steps;
        Check();
    }
    RaiseStop();
}

} // namespace ZymCore
