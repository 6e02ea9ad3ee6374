// ALuaState: the Lua state's set-up: its libraries, the system's globals sealed, restored for every run
// and set aside around nested ones, and the runs of text and files.
#include <ZymScriptLua/ALuaState.h>

#include "ALuaBase.h"
#include "ALuaLimits.h"
#include "ALuaPattern.h"
#include "ALuaSort.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <luabind/luabind.hpp>

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZymCore
{

using namespace LuaSandbox;

void ALuaState::Sandbox::RestoreSystem()
{
    if (sealed == LUA_NOREF || closing || !lua_checkstack(L, 2))
        return;
    lua_pushcfunction(L, &Sandbox::Restore);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK)
    {
        ALogEvent(LOG_ERROR, L"The script globals could not be restored: " +
                                 AStringUtil::Utf82W(lua_tostring(L, -1) ? lua_tostring(L, -1) : ""))
            .Raise();
        lua_pop(L, 1);
    }
}

namespace
{

// The registry's slot of the tables the system's globals are now, {[sealed table] = table in use}, the
// global table among them.
const char LiveTables = 0;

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

} // namespace

int ALuaState::Sandbox::Restore(lua_State* L)
{
    Sandbox& self = Of(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.sealed); // 1
    lua_pushglobaltable(L);                         // 2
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
    lua_rawsetp(L, LUA_REGISTRYINDEX, &LiveTables);
    return 0;
}

int ALuaState::Sandbox::DropGlobals(lua_State* L)
{
    lua_newtable(L);
    lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    Restore(L);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

int ALuaState::Sandbox::SetAside(lua_State* L)
{
    Sandbox& self = Of(L);
    lua_settop(L, 0);
    lua_createtable(L, 0, 2);
    lua_pushglobaltable(L);
    lua_setfield(L, 1, "globals");
    lua_rawgetp(L, LUA_REGISTRYINDEX, &LiveTables);
    lua_setfield(L, 1, "live");
    self.aside.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    lua_newtable(L);
    lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    return Restore(L);
}

int ALuaState::Sandbox::PutBack(lua_State* L)
{
    Sandbox& self = Of(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.aside.back()); // 1
    lua_getfield(L, 1, "globals");                        // 2
    if (lua_istable(L, 2))
    {
        lua_pushvalue(L, 2);
        lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    }
    lua_getfield(L, 1, "live"); // 3
    if (lua_istable(L, 3))
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, self.sealed); // 4
        Install(L, 4, 3);
        lua_pushvalue(L, 3);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &LiveTables);
    }
    return 0;
}

