// ALuaCollector: the collector's pace, and the look at the metatables scripts gave.
#include "ALuaCollector.h"

#include "ALuaSandbox.h"

#include <ZymCoreService/ALogEvent.h>

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstring>

namespace ZymCore
{

namespace
{

// While scripts hold many metatables, the hook steps the collector once this many bytes were
// allocated for each (up to a quarter of the room under the cap) rather than StepBytes: a step looks
// at every one of them first, which costs about as much as the collector's work on that many bytes.
constexpr std::size_t LookBytes = 1024;

// The keys of the registry's slots of the metatables scripts gave (a table of weak keys, whose values
// are all true: no chain of keys runs through it) and of the name "__mode", kept so that a look makes no
// value.
const void* GivenMetatables(lua_State* L)
{
    return &ALuaState::Sandbox::Of(L).slots.givenMetatables;
}
const void* ModeName(lua_State* L)
{
    return &ALuaState::Sandbox::Of(L).slots.modeName;
}

// A small heap is collected at once when the Lua heap has grown to three times what it was when its
// last cycle ended, rather than stepped once StepBytes were allocated: that many bytes are more than
// such a heap holds, and it grew by them before its cycle even began. The runtime's own cycle begins
// once the heap has doubled and ends, stepped along, at about three times: a collection there comes
// about as often. The hook's interval is paced to reach it there (PaceBytes): the hook is not brought
// forward in the middle of an interval, whose instructions would all be counted. Small: no more than
// SmallHeap by then, counting native memory, and growing by SmallHeapGrowth at least, so that a state
// close to its cap is stepped.
constexpr std::size_t SmallHeap = std::size_t(1) << 20;
constexpr std::size_t SmallHeapGrowth = std::size_t(8) << 10;
// The least a pace asks of the hook's interval, so that a heap just short of its collection does not
// make the hook run at every instruction.
constexpr std::size_t LeastPaceBytes = std::size_t(1) << 10;

// A look at the metatables is followed by this many times as long without one.
constexpr std::int64_t MetatableLookSpacing = 20;

} // namespace

using namespace LuaSandbox;

bool LuaSandbox::MakesKeysWeak(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TSTRING && std::strchr(lua_tostring(L, index), 'k') != nullptr;
}

void LuaSandbox::RememberMetatable(lua_State* L, int index)
{
    index = lua_absindex(L, index);
    lua_rawgetp(L, LUA_REGISTRYINDEX, GivenMetatables(L));
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_pushliteral(L, "__mode");
        lua_rawsetp(L, LUA_REGISTRYINDEX, ModeName(L));
        lua_createtable(L, 0, 1);
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, GivenMetatables(L));
    }
    lua_pushvalue(L, index);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    ALuaState::Sandbox::Of(L).collector.m_MetatablesGiven = true;
}

int LuaSandbox::TakeWeakKeys(lua_State* L, std::size_t* looked)
{
    if (looked)
        *looked = 0;
    if (!lua_checkstack(L, 6))
        return 0;
    lua_rawgetp(L, LUA_REGISTRYINDEX, GivenMetatables(L));
    lua_rawgetp(L, LUA_REGISTRYINDEX, ModeName(L));
    const int given = lua_gettop(L) - 1;
    const int mode = given + 1;
    int taken = 0;
    if (lua_istable(L, given) && lua_type(L, mode) == LUA_TSTRING)
    {
        lua_pushnil(L);
        while (lua_next(L, given))
        {
            lua_pop(L, 1);
            if (looked)
                ++*looked;
            lua_pushvalue(L, mode);
            lua_rawget(L, -2);
            const bool weak = MakesKeysWeak(L, -1);
            lua_pop(L, 1);
            if (weak)
            {
                lua_pushvalue(L, mode);
                lua_pushnil(L);
                lua_rawset(L, -3);
                ++taken;
            }
        }
    }
    lua_settop(L, given - 1);
    return taken;
}

void ALuaCollector::Restart()
{
    m_Overdrawn = false;
    // Stopped, so that it runs only where weak keys were just taken away: in the hook (StepCollector)
    // and in the collections that take them first. Stopped, the runtime neither steps it in an
    // allocation nor collects fully when one is refused.
    lua_gc(m_Sandbox.L, LUA_GCSTOP, 0);
    m_AllocatedSinceStep = 0;
    CycleEnded();
}

