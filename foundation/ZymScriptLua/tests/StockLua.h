// StockLua: the same script run in the sandbox and in a state of the runtime's own with its standard
// allocator and no hook, and what one run costs in each: the thread's processor time (with what the
// compiler program took for the run's long chunks) and the most the Lua heap grew by.
#pragma once

#include "src/ALuaCompiler.h"

#include <ZymScriptLua/ALuaState.h>
#include <ZymTestSupport/RunClock.h>

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <time.h>

namespace ScriptLuaTest
{

using StockState = std::unique_ptr<lua_State, void (*)(lua_State*)>;

// A state of the runtime's own libraries, its allocator and its collector's own pace.
inline StockState Stock()
{
    StockState stock(luaL_newstate(), &lua_close);
    if (stock)
        luaL_openlibs(stock.get());
    return stock;
}

// Runs the text in the state as a chunk named as the sandbox names a script's; LUA_OK or the error
// status with the message on the stack.
inline int RunInStock(lua_State* L, const std::string& text)
{
    const int status = luaL_loadbuffer(L, text.data(), text.size(), "=script");
    return status == LUA_OK ? lua_pcall(L, 0, 0, 0) : status;
}

using ZymTest::ThreadSeconds;

// While it lives, every request to the state's allocator passes through it and counts the bytes of
// the blocks the Lua heap holds: the most they grew by, above where they stood when it began. The
// allocator's own data stays the state's. One meter at a time, on the state's thread.
class HeapMeter
{
public:
    explicit HeapMeter(lua_State* L) : m_L(L)
    {
        m_Inner = lua_getallocf(L, &m_Data);
        Active() = this;
        lua_setallocf(L, &Metered, m_Data);
    }
    ~HeapMeter()
    {
        lua_setallocf(m_L, m_Inner, m_Data);
        Active() = nullptr;
    }
    HeapMeter(const HeapMeter&) = delete;
    HeapMeter& operator=(const HeapMeter&) = delete;

    std::size_t Peak() const { return std::size_t(m_Peak); }

private:
    static HeapMeter*& Active()
    {
        static HeapMeter* active = nullptr;
        return active;
    }

    static void* Metered(void* data, void* block, std::size_t osize, std::size_t nsize)
    {
        HeapMeter& meter = *Active();
        void* result = meter.m_Inner(data, block, osize, nsize);
        const std::int64_t old = block ? std::int64_t(osize) : 0;
        if (nsize == 0)
            meter.m_Now -= old;
        else if (result)
        {
            meter.m_Now += std::int64_t(nsize) - old;
            meter.m_Peak = std::max(meter.m_Peak, meter.m_Now);
        }
        return result;
    }

    lua_State* const m_L;
    lua_Alloc m_Inner = nullptr;
    void* m_Data = nullptr;
    std::int64_t m_Now = 0;
    std::int64_t m_Peak = 0;
};

// What one run cost: whether it ran to its end, the thread's processor time and the Lua heap's
// largest growth.
struct RunCost
{
    bool done = false;
    double seconds = 0;
    std::size_t peak = 0;
};

// One run of the script in a fresh state of the runtime's own.
inline RunCost CostInStock(const std::string& script)
{
    RunCost cost;
    const StockState stock = Stock();
    if (!stock)
        return cost;
    lua_gc(stock.get(), LUA_GCCOLLECT, 0);
    HeapMeter meter(stock.get());
    const double start = ThreadSeconds();
    cost.done = RunInStock(stock.get(), script) == LUA_OK;
    cost.seconds = ThreadSeconds() - start;
    cost.peak = meter.Peak();
    return cost;
}

// One run of the script in a fresh sandbox, at the instruction and time limits given (its own when 0).
inline RunCost CostInSandbox(const std::string& script, std::uint64_t instructions = 0, double seconds = 0)
{
    RunCost cost;
    ZymCore::ALuaState sandbox;
    if (instructions)
        sandbox.SetInstructionLimit(instructions);
    if (seconds > 0)
        sandbox.SetTimeLimit(seconds);
    sandbox.GarbageCollect();
    HeapMeter meter(sandbox.GetState());
    // A long chunk's parse runs in a program of its own: its time counts as the run's.
    const double compiled = ZymCore::LuaSandbox::CompiledAsideSeconds();
    const double start = ThreadSeconds();
    cost.done = sandbox.RunString(script);
    cost.seconds = ThreadSeconds() - start + (ZymCore::LuaSandbox::CompiledAsideSeconds() - compiled);
    cost.peak = meter.Peak();
    return cost;
}

// What a script cost in the sandbox and in stock Lua, run in turn in this process for some rounds: the
// best time of each, the highest peak, and whether both ran to their end.
struct CostBeside
{
    RunCost sandbox, stock;
    bool Within(double ratio) const { return sandbox.seconds < ratio * stock.seconds; }
};

// The rounds are made again, five times at most, while `timed` and the sandbox's best time is not
// within `ratio` of stock's: a round lasts some tenths of a second, which other work on a shared
// machine can spoil.
inline CostBeside CostBesideStock(const std::string& script, int rounds, bool timed, double ratio,
                                  std::uint64_t instructions = 0, double seconds = 0)
{
    CostBeside cost;
    cost.sandbox.done = cost.stock.done = true;
    for (int attempt = 0; attempt < 5 && cost.sandbox.done && cost.stock.done &&
                          (attempt == 0 || (timed && !cost.Within(ratio)));
         ++attempt)
    {
        cost.sandbox.seconds = cost.stock.seconds = 1e9;
        for (int round = 0; round < rounds && cost.sandbox.done && cost.stock.done; ++round)
        {
            const RunCost inStock = CostInStock(script);
            const RunCost inSandbox = CostInSandbox(script, instructions, seconds);
            cost.stock.done = inStock.done;
            cost.sandbox.done = inSandbox.done;
            cost.stock.seconds = std::min(cost.stock.seconds, inStock.seconds);
            cost.sandbox.seconds = std::min(cost.sandbox.seconds, inSandbox.seconds);
            cost.stock.peak = std::max(cost.stock.peak, inStock.peak);
            cost.sandbox.peak = std::max(cost.sandbox.peak, inSandbox.peak);
        }
    }
    return cost;
}

// The verdicts on a script measured beside stock Lua: both ran to their end, the sandbox's best time
// within `ratio` of stock's where `timed`, and its peak within `peakRatio` of stock's beside `room`.
inline void ExpectCostBeside(const CostBeside& cost, bool timed, double ratio, double peakRatio,
                             std::size_t room)
{
    const RunCost &sandbox = cost.sandbox, &stock = cost.stock;
    ASSERT_TRUE(stock.done);
    EXPECT_TRUE(sandbox.done) << "the sandbox stopped the script";
    if (!sandbox.done)
        return;
    EXPECT_TRUE(!timed || cost.Within(ratio)) << sandbox.seconds << " s against " << stock.seconds << " s";
    EXPECT_LT(sandbox.peak, peakRatio * double(stock.peak) + room)
        << sandbox.peak / 1024 << " KiB against " << stock.peak / 1024 << " KiB";
}

} // namespace ScriptLuaTest