namespace
{

int OpenLibraries(lua_State* L)
{
    luaL_requiref(L, "_G", luaopen_base, 1);
    luaL_requiref(L, LUA_LOADLIBNAME, luaopen_package, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    luaL_requiref(L, LUA_BITLIBNAME, luaopen_bit32, 1);
    lua_settop(L, 0);
    for (const char* name : {"dofile", "loadfile"})
    {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, PrintAsTrace);
    lua_setglobal(L, "print");
    lua_pushcfunction(L, LoadText);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "load");
    lua_setglobal(L, "loadstring");
    lua_pushcfunction(L, SetMetatable);
    lua_setglobal(L, "setmetatable");
    lua_pushcfunction(L, RawSet);
    lua_setglobal(L, "rawset");
    lua_pushcfunction(L, CollectGarbage);
    lua_setglobal(L, "collectgarbage");
    lua_pushcfunction(L, ProtectedCallWithHandler);
    lua_setglobal(L, "xpcall");
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "seeall");
    const bool seeAll = lua_isfunction(L, -1);
    lua_pop(L, 1);
    if (seeAll)
    {
        lua_pushcfunction(L, SeeAll);
        lua_setfield(L, -2, "seeall");
    }
    lua_pop(L, 1);
    lua_getglobal(L, LUA_MATHLIBNAME);
    lua_pushcfunction(L, Random);
    lua_setfield(L, -2, "random");
    lua_pushcfunction(L, RandomSeed);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
    lua_getglobal(L, LUA_TABLIBNAME);
    lua_pushcfunction(L, SortTable);
    lua_setfield(L, -2, "sort");
    lua_pushcfunction(L, InsertIntoTable);
    lua_setfield(L, -2, "insert");
    lua_pushcfunction(L, RemoveFromTable);
    lua_setfield(L, -2, "remove");
    lua_pop(L, 1);
    lua_getglobal(L, LUA_STRLIBNAME);
    OpenBoundedPatterns(L, lua_gettop(L));
    lua_getfield(L, -1, "rep");
    lua_pushcclosure(L, RepeatText, 1);
    lua_setfield(L, -2, "rep");
    lua_pop(L, 1);
    luabind::open(L);
    // Classes defined in Lua would bring finalizers (__finalize) back; scripts need none.
    for (const char* name : {"class", "super"})
    {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    return 0;
}

int CloseLoading(lua_State* L)
{
    lua_getglobal(L, LUA_LOADLIBNAME);
    if (!lua_istable(L, -1))
        return 0;
    // searchpath probes files of paths the script names: no script has to know what the machine holds.
    for (const char* name : {"loadlib", "searchpath"})
    {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    for (const char* name : {"path", "cpath"})
    {
        lua_pushliteral(L, "");
        lua_setfield(L, -2, name);
    }
    // In place: package.loaders names the same table. The first searcher is the preload one.
    lua_getfield(L, -1, "searchers");
    if (lua_istable(L, -1))
    {
        for (int i = int(lua_rawlen(L, -1)); i > 1; --i)
        {
            lua_pushnil(L);
            lua_rawseti(L, -2, i);
        }
    }
    return 0;
}

// Copies the fields of the table at `index` into tables[table], once.
void Remember(lua_State* L, int tables, int index)
{
    lua_pushvalue(L, index);
    lua_rawget(L, tables);
    const bool known = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (known)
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
    if (lua_rawequal(L, index, global))
        return true;
    lua_pushvalue(L, index);
    lua_rawget(L, tables);
    const bool known = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return known;
}

// Marks the value at `index` in the set at `seen`; false when it was marked already.
bool FirstVisit(lua_State* L, int index, int seen)
{
    lua_pushvalue(L, index);
    lua_rawget(L, seen);
    const bool known = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (known)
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

// Snapshot of the system's globals: their values, the fields of the tables among them and of the
// tables those hold (package.loaded and the like), the string metatable, the global table, and what
// refers to those tables from outside them (RememberReferrers).
int Seal(lua_State* L)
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
    ALuaState::Sandbox& self = ALuaState::Sandbox::Of(L);
    luaL_unref(L, LUA_REGISTRYINDEX, self.sealed);
    self.sealed = luaL_ref(L, LUA_REGISTRYINDEX);
    // From now on the sealed tables are only the patterns of the copies each run is given: they name
    // the global table by its stand-in too.
    ALuaState::Sandbox::Restore(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.sealed); // 1
    lua_getfield(L, 1, "tables");                   // 2
    lua_pushglobaltable(L);                         // 3
    lua_getfield(L, 1, "global");                   // 4
    lua_pushnil(L);
    while (lua_next(L, 2))
    {
        lua_pop(L, 1);
        StandIn(L, lua_gettop(L), 3, 4);
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    self.systemHeld = self.Held();
    return 0;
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
    bool within = false;
};

std::int64_t CoarseNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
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
    lua_rawgetp(L, LUA_REGISTRYINDEX, &LiveTables);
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
            lua_pushnil(L);
            while (lua_next(L, item))
            {
                Visit(L, -2, 1, 2, count);
                Visit(L, -1, 1, 2, count);
                lua_pop(L, 1);
                if (CoarseNanoseconds() > walk.deadline)
                    return 0;
            }
        }
        lua_settop(L, 2);
    }
    walk.within = true;
    return 0;
}

// Whether every key of what scripts keep (WalkKeys) is walked within `seconds`. A key is found by
// walking the chain of keys that share its slot, as the table's regrowth in the next run would.
bool KeysWalkedWithin(ALuaState::Sandbox& sandbox, double seconds)
{
    lua_State* L = sandbox.L;
    KeysWalk walk{CoarseNanoseconds() + std::int64_t(seconds * 1e9)};
    const int base = lua_gettop(L);
    if (!lua_checkstack(L, 2))
        return false;
    lua_pushcfunction(L, &WalkKeys);
    lua_pushlightuserdata(L, &walk);
    const bool done = lua_pcall(L, 1, 0, 0) == LUA_OK;
    lua_settop(L, base);
    return done && walk.within;
}

// Runs the work that a light user data on the stack points to; a C++ exception is kept for the
// caller to throw again once the call has returned.
struct Work
{
    const std::function<void(lua_State*)>* function;
    std::exception_ptr failure;
};

