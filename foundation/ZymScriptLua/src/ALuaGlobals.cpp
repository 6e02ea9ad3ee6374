// ALuaGlobals: the system's globals sealed, given afresh to every outermost run and set aside around
// nested ones, and the globals earlier runs kept, dropped when they would cost later runs too much.
#include "ALuaGlobals.h"

#include "ALuaChainStep.h"
#include "ALuaNumberHash.h"
#include "ALuaSandbox.h"
#include "ALuaText.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ZymCore
{

using namespace LuaSandbox;

namespace
{

// The key of the registry's slot of the tables the system's globals are now, {[sealed table] = table in
// use}, the global table among them.
const void* LiveTables(lua_State* L)
{
    return &ALuaState::Sandbox::Of(L).slots.liveTables;
}

// Replaces a table at the top of the stack that `map` knows by what it maps to.
void MapTop(lua_State* L, int map)
{
    if (!lua_istable(L, -1))
        return;
    lua_pushvalue(L, -1);
    lua_rawget(L, map);
    if (lua_isnil(L, -1))
        lua_pop(L, 1);
    else
        lua_replace(L, -2);
}

// Points what refers to the system's tables outside them (the registry's slots, the upvalues of the
// system's functions, the strings' metatable) to the tables `map` maps them to.
void Install(lua_State* L, int snapshot, int map)
{
    lua_getfield(L, snapshot, "registry");
    const int registry = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, registry))
    {
        MapTop(L, map);
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_getfield(L, snapshot, "upvalues");
    const int upvalues = lua_gettop(L);
    const int count = int(lua_rawlen(L, upvalues));
    for (int k = 1; k <= count; ++k)
    {
        lua_rawgeti(L, upvalues, k);
        const int entry = lua_gettop(L);
        lua_rawgeti(L, entry, 1);
        lua_rawgeti(L, entry, 2);
        const int index = int(lua_tointeger(L, -1));
        lua_pop(L, 1);
        lua_rawgeti(L, entry, 3);
        MapTop(L, map);
        if (!lua_setupvalue(L, entry + 1, index))
            lua_pop(L, 1);
        lua_settop(L, upvalues);
    }
    lua_getfield(L, snapshot, "stringMetatable");
    if (lua_istable(L, -1))
    {
        MapTop(L, map);
        lua_pushliteral(L, "");
        lua_insert(L, -2);
        lua_setmetatable(L, -2);
    }
    lua_settop(L, registry - 1);
}

// Whether the value at `index` is a key of the table at `table` (both absolute indices).
bool HasKey(lua_State* L, int table, int index)
{
    lua_pushvalue(L, index);
    lua_rawget(L, table);
    const bool known = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return known;
}

// Copies the fields of the table at `index` into tables[table], once.
void Remember(lua_State* L, int tables, int index)
{
    if (HasKey(L, tables, index))
        return;
    lua_pushvalue(L, index);
    lua_newtable(L);
    lua_pushnil(L);
    while (lua_next(L, index))
    {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
    }
    lua_rawset(L, tables);
}

// Replaces the fields of the table at `table` that are the table at `global` by the one at `standIn`.
void StandIn(lua_State* L, int table, int global, int standIn)
{
    lua_pushnil(L);
    while (lua_next(L, table))
    {
        if (lua_rawequal(L, -1, global))
        {
            lua_pushvalue(L, -2);
            lua_pushvalue(L, standIn);
            lua_rawset(L, table);
        }
        lua_pop(L, 1);
    }
}

// Whether the value at `index` is the global table or one of `tables`' keys.
bool IsSystemTable(lua_State* L, int index, int tables, int global)
{
    if (!lua_istable(L, index))
        return false;
    return lua_rawequal(L, index, global) || HasKey(L, tables, index);
}

// Marks the value at `index` in the set at `seen`; false when it was marked already.
bool FirstVisit(lua_State* L, int index, int seen)
{
    if (HasKey(L, seen, index))
        return false;
    lua_pushvalue(L, index);
    lua_pushboolean(L, 1);
    lua_rawset(L, seen);
    return true;
}

// Records, for the function at `function`, each upvalue that is a system table as {function, index,
// table} in the array at `upvalues`; each function once (`seen`).
void RememberUpvalues(lua_State* L, int function, int upvalues, int seen, int tables, int global)
{
    if (!lua_isfunction(L, function))
        return;
    if (!FirstVisit(L, function, seen))
        return;
    for (int i = 1; lua_getupvalue(L, function, i); ++i)
    {
        if (IsSystemTable(L, lua_gettop(L), tables, global))
        {
            lua_createtable(L, 3, 0);
            lua_pushvalue(L, function);
            lua_rawseti(L, -2, 1);
            lua_pushinteger(L, i);
            lua_rawseti(L, -2, 2);
            lua_pushvalue(L, -2);
            lua_rawseti(L, -2, 3);
            lua_rawseti(L, upvalues, int(lua_rawlen(L, upvalues)) + 1);
        }
        lua_pop(L, 1);
    }
}

// What refers to the system's tables from outside them, so that each run can be given fresh ones
// (Install): snapshot.registry = {[registry key] = table}, snapshot.upvalues = {{function, index,
// table}} for the functions among the system's globals and their tables' fields.
void RememberReferrers(lua_State* L, int snapshot, int globals, int tables)
{
    const int global = lua_gettop(L);
    lua_newtable(L); // registry
    const int registry = global + 1;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX))
    {
        if (!lua_rawequal(L, -1, global) && IsSystemTable(L, lua_gettop(L), tables, global))
        {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, registry);
        }
        else
            lua_pop(L, 1);
    }
    lua_setfield(L, snapshot, "registry");
    lua_newtable(L); // upvalues
    lua_newtable(L); // functions seen
    const int upvalues = global + 1, seen = global + 2;
    lua_pushnil(L);
    while (lua_next(L, globals))
    {
        RememberUpvalues(L, lua_gettop(L), upvalues, seen, tables, global);
        lua_pop(L, 1);
    }
    lua_pushnil(L);
    while (lua_next(L, tables))
    {
        const int copy = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, copy))
        {
            RememberUpvalues(L, lua_gettop(L), upvalues, seen, tables, global);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    lua_setfield(L, snapshot, "upvalues");
}