void ALuaCollector::LookAtMetatables()
{
    if (!m_MetatablesGiven)
        return;
    const std::int64_t before = PreciseNow();
    if (before < m_NextMetatableLook)
        return;
    if (TakeWeakKeys(m_Sandbox.L) > 0)
        m_WeakKeysTaken = true;
    const std::int64_t after = PreciseNow();
    m_NextMetatableLook = after + MetatableLookSpacing * (after - before);
}

std::size_t ALuaCollector::PaceBytes(std::size_t inUse) const
{
    if (m_CollectAt == SIZE_MAX)
        return StepBytes;
    return inUse < m_CollectAt ? std::min(StepBytes, std::max(LeastPaceBytes, m_CollectAt - inUse))
                               : LeastPaceBytes;
}

void ALuaCollector::StepCollector()
{
    // A small heap's collection is due (m_CollectAt).
    const bool due = m_Sandbox.inUse >= m_CollectAt;
    if (!due && m_AllocatedSinceStep < std::max(m_StepBytes, StepBytes))
        return;
    const std::size_t allocated = m_AllocatedSinceStep;
    m_AllocatedSinceStep = 0;
    if (!due && !m_Cycling && m_Sandbox.Held() < m_NextCycle)
        return;
    std::size_t looked = 0;
    if (m_MetatablesGiven && TakeWeakKeys(m_Sandbox.L, &looked) > 0)
        m_WeakKeysTaken = true;
    const std::size_t held = m_Sandbox.Held();
    const std::size_t limit = m_Sandbox.budget.MemoryLimit();
    const std::size_t room = limit > held ? limit - held : 0;
    m_StepBytes = std::min(looked * LookBytes, room / 4);
    if (due || held >= m_FinishCycle)
        Collect();
    else
    {
        m_Cycling = true;
        m_CollectAt = SIZE_MAX;
        if (lua_gc(m_Sandbox.L, LUA_GCSTEP, int(std::min<std::size_t>(allocated >> 10, INT_MAX))))
            CycleEnded();
    }
}

void ALuaCollector::Overdrawn()
{
    m_Overdrawn = false;
    TakeWeakKeysAndCollect();
    ALuaBudget& budget = m_Sandbox.budget;
    if (m_Sandbox.inUse + budget.Outside() > budget.MemoryLimit())
        budget.Trip(Stop::Memory);
}

void ALuaCollector::TakeWeakKeysAndCollect()
{
    if (m_MetatablesGiven && TakeWeakKeys(m_Sandbox.L) > 0)
        m_WeakKeysTaken = true;
    Collect();
}

void ALuaCollector::Collect()
{
    lua_gc(m_Sandbox.L, LUA_GCCOLLECT, 0);
    // The process heap is not measured here (its last measure is from before the collection).
    m_Sandbox.budget.Collected(m_Sandbox.Held());
    CycleEnded();
}

void ALuaCollector::CycleEnded()
{
    m_Cycling = false;
    const std::size_t held = m_Sandbox.Held();
    const std::size_t limit = m_Sandbox.budget.MemoryLimit();
    const std::size_t room = limit > held ? limit - held : 0;
    m_NextCycle = held + std::min(m_Sandbox.inUse, room / 2);
    m_FinishCycle = held + room / 4 * 3;
    const std::size_t growth = std::min(2 * m_Sandbox.inUse, room / 2);
    m_CollectAt =
        growth >= SmallHeapGrowth && held + growth <= SmallHeap ? m_Sandbox.inUse + growth : SIZE_MAX;
}

void ALuaCollector::RaiseWeakKeys()
{
    if (!m_WeakKeysTaken)
        return;
    m_WeakKeysTaken = false;
    lua_pushstring(m_Sandbox.L, WeakKeysRefused);
    lua_error(m_Sandbox.L);
}

void ALuaCollector::TakeWeakKeysBeforeCollecting()
{
    if (m_Sandbox.L && m_MetatablesGiven && TakeWeakKeys(m_Sandbox.L) > 0)
        m_WeakKeysTaken = true;
    if (m_Sandbox.depth > 0 || !m_WeakKeysTaken)
        return;
    m_WeakKeysTaken = false;
    ALogEvent(LOG_ERROR,
              L"Script metatables with weak keys (__mode 'k') lost them before the collection: weak "
              L"keys are not available to scripts")
        .Raise();
}

} // namespace ZymCore
