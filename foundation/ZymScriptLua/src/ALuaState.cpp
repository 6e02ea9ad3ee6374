// ALuaState: the Lua state's set-up: its libraries, and the runs of text and files; the sandbox's parts
// (ALuaSandbox.h) do the rest.
#include <ZymScriptLua/ALuaState.h>

#include "ALuaBase.h"
#include "ALuaPattern.h"
#include "ALuaSandbox.h"
#include "ALuaSort.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <luabind/luabind.hpp>

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZymCore
{

using namespace LuaSandbox;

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
    lua_pushcfunction(L, ProtectedCall);
    lua_setglobal(L, "pcall");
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
    m_Sandbox->globals.Closing();
    m_Sandbox->Enter();
    lua_close(m_Sandbox->L);
    m_Sandbox->L = nullptr;
    m_Sandbox->RestoreLocale();
}

bool ALuaState::SetClockSignal(int signal)
{
    return ALuaClock::UseSignal(signal);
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
    m_Sandbox->collector.TakeWeakKeysBeforeCollecting();
    m_Sandbox->ProtectedWithRoom(&Collect);
}

void ALuaState::CloseNativeLoading()
{
    m_Sandbox->Protected(&CloseLoading, nullptr);
}

void ALuaState::SealGlobals()
{
    m_Sandbox->Protected(&ALuaGlobals::Seal, nullptr);
}

bool ALuaState::SetAsideGlobals()
{
    return m_Sandbox->globals.SetAsideGlobals();
}

void ALuaState::PutBackGlobals()
{
    m_Sandbox->globals.PutBackGlobals();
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
    return m_Sandbox->globals.DropKeptGlobals();
}

std::string ALuaState::Position() const
{
    return InnermostPosition(m_Sandbox->L, 0);
}

bool ALuaState::IsSpent()
{
    return m_Sandbox->budget.IsSpent();
}

bool ALuaState::Afford(std::size_t bytes)
{
    return m_Sandbox->budget.Afford(bytes);
}

void ALuaState::SetMemoryLimit(std::size_t bytes)
{
    m_Sandbox->budget.SetMemoryLimit(bytes);
}

void ALuaState::SetInstructionLimit(std::uint64_t instructions)
{
    m_Sandbox->budget.SetInstructionLimit(instructions);
}

void ALuaState::SetTimeLimit(double seconds)
{
    m_Sandbox->budget.SetTimeLimit(seconds);
}

std::size_t ALuaState::GetMemoryLimit() const
{
    return m_Sandbox->budget.MemoryLimit();
}

std::uint64_t ALuaState::GetInstructionLimit() const
{
    return m_Sandbox->budget.InstructionLimit();
}

double ALuaState::GetTimeLimit() const
{
    return m_Sandbox->budget.TimeLimit();
}

} // namespace ZymCore