// Kept globals are walked before a run (KeysWalkedWithin) only once the state holds this much more
// than the system put there: below it no table of kept keys takes long to walk or to regrow, whatever
// its keys.
constexpr std::size_t KeptWalkFloor = std::size_t(1) << 20;
// The walk may take this share of the run's time limit, and at most this long.
constexpr double KeptWalkShare = 0.25;
constexpr double MaxKeptWalkSeconds = 1.0;

// Adds the table or Lua function at `index` to the walk (`pending`, an array of `count`) unless it
// was seen already.
void Visit(lua_State* L, int index, int seen, int pending, int& count)
{
    const int type = lua_type(L, index);
    if (type != LUA_TTABLE && (type != LUA_TFUNCTION || lua_iscfunction(L, index)))
        return;
    if (!FirstVisit(L, index, seen))
        return;
    lua_pushvalue(L, index);
    lua_rawseti(L, pending, ++count);
}

struct KeysWalk
{
    std::int64_t deadline; // CLOCK_MONOTONIC_COARSE, nanoseconds
    std::size_t memoryLimit;
    bool within = false;
};

// A table's hash part of this many number keys or fewer regrows within a few milliseconds whatever the
// keys: it is not measured.
constexpr std::size_t FewNumberKeys = 1024;
// What a slot of a table's hash part takes (a key, a value and the link of its chain).
constexpr std::size_t NodeBytes = 40;

// The runtime's hash of each number key of a table, but integer keys from 1 up to twice the table's
// count, which its array part may hold. Those in the hash part, whole numbers of at most 2^31, differ
// in their hashes by even steps and spread over the slots of every size.
class NumberKeys
{
public:
    // The key at the top of the stack, walked from a table (lua_next).
    void Add(lua_State* L)
    {
        ++m_Count;
        if (lua_type(L, -1) == LUA_TNUMBER)
            m_Numbers.push_back(lua_tonumber(L, -1));
    }

