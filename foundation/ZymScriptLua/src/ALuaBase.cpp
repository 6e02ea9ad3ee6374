// The base, package, string and math functions that the Lua state's sandbox puts in place of the
// runtime's, and the state's random generator.
#include "ALuaBase.h"

#include "ALuaBudget.h"
#include "ALuaChunk.h"
#include "ALuaCollector.h"
#include "ALuaOverload.h"
#include "ALuaText.h"

#include <ZymCoreService/ALogEvent.h>

#include <lauxlib.h>
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sys/random.h>

namespace ZymCore
{

using namespace LuaSandbox;

int LoadText(lua_State* L)
{
    const int top = lua_gettop(L);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const char* mode = luaL_optstring(L, 3, "bt");
    const char* name;
    int function = 0;
    int slot = 0;
    if (text)
        name = luaL_optstring(L, 2, text);
    else
    {
        name = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        lua_settop(L, 5);
        function = 1;
        slot = 5;
    }
    // Text only where text is allowed; a mode without it refuses text with the runtime's words.
    const int status = LoadChunk(L, text, length, function, slot, name, std::strchr(mode, 't') ? "t" : mode);
    // The parser catches what its reader raises; a stop passes on, where the run is stopped.
    if (status != LUA_OK && ALuaBudget::Of(L).IsStopped())
        return lua_error(L);
    if (status == LUA_OK && top >= 4)
    {
        lua_pushvalue(L, 4);
        if (!lua_setupvalue(L, -2, 1))
            lua_pop(L, 1);
    }
    if (status == LUA_OK)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int SetMetatable(lua_State* L)
{
    const int type = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    // The engine sets its globals raw, but a trap on the global table would outlive the run.
    lua_pushglobaltable(L);
    const bool global = lua_rawequal(L, 1, -1);
    lua_pop(L, 1);
    if (global)
        return luaL_error(L, "setmetatable: the global table takes no metatable");
    if (type == LUA_TTABLE)
    {
        lua_pushliteral(L, "__gc");
        lua_rawget(L, 2);
        if (!lua_isnil(L, -1))
            return luaL_error(L, "setmetatable: a metatable with __gc is not available to scripts");
        lua_pushliteral(L, "__mode");
        lua_rawget(L, 2);
        if (MakesKeysWeak(L, -1))
            return luaL_error(L, "setmetatable: %s", WeakKeysRefused);
        lua_pop(L, 2);
    }
    if (luaL_getmetafield(L, 1, "__metatable"))
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    if (type == LUA_TTABLE)
        RememberMetatable(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

int RawSet(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    luaL_checkany(L, 3);
    std::size_t length = 0;
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &length) : nullptr;
    if (key && length == 6 && std::memcmp(key, "__mode", 6) == 0 && MakesKeysWeak(L, 3))
        return luaL_error(L, "rawset: %s", WeakKeysRefused);
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 1;
}

int CollectGarbage(lua_State* L)
{
    static const char* const options[] = {"stop",      "restart",      "collect",     "count",
                                          "step",      "setpause",     "setstepmul",  "setmajorinc",
                                          "isrunning", "generational", "incremental", nullptr};
    const char* const option = options[luaL_checkoption(L, 1, "collect", options)];
    const int extra = luaL_optint(L, 2, 0);
    // Both may end a cycle of the collector, which would walk a table of weak keys at length.
    if ((std::strcmp(option, "collect") == 0 || std::strcmp(option, "step") == 0) && TakeWeakKeys(L) > 0)
        return luaL_error(L, "collectgarbage: %s", WeakKeysRefused);
    if (std::strcmp(option, "collect") == 0)
    {
        lua_pushinteger(L, lua_gc(L, LUA_GCCOLLECT, extra));
        return 1;
    }
    if (std::strcmp(option, "count") == 0)
    {
        const int kilobytes = lua_gc(L, LUA_GCCOUNT, extra);
        const int bytes = lua_gc(L, LUA_GCCOUNTB, 0);
        lua_pushnumber(L, kilobytes + lua_Number(bytes) / 1024);
        lua_pushinteger(L, bytes);
        return 2;
    }
    if (std::strcmp(option, "step") == 0)
    {
        lua_pushboolean(L, lua_gc(L, LUA_GCSTEP, extra));
        return 1;
    }
    return luaL_error(L, "collectgarbage: option '%s' is not available to scripts", option);
}

int RepeatText(lua_State* L)
{
    std::size_t length = 0, separator = 0;
    luaL_checklstring(L, 1, &length);
    const lua_Integer count = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &separator);
    if (count <= 0 || (length == 0 && separator == 0))
    {
        lua_pushliteral(L, "");
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// Bytes that posting a trace line takes for each byte of its text: the wide line and the copies the
// log and its readers make of it.
constexpr std::size_t TraceBytesPerByte = 16;

int PrintAsTrace(lua_State* L)
{
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    ALuaBudget& budget = ALuaBudget::Of(L);
    // The line is afforded as it grows, before each piece is copied into it: a line past the cap stops
    // the run before it is built rather than after, however long the copy would take.
    std::size_t total = 0;
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i)
    {
        if (i > 1)
            luaL_addchar(&line, '\t');
        lua_pushvalue(L, count + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        std::size_t length = 0;
        if (!lua_tolstring(L, -1, &length))
            return luaL_error(L, LUA_QL("tostring") " must return a string to " LUA_QL("print"));
        total += length + (i > 1 ? 1 : 0);
        const std::size_t bytes =
            total > std::size_t(-1) / TraceBytesPerByte ? std::size_t(-1) : total * TraceBytesPerByte;
        if (!budget.Afford(bytes))
            budget.RaiseStop();
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    ALogEvent(LOG_TRACE, WideText(L, -1)).Raise();
    return 0;
}

// How often xpcall calls a handler that fails again with the handler's own error, as the runtime
// does until its C stack runs out.
constexpr int MaxHandlerRetries = 200;

namespace
{

// The message handler of pcall and xpcall: the binding's list of C++ signatures becomes the one line an
// uncaught error reads, while the frame of the call it refused is still there to tell its arguments.
int TellInScriptTerms(lua_State* L)
{
    if (!ALuaBudget::Of(L).IsStopped() && PushOverloadMismatch(L, 1, 1))
        lua_replace(L, 1);
    lua_settop(L, 1);
    return 1;
}

// Calls the function at `function` with the values above it, protected, with TellInScriptTerms as the
// message handler; the handler is taken off the stack again. Lua's status.
int CallTelling(lua_State* L, int function)
{
    lua_pushcfunction(L, TellInScriptTerms);
    lua_insert(L, function);
    const int status = lua_pcall(L, lua_gettop(L) - function - 1, LUA_MULTRET, function);
    lua_remove(L, function);
    return status;
}

} // namespace

int ProtectedCall(lua_State* L)
{
    luaL_checkany(L, 1);
    // The answer goes first, before the results, which may fill the stack.
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    if (CallTelling(L, 2) != LUA_OK)
    {
        lua_pushboolean(L, 0);
        lua_replace(L, 1);
    }
    return lua_gettop(L);
}

int ProtectedCallWithHandler(lua_State* L)
{
    const int n = lua_gettop(L);
    luaL_argcheck(L, n >= 2, 2, "value expected");
    // handler, function, arguments
    lua_pushvalue(L, 1);
    lua_copy(L, 2, 1);
    lua_replace(L, 2);
    const int status = CallTelling(L, 2);
    if (status == LUA_OK)
    {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }
    const ALuaBudget& budget = ALuaBudget::Of(L);
    if (budget.IsStopped())
        return lua_error(L);
    // The runtime calls no handler for a failed allocation.
    if (status != LUA_ERRMEM)
    {
        for (int tries = 0;; ++tries)
        {
            if (tries == MaxHandlerRetries)
            {
                lua_pop(L, 1);
                lua_pushliteral(L, "error in error handling");
                break;
            }
            lua_pushvalue(L, 1);
            lua_insert(L, -2);
            if (lua_pcall(L, 1, 1, 0) == LUA_OK)
                break;
            if (budget.IsStopped())
                return lua_error(L);
        }
    }
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

int SeeAll(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushglobaltable(L);
    const bool global = lua_rawequal(L, 1, -1);
    lua_pop(L, 1);
    if (global)
        return luaL_error(L, "package.seeall: the global table takes no metatable");
    if (!lua_getmetatable(L, 1))
    {
        lua_createtable(L, 0, 1);
        RememberMetatable(L, -1);
        lua_pushvalue(L, -1);
        lua_setmetatable(L, 1);
    }
    lua_pushglobaltable(L);
    lua_setfield(L, -2, "__index");
    return 0;
}

int Random(lua_State* L)
{
    const lua_Number r = lua_Number(ALuaRandom::Of(L).Next() >> 11) * 0x1.0p-53;
    switch (lua_gettop(L))
    {
    case 0:
        lua_pushnumber(L, r);
        break;
    case 1:
    {
        const lua_Number u = luaL_checknumber(L, 1);
        luaL_argcheck(L, 1.0 <= u, 1, "interval is empty");
        lua_pushnumber(L, std::floor(r * u) + 1.0);
        break;
    }
    case 2:
    {
        const lua_Number l = luaL_checknumber(L, 1);
        const lua_Number u = luaL_checknumber(L, 2);
        luaL_argcheck(L, l <= u, 2, "interval is empty");
        lua_pushnumber(L, std::floor(r * (u - l + 1)) + l);
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments");
    }
    return 1;
}

int RandomSeed(lua_State* L)
{
    ALuaRandom::Of(L).Seed(std::uint64_t(luaL_checkunsigned(L, 1)));
    return 0;
}

void ALuaRandom::Reseed()
{
    std::uint64_t seed = 0;
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != ssize_t(sizeof seed))
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        seed = m_State ^ (std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec));
    }
    m_State = seed;
}

std::uint64_t ALuaRandom::Next()
{
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace ZymCore
