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

int ALuaState::Sandbox::Restore(lua_State* L)
{
    Sandbox& self = Of(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.sealed); // 1
    lua_pushglobaltable(L);                         // 2
    lua_pushnil(L);
    lua_setmetatable(L, 2);
    lua_getfield(L, 1, "globals"); // 3
    lua_pushnil(L);
    while (lua_next(L, 3))
    {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, 2);
    }
    lua_getfield(L, 1, "tables"); // 4
    lua_pushnil(L);
    while (lua_next(L, 4))
    {
        // Fields the table has and its copy lacks go, then the copy's fields come back.
        const int fields = lua_gettop(L);
        const int table = fields - 1;
        lua_pushnil(L);
        lua_setmetatable(L, table);
        Refill(L, table, fields);
        lua_pop(L, 1);
    }
    return 0;
}

int ALuaState::Sandbox::DropGlobals(lua_State* L)
{
    Sandbox& self = Of(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.sealed); // 1
    lua_getfield(L, 1, "globals");                  // 2
    lua_pushglobaltable(L);                         // 3
    lua_pushnil(L);
    while (lua_next(L, 3))
    {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, 2);
        const bool system = !lua_isnil(L, -1);
        lua_pop(L, 1);
        // Clearing a field met in the traversal is allowed; adding one is not.
        if (!system)
        {
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, 3);
        }
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

void ALuaState::Sandbox::CopyFields(lua_State* L, int table)
{
    lua_newtable(L);
    const int copy = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table))
    {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, copy);
    }
}

void ALuaState::Sandbox::Refill(lua_State* L, int table, int copy)
{
    lua_pushnil(L);
    while (lua_next(L, table))
    {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, copy);
        const bool kept = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!kept)
        {
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, table);
        }
    }
    lua_pushnil(L);
    while (lua_next(L, copy))
    {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, table);
    }
}

int ALuaState::Sandbox::SetAside(lua_State* L)
{
    Sandbox& self = Of(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.sealed); // 1
    lua_getfield(L, 1, "tables");                   // 2
    lua_newtable(L);                                // 3 aside
    lua_newtable(L);                                // 4 the tables' fields
    lua_newtable(L);                                // 5 their metatables
    lua_pushnil(L);
    while (lua_next(L, 2))
    {
        lua_pop(L, 1);
        const int table = lua_gettop(L);
        lua_pushvalue(L, table);
        CopyFields(L, table);
        lua_rawset(L, 4);
        if (lua_getmetatable(L, table))
        {
            lua_pushvalue(L, table);
            lua_insert(L, -2);
            lua_rawset(L, 5);
        }
    }
    lua_setfield(L, 3, "metatables");
    lua_setfield(L, 3, "tables");
    lua_pushglobaltable(L); // 4
    CopyFields(L, 4);
    lua_setfield(L, 3, "globals");
    lua_pushvalue(L, 3);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    self.aside.push_back(ref);
    lua_pushnil(L);
    while (lua_next(L, 4))
    {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, 4);
    }
    lua_settop(L, 0);
    return Restore(L);
}

int ALuaState::Sandbox::PutBack(lua_State* L)
{
    Sandbox& self = Of(L);
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, self.aside.back()); // 1
    lua_pushglobaltable(L);                               // 2
    lua_getfield(L, 1, "globals");                        // 3
    Refill(L, 2, 3);
    lua_getfield(L, 1, "tables");     // 4
    lua_getfield(L, 1, "metatables"); // 5
    lua_pushnil(L);
    while (lua_next(L, 4))
    {
        const int copy = lua_gettop(L);
        const int table = copy - 1;
        Refill(L, table, copy);
        lua_pushvalue(L, table);
        lua_rawget(L, 5);
        lua_setmetatable(L, table);
        lua_pop(L, 1);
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

// Snapshot of the system's globals: their values, the fields of the tables among them and of the
// tables those hold (package.loaded and the like), and the string metatable.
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
        Remember(L, 3, lua_gettop(L));
    lua_settop(L, 3);
    lua_setfield(L, 1, "tables");
    lua_setfield(L, 1, "globals");
    ALuaState::Sandbox& self = ALuaState::Sandbox::Of(L);
    luaL_unref(L, LUA_REGISTRYINDEX, self.sealed);
    self.sealed = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_gc(L, LUA_GCCOLLECT, 0);
    self.systemHeld = self.Held();
    return 0;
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
    // The clock's thread ends before the state does: it may set the state's hook until then.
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
    if (held <= mark)
        return false;
    sandbox.ProtectedWithRoom(&Sandbox::DropGlobals);
    ALogEvent(LOG_ERROR, AStringUtil::Utf82W(
                             "Script globals dropped before this run: earlier scripts kept " +
                             FormatNumber(std::round(double(held - sandbox.systemHeld) / (1 << 19)) / 2) +
                             " MiB, more than the " +
                             FormatNumber(std::round(double(mark - sandbox.systemHeld) / (1 << 19)) / 2) +
                             " MiB kept between runs"))
        .Raise();
    return true;
}

std::string ALuaState::Position() const
{
    return InnermostPosition(m_Sandbox->L, 0);
}

std::string ALuaState::Operation() const
{
    lua_State* L = m_Sandbox->L;
    lua_Debug ar;
    if (!L || !lua_getstack(L, 0, &ar) || !lua_getinfo(L, "Sn", &ar) || std::string(ar.what) != "C" ||
        !ar.name)
        return std::string();
    return ar.name;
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