    // The chain steps that reinserting them costs in a regrowth to the slowest of the sizes the table's
    // hash part may reach, up to what `memoryLimit` leaves room for (the allocator grants up to half the
    // cap beyond it); stops counting past `most`.
    std::uint64_t RegrowthSteps(std::size_t memoryLimit, std::uint64_t most)
    {
        std::vector<std::uint32_t> hashes;
        const double arrayEnd = 2.0 * double(m_Count);
        for (const double value : m_Numbers)
            if (!(value >= 1 && value <= arrayEnd && value == std::floor(value)))
                hashes.push_back(LuaSandbox::NumberHash(value));
        if (hashes.size() <= FewNumberKeys)
            return 0;
        const std::size_t largest =
            std::min<std::size_t>((memoryLimit + memoryLimit / 2) / NodeBytes, 1u << 30);
        std::size_t size = 1;
        while (size < hashes.size())
            size *= 2;
        std::uint64_t slowest = 0;
        std::vector<std::uint32_t> counts;
        for (; size <= largest && slowest <= most; size *= 2)
        {
            // The runtime takes a number's hash modulo the size less one, made odd.
            const std::uint32_t modulus = std::uint32_t((size - 1) | 1);
            std::uint64_t steps = 0;
            if (size <= 8 * hashes.size())
            {
                counts.assign(size, 0);
                for (const std::uint32_t hash : hashes)
                    steps += counts[hash % modulus]++;
            }
            else
            {
                counts.clear();
                for (const std::uint32_t hash : hashes)
                    counts.push_back(hash % modulus);
                std::sort(counts.begin(), counts.end());
                for (std::size_t i = 1, run = 0; i < counts.size(); ++i)
                {
                    run = counts[i] == counts[i - 1] ? run + 1 : 0;
                    steps += run;
                }
            }
            slowest = std::max(slowest, steps);
        }
        return slowest;
    }

private:
    std::size_t m_Count = 0;
    std::vector<double> m_Numbers;
};

// Whether the number keys walked (`keys`) may cost a regrowth of their table more time than is left
// before the deadline; if not, the deadline comes as much earlier.
bool RegrowthOutlasts(NumberKeys& keys, KeysWalk& walk)
{
    const double left = double(walk.deadline - CoarseNow());
    const double most = left / ChainStepNanos;
    if (most <= 0)
        return true;
    const std::uint64_t steps = keys.RegrowthSteps(walk.memoryLimit, std::uint64_t(most));
    if (double(steps) > most)
        return true;
    walk.deadline -= std::int64_t(double(steps) * ChainStepNanos);
    return false;
}

// Walks every key of the tables reachable from the global table (through fields, keys, metatables and
// the upvalues of Lua functions) but the system's tables in use, until the deadline.
int WalkKeys(lua_State* L)
{
    KeysWalk& walk = *static_cast<KeysWalk*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    lua_newtable(L); // 1 seen
    lua_newtable(L); // 2 pending
    int count = 0;
    // Given afresh to each run (Restore): what a script put into them goes with them.
    lua_rawgetp(L, LUA_REGISTRYINDEX, LiveTables(L));
    if (lua_istable(L, 3))
    {
        lua_pushnil(L);
        while (lua_next(L, 3))
        {
            lua_pushboolean(L, 1);
            lua_rawset(L, 1);
        }
    }
    lua_settop(L, 2);
    lua_pushglobaltable(L);
    lua_pushnil(L);
    lua_rawset(L, 1);
    lua_pushglobaltable(L);
    Visit(L, 3, 1, 2, count);
    lua_settop(L, 2);
    while (count > 0)
    {
        lua_rawgeti(L, 2, count);
        lua_pushnil(L);
        lua_rawseti(L, 2, count--);
        const int item = lua_gettop(L);
        if (lua_isfunction(L, item))
        {
            for (int i = 1; lua_getupvalue(L, item, i); ++i)
            {
                Visit(L, -1, 1, 2, count);
                lua_pop(L, 1);
            }
        }
        else
        {
            if (lua_getmetatable(L, item))
            {
                Visit(L, -1, 1, 2, count);
                lua_pop(L, 1);
            }
            NumberKeys numbers;
            lua_pushnil(L);
            while (lua_next(L, item))
            {
                Visit(L, -2, 1, 2, count);
                Visit(L, -1, 1, 2, count);
                lua_pop(L, 1);
                numbers.Add(L);
                if (CoarseNow() > walk.deadline)
                    return 0;
            }
            // The walk found each key at the table's size now; its regrowth finds them at another.
            if (RegrowthOutlasts(numbers, walk))
                return 0;
        }
        lua_settop(L, 2);
    }
    walk.within = true;
    return 0;
}