int RunWork(lua_State* L)
{
    Work* work = static_cast<Work*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    try
    {
        (*work->function)(L);
    }
    catch (...)
    {
        work->failure = std::current_exception();
    }
    return 0;
}

int Collect(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// Reads a regular file of at most `limit` bytes; false with the reason otherwise.
bool ReadScriptFile(const std::string& path, std::size_t limit, std::string& text, std::string& reason)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        reason = "cannot open the script file";
        return false;
    }
    struct stat info;
    bool read = false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        reason = "not a regular file";
    else if (std::uint64_t(info.st_size) > limit)
        reason = "the script file is larger than " + FormatNumber(double(limit) / (1 << 20)) + " MiB";
    else
    {
        text.resize(std::size_t(info.st_size));
        std::size_t done = 0;
        while (done < text.size())
        {
            const ssize_t n = ::read(fd, &text[done], text.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        // A file that shrank while read ends there; one that grew is read to its size at the start.
        text.resize(done);
        read = true;
    }
    ::close(fd);
    return read;
}

// The UTF-8 byte-order mark that editors put at the start of a file.
constexpr const char* Utf8Bom = "\xEF\xBB\xBF";

// What the runtime's file loader hands the parser of a file's text: a UTF-8 byte-order mark at its
// start is dropped, and a first line that begins with '#' (a Unix interpreter line) becomes an empty
// one, so that the lines keep their numbers. A binary chunk after that line stays one (it is refused).
void SkipFilePrefix(std::string& text)
{
    std::size_t start = text.compare(0, 3, Utf8Bom) == 0 ? 3 : 0;
    if (start < text.size() && text[start] == '#')
    {
        const std::size_t end = text.find('\n', start);
        start = end == std::string::npos ? text.size() : end + 1;
        // A binary chunk begins where the line ends, its first byte as it is. Else the line's end, or a
        // new one in place of its last byte, is kept.
        if (start == text.size() || text[start] != LUA_SIGNATURE[0])
            text[--start] = '\n';
    }
    text.erase(0, start);
}

} // namespace

ALuaState::ALuaState() : m_Sandbox(std::make_unique<Sandbox>())
{
    lua_State* L = lua_newstate(&Sandbox::Allocate, m_Sandbox.get());
    if (!L)
        return;
    m_Sandbox->L = L;
    try
    {
        m_Sandbox->clock = std::make_unique<ALuaClock>(L, &Sandbox::Hook);
    }
    catch (const std::exception& failure)
    {
        ALogEvent(LOG_ERROR, AStringUtil::Utf82W(std::string("The script clock could not be started (") +
                                                 failure.what() +
                                                 "): runs meet their time limit only every thousand "
                                                 "instructions"))
            .Raise();
    }
    m_Sandbox->Protected(&OpenLibraries, nullptr);
}

ALuaState::~ALuaState()
{
    if (!m_Sandbox->L)
        return;
    // The clock ends before the state does: no late signal of its may reach the state's hook after.
    m_Sandbox->clock.reset();
    // Finalizers run while the state closes; the runtime drops their errors.
    m_Sandbox->closing = true;
    m_Sandbox->Enter();
    lua_close(m_Sandbox->L);
    m_Sandbox->L = nullptr;
    m_Sandbox->RestoreLocale();
}

lua_State* ALuaState::GetState() const
{
    return m_Sandbox->L;
}

luabind::object ALuaState::Global() const
{
    return luabind::globals(m_Sandbox->L);
}

bool ALuaState::RunString(const std::string& text)
{
    // A script file read into the editor keeps its byte-order mark, which no one sees there.
    const std::size_t mark = text.compare(0, 3, Utf8Bom) == 0 ? 3 : 0;
    return m_Sandbox->Run(text.data() + mark, text.size() - mark, "=script");
}

bool ALuaState::RunFile(const std::string& fileName)
{
    // A name stored with backslash separators reads like one stored with '/'.
    std::string path = fileName;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path[0] != '/')
        path = AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/" + path;
    std::string text, reason;
    if (!ReadScriptFile(path, MaxFileSize, text, reason))
    {
        ALogEvent(LOG_ERROR,
                  AStringUtil::Utf82W("Script file cannot be read: " + fileName + " (" + reason + ")"))
            .Raise();
        return false;
    }
    SkipFilePrefix(text);
    return m_Sandbox->Run(text.data(), text.size(), "@" + fileName);
}