// Whether every key of what scripts keep (WalkKeys) is walked within `seconds`, and the regrowths of
// their tables to the sizes they may reach would take no longer than what is left of them. A key is
// found by walking the chain of keys that share its slot, as the table's regrowth in the next run
// would.
bool KeysWalkedWithin(lua_State* L, double seconds, std::size_t memoryLimit)
{
    KeysWalk walk{CoarseNow() + std::int64_t(seconds * 1e9), memoryLimit};
    const int base = lua_gettop(L);
    if (!lua_checkstack(L, 2))
        return false;
    lua_pushcfunction(L, &WalkKeys);
    lua_pushlightuserdata(L, &walk);
    const bool done = lua_pcall(L, 1, 0, 0) == LUA_OK;
    lua_settop(L, base);
    return done && walk.within;
}

// Whether the keys of the global table are walked, and it would regrow to the sizes it may reach, within
// `seconds`: the system's work between runs (its names put back, the host's globals published) inserts
// into it.
bool GlobalTableWalkedWithin(lua_State* L, double seconds, std::size_t memoryLimit)
{
    KeysWalk walk{CoarseNow() + std::int64_t(seconds * 1e9), memoryLimit};
    if (!lua_checkstack(L, 3))
        return false;
    lua_pushglobaltable(L);
    const int global = lua_gettop(L);
    NumberKeys numbers;
    lua_pushnil(L);
    while (lua_next(L, global))
    {
        lua_pop(L, 1);
        numbers.Add(L);
        if (CoarseNow() > walk.deadline)
        {
            lua_settop(L, global - 1);
            return false;
        }
    }
    lua_pop(L, 1);
    return !RegrowthOutlasts(numbers, walk);
}

} // namespace

void ALuaGlobals::RestoreSystem()
{
    lua_State* L = m_Sandbox.L;
    if (m_Sealed == LUA_NOREF || m_Closing || !lua_checkstack(L, 2))
        return;
    lua_pushcfunction(L, &Restore);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK)
    {
        ALogEvent(LOG_ERROR, L"The script globals could not be restored: " + WideText(L, -1)).Raise();
        lua_pop(L, 1);
    }
}

int ALuaGlobals::Restore(lua_State* L)
{
    ALuaGlobals& self = Of(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.m_Sealed); // 1
    lua_pushglobaltable(L);                           // 2
    lua_pushnil(L);
    lua_setmetatable(L, 2);
    lua_getfield(L, 1, "tables"); // 3
    lua_newtable(L);              // 4 {[sealed table] = its fresh copy}
    lua_getfield(L, 1, "global");
    lua_pushvalue(L, 2);
    lua_rawset(L, 4);
    lua_pushnil(L);
    while (lua_next(L, 3))
    {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_newtable(L);
        lua_rawset(L, 4);
    }
    lua_pushnil(L);
    while (lua_next(L, 3))
    {
        const int copy = lua_gettop(L);
        lua_pushvalue(L, copy - 1);
        lua_rawget(L, 4);
        const int fresh = copy + 1;
        lua_pushnil(L);
        while (lua_next(L, copy))
        {
            MapTop(L, 4);
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, fresh);
        }
        lua_settop(L, copy - 1);
    }
    lua_getfield(L, 1, "globals"); // 5
    lua_pushnil(L);
    while (lua_next(L, 5))
    {
        MapTop(L, 4);
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, 2);
    }
    Install(L, 1, 4);
    lua_pushvalue(L, 4);
    lua_rawsetp(L, LUA_REGISTRYINDEX, LiveTables(L));
    return 0;
}