void ALuaState::GarbageCollect()
{
    m_Sandbox->TakeWeakKeysBeforeCollecting();
    m_Sandbox->ProtectedWithRoom(&Collect);
}

void ALuaState::CloseNativeLoading()
{
    m_Sandbox->Protected(&CloseLoading, nullptr);
}

void ALuaState::SealGlobals()
{
    m_Sandbox->Protected(&Seal, nullptr);
}

bool ALuaState::SetAsideGlobals()
{
    Sandbox& sandbox = *m_Sandbox;
    if (!sandbox.L || sandbox.depth == 0 || sandbox.sealed == LUA_NOREF || sandbox.closing)
    {
        sandbox.aside.push_back(LUA_NOREF);
        return true;
    }
    const std::size_t nested = sandbox.aside.size();
    if (sandbox.Protected(&Sandbox::SetAside, nullptr))
        return true;
    if (sandbox.aside.size() > nested)
        PutBackGlobals();
    return false;
}

void ALuaState::PutBackGlobals()
{
    Sandbox& sandbox = *m_Sandbox;
    if (sandbox.aside.empty())
        return;
    const int ref = sandbox.aside.back();
    if (ref != LUA_NOREF && sandbox.L)
    {
        sandbox.Unbounded(&Sandbox::PutBack);
        luaL_unref(sandbox.L, LUA_REGISTRYINDEX, ref);
    }
    sandbox.aside.pop_back();
}

bool ALuaState::Protected(const std::function<void(lua_State*)>& work)
{
    Work call{&work, nullptr};
    const bool done = m_Sandbox->Protected(&RunWork, &call);
    if (call.failure)
        std::rethrow_exception(call.failure);
    return done;
}

void ALuaState::SetNativeMeter(std::function<std::size_t()> meter)
{
    m_Sandbox->nativeMeter = std::move(meter);
}

bool ALuaState::DropKeptGlobals()
{
    Sandbox& sandbox = *m_Sandbox;
    if (!sandbox.L || sandbox.depth > 0 || sandbox.sealed == LUA_NOREF)
        return false;
    sandbox.TakeWeakKeysBeforeCollecting();
    const std::size_t held = sandbox.Held();
    const std::size_t mark = sandbox.HighMark();
    std::string kept;
    const double walkSeconds = std::min(sandbox.timeLimit * KeptWalkShare, MaxKeptWalkSeconds);
    if (held > mark)
        kept = FormatNumber(std::round(double(held - sandbox.systemHeld) / (1 << 19)) / 2) +
               " MiB, more than the " +
               FormatNumber(std::round(double(mark - sandbox.systemHeld) / (1 << 19)) / 2) +
               " MiB kept between runs";
    else if (held > sandbox.systemHeld + KeptWalkFloor && !KeysWalkedWithin(sandbox, walkSeconds))
        kept = "tables whose keys take longer than " + FormatNumber(walkSeconds) +
               " s to walk: a table's regrowth in this run would take as long";
    else
        return false;
    sandbox.ProtectedWithRoom(&Sandbox::DropGlobals);
    ALogEvent(LOG_ERROR,
              AStringUtil::Utf82W("Script globals dropped before this run: earlier scripts kept " + kept))
        .Raise();
    return true;
}

std::string ALuaState::Position() const
{
    return InnermostPosition(m_Sandbox->L, 0);
}

bool ALuaState::IsSpent()
{
    return m_Sandbox->IsSpent();
}

bool ALuaState::Afford(std::size_t bytes)
{
    return m_Sandbox->Afford(bytes);
}

void ALuaState::SetMemoryLimit(std::size_t bytes)
{
    m_Sandbox->memoryLimit = bytes;
}

void ALuaState::SetInstructionLimit(std::uint64_t instructions)
{
    m_Sandbox->instructionLimit = instructions;
}

void ALuaState::SetTimeLimit(double seconds)
{
    m_Sandbox->SetTimeLimit(seconds);
}

std::size_t ALuaState::GetMemoryLimit() const
{
    return m_Sandbox->memoryLimit;
}

std::uint64_t ALuaState::GetInstructionLimit() const
{
    return m_Sandbox->instructionLimit;
}

double ALuaState::GetTimeLimit() const
{
    return m_Sandbox->timeLimit;
}

} // namespace ZymCore