int ALuaGlobals::DropGlobals(lua_State* L)
{
    lua_newtable(L);
    lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    Restore(L);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

int ALuaGlobals::SetAside(lua_State* L)
{
    ALuaGlobals& self = Of(L);
    lua_settop(L, 0);
    lua_createtable(L, 0, 2);
    lua_pushglobaltable(L);
    lua_setfield(L, 1, "globals");
    lua_rawgetp(L, LUA_REGISTRYINDEX, LiveTables(L));
    lua_setfield(L, 1, "live");
    self.m_Aside.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    lua_newtable(L);
    lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    return Restore(L);
}

int ALuaGlobals::PutBack(lua_State* L)
{
    ALuaGlobals& self = Of(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.m_Aside.back()); // 1
    lua_getfield(L, 1, "globals");                          // 2
    if (lua_istable(L, 2))
    {
        lua_pushvalue(L, 2);
        lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    }
    lua_getfield(L, 1, "live"); // 3
    if (lua_istable(L, 3))
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, self.m_Sealed); // 4
        Install(L, 4, 3);
        lua_pushvalue(L, 3);
        lua_rawsetp(L, LUA_REGISTRYINDEX, LiveTables(L));
    }
    return 0;
}

// Snapshot of the system's globals: their values, the fields of the tables among them and of the
// tables those hold (package.loaded and the like), the string metatable, the global table, and what
// refers to those tables from outside them (RememberReferrers).
int ALuaGlobals::Seal(lua_State* L)
{
    lua_settop(L, 0);
    lua_newtable(L);        // 1 snapshot
    lua_newtable(L);        // 2 globals
    lua_newtable(L);        // 3 tables
    lua_pushglobaltable(L); // 4
    lua_pushnil(L);
    while (lua_next(L, 4))
    {
        const int value = lua_gettop(L);
        lua_pushvalue(L, value - 1);
        lua_pushvalue(L, value);
        lua_rawset(L, 2);
        if (lua_istable(L, value) && !lua_rawequal(L, value, 4))
        {
            Remember(L, 3, value);
            lua_pushnil(L);
            while (lua_next(L, value))
            {
                if (lua_istable(L, -1) && !lua_rawequal(L, -1, 4))
                    Remember(L, 3, lua_gettop(L));
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
    lua_pushliteral(L, "");
    if (lua_getmetatable(L, -1))
    {
        Remember(L, 3, lua_gettop(L));
        lua_setfield(L, 1, "stringMetatable");
    }
    lua_settop(L, 4);
    RememberReferrers(L, 1, 2, 3);
    // The snapshot names the global table by a stand-in: one given a fresh global table
    // (DropGlobals) lets the old one go.
    lua_newtable(L); // 5
    StandIn(L, 2, 4, 5);
    lua_pushnil(L);
    while (lua_next(L, 3))
    {
        StandIn(L, lua_gettop(L), 4, 5);
        lua_pop(L, 1);
    }
    lua_getfield(L, 1, "upvalues");
    for (int k = 1, count = int(lua_rawlen(L, -1)); k <= count; ++k)
    {
        lua_rawgeti(L, -1, k);
        StandIn(L, lua_gettop(L), 4, 5);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    lua_setfield(L, 1, "global");
    lua_settop(L, 3);
    lua_setfield(L, 1, "tables");
    lua_setfield(L, 1, "globals");
    ALuaGlobals& self = Of(L);
    luaL_unref(L, LUA_REGISTRYINDEX, self.m_Sealed);
    self.m_Sealed = luaL_ref(L, LUA_REGISTRYINDEX);
    // From now on the sealed tables are only the patterns of the copies each run is given: they name
    // the global table by its stand-in too.
    Restore(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.m_Sealed); // 1
    lua_getfield(L, 1, "tables");                     // 2
    lua_pushglobaltable(L);                           // 3
    lua_getfield(L, 1, "global");                     // 4
    lua_pushnil(L);
    while (lua_next(L, 2))
    {
        lua_pop(L, 1);
        StandIn(L, lua_gettop(L), 3, 4);
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    self.m_SystemHeld = self.m_Sandbox.Held();
    return 0;
}

bool ALuaGlobals::SetAsideGlobals()
{
    ALuaState::Sandbox& sandbox = m_Sandbox;
    if (!sandbox.L || sandbox.depth == 0 || m_Sealed == LUA_NOREF || m_Closing)
    {
        m_Aside.push_back(LUA_NOREF);
        return true;
    }
    const std::size_t nested = m_Aside.size();
    if (sandbox.Protected(&SetAside, nullptr))
        return true;
    if (m_Aside.size() > nested)
        PutBackGlobals();
    return false;
}

void ALuaGlobals::PutBackGlobals()
{
    ALuaState::Sandbox& sandbox = m_Sandbox;
    if (m_Aside.empty())
        return;
    const int ref = m_Aside.back();
    if (ref != LUA_NOREF && sandbox.L)
    {
        sandbox.Unbounded(&PutBack);
        luaL_unref(sandbox.L, LUA_REGISTRYINDEX, ref);
    }
    m_Aside.pop_back();
}

std::size_t ALuaGlobals::HighMark() const
{
    return m_SystemHeld + m_Sandbox.budget.MemoryLimit() / 4;
}

bool ALuaGlobals::DropKeptGlobals()
{
    ALuaState::Sandbox& sandbox = m_Sandbox;
    if (!sandbox.L || sandbox.depth > 0 || m_Sealed == LUA_NOREF)
        return false;
    sandbox.collector.TakeWeakKeysBeforeCollecting();
    const std::size_t held = sandbox.Held();
    const std::size_t mark = HighMark();
    std::string kept;
    const double walkSeconds = WalkSeconds();
    if (held > mark)
        kept =
            FormatNumber(std::round(double(held - m_SystemHeld) / (1 << 19)) / 2) + " MiB, more than the " +
            FormatNumber(std::round(double(mark - m_SystemHeld) / (1 << 19)) / 2) + " MiB kept between runs";
    else if (held > m_SystemHeld + KeptWalkFloor &&
             !KeysWalkedWithin(sandbox.L, walkSeconds, sandbox.budget.MemoryLimit()))
        kept = "tables whose keys take longer than " + FormatNumber(walkSeconds) +
               " s to walk or to regrow: a table's regrowth in this run would take as long";
    else
        return false;
    // Not a run: a run's start puts the system's names back into the global table that is dropped.
    sandbox.Unbounded(&DropGlobals);
    ALogEvent(LOG_ERROR,
              AStringUtil::Utf82W("Script globals dropped before this run: earlier scripts kept " + kept))
        .Raise();
    return true;
}

double ALuaGlobals::WalkSeconds() const
{
    return std::min(m_Sandbox.budget.TimeLimit() * KeptWalkShare, MaxKeptWalkSeconds);
}

void ALuaGlobals::CheckGlobalTable()
{
    ALuaState::Sandbox& sandbox = m_Sandbox;
    if (!sandbox.L || sandbox.depth > 0 || m_Sealed == LUA_NOREF || m_Closing)
        return;
    const double seconds = WalkSeconds();
    if (GlobalTableWalkedWithin(sandbox.L, seconds, sandbox.budget.MemoryLimit()))
        return;
    sandbox.Unbounded(&DropGlobals);
    ALogEvent(LOG_ERROR, AStringUtil::Utf82W("Script globals dropped after this run: the global table's keys "
                                             "would take longer than " +
                                             FormatNumber(seconds) + " s to walk or to regrow"))
        .Raise();
}

} // namespace ZymCore
