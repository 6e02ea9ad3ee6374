// ALuaState: the sandboxed Lua state: capped allocator, instruction and time budget, restricted
// libraries, protected operations and error lines.
#include <ZymScriptLua/ALuaState.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <luabind/luabind.hpp>

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZymCore
{

namespace
{

// The hook runs every this many instructions until a limit trips, then at every instruction.
constexpr int HookInterval = 1000;

enum class Stop
{
    None,
    Instructions,
    Time,
    Memory
};

std::string FormatNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// "<chunk>:<line>:" of the innermost Lua function on the stack, from `level` outwards; empty when no
// Lua function runs. Reads the stack only: it allocates nothing, so the allocator may call it.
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

// True when the message starts with "<chunk>:<digits>:".
bool HasPosition(const char* message, const std::string& position)
{
    const std::size_t colon = position.rfind(':', position.size() - 2);
    if (colon == std::string::npos || std::strncmp(message, position.c_str(), colon + 1) != 0)
        return false;
    const char* p = message + colon + 1;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    return p != digits && *p == ':';
}

} // namespace

// Everything the allocator, the hook and the message handler share with the state. The allocator's
// user data, so that every callback reaches it from the lua_State.
struct ALuaState::Sandbox
{
    lua_State* L = nullptr;

    std::size_t inUse = 0;
    std::size_t memoryLimit = DefaultMemoryLimit;
    std::uint64_t instructionLimit = DefaultInstructionLimit;
    double timeLimit = DefaultTimeLimit;

    // Of the outermost run.
    int depth = 0;
    std::uint64_t executed = 0;
    std::chrono::steady_clock::time_point started;
    Stop stop = Stop::None;
    std::string stopPosition; // where the run was when the limit tripped
    std::size_t stoppedLimit = 0;
    double stoppedTime = 0;
    std::uint64_t stoppedInstructions = 0;
    locale_t previousLocale = nullptr;
    locale_t classicNumbers = nullptr;

    static Sandbox& Of(lua_State* L)
    {
        void* ud = nullptr;
        lua_getallocf(L, &ud);
        return *static_cast<Sandbox*>(ud);
    }

    std::string StopMessage() const
    {
        switch (stop)
        {
        case Stop::Instructions:
            return "Script stopped: it ran more than " + std::to_string(stoppedInstructions) +
                   " instructions";
        case Stop::Time:
            return "Script stopped: it ran longer than " + FormatNumber(stoppedTime) + " s";
        case Stop::Memory:
            return "Script stopped: it needed more than " + FormatNumber(double(stoppedLimit) / (1 << 20)) +
                   " MiB";
        case Stop::None:
            break;
        }
        return std::string();
    }

    // Records the first limit a run passes and makes the hook raise the stop at every instruction.
    void Trip(Stop kind)
    {
        if (depth == 0 || stop != Stop::None)
            return;
        stop = kind;
        stoppedLimit = memoryLimit;
        stoppedTime = timeLimit;
        stoppedInstructions = instructionLimit;
        stopPosition = InnermostPosition(L, 0);
        lua_sethook(L, &Sandbox::Hook, LUA_MASKCOUNT, 1);
    }

    static void* Allocate(void* ud, void* block, std::size_t osize, std::size_t nsize)
    {
        Sandbox& self = *static_cast<Sandbox*>(ud);
        // Without a block, osize tells the kind of object, not a size.
        const std::size_t old = block ? osize : 0;
        if (nsize == 0)
        {
            std::free(block);
            self.inUse -= old;
            return nullptr;
        }
        if (nsize > old)
        {
            const std::size_t growth = nsize - old;
            if (self.inUse > self.memoryLimit || growth > self.memoryLimit - self.inUse)
            {
                if (self.L)
                    self.Trip(Stop::Memory);
                return nullptr;
            }
        }
        void* moved = std::realloc(block, nsize);
        if (!moved)
            return nsize <= old ? block : nullptr; // the runtime relies on shrinking never failing
        self.inUse = self.inUse - old + nsize;
        return moved;
    }

    static void Hook(lua_State* L, lua_Debug*)
    {
        Sandbox& self = Of(L);
        if (self.stop == Stop::None)
        {
            self.executed += HookInterval;
            // A refused allocation unwinds without passing here; a script that caught it is stopped
            // now, as is one whose cap was lowered below what it holds.
            if (self.inUse > self.memoryLimit)
                self.Trip(Stop::Memory);
            else if (self.executed > self.instructionLimit)
                self.Trip(Stop::Instructions);
            else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - self.started).count() >
                     self.timeLimit)
                self.Trip(Stop::Time);
            if (self.stop == Stop::None)
                return;
        }
        lua_pushstring(L, self.StopMessage().c_str());
        lua_error(L);
    }

    // Message handler of every protected call: gives an error raised without a position (by C++
    // code, luabind's overload resolution, error(text, 0)) the line of the innermost Lua function.
    static int AddPosition(lua_State* L)
    {
        Sandbox& self = Of(L);
        if (self.stop != Stop::None)
        {
            // The stop reaches each enclosing run here, at the line where that run is stopped.
            const std::string position = InnermostPosition(L, 1);
            if (!position.empty())
                self.stopPosition = position;
            return 1;
        }
        if (lua_type(L, 1) != LUA_TSTRING)
            return 1;
        const std::string position = InnermostPosition(L, 1);
        const char* message = lua_tostring(L, 1);
        if (position.empty() || HasPosition(message, position))
            return 1;
        lua_pushfstring(L, "%s %s", position.c_str(), message);
        return 1;
    }

    // The outermost run starts a fresh budget and writes numbers with a decimal point; the budget
    // of what follows it, until the next run, starts afresh too.
    void Enter()
    {
        if (depth++ > 0)
            return;
        Restart();
        locale_t current = uselocale(nullptr);
        if (locale_t copy = duplocale(current))
        {
            classicNumbers = newlocale(LC_NUMERIC_MASK, "C", copy);
            if (classicNumbers)
                previousLocale = uselocale(classicNumbers);
            else
                freelocale(copy);
        }
    }

    void Leave()
    {
        if (--depth > 0)
            return;
        Restart();
        RestoreLocale();
    }

    void RestoreLocale()
    {
        if (!classicNumbers)
            return;
        uselocale(previousLocale);
        freelocale(classicNumbers);
        classicNumbers = nullptr;
    }

    void Restart()
    {
        stop = Stop::None;
        stopPosition.clear();
        executed = 0;
        started = std::chrono::steady_clock::now();
        lua_sethook(L, &Sandbox::Hook, LUA_MASKCOUNT, HookInterval);
    }

    // Calls `function` with `argument` as light user data, protected and bounded like a run. On
    // failure posts the error line and returns false.
    bool Protected(lua_CFunction function, void* argument)
    {
        Enter();
        const int base = lua_gettop(L);
        bool done = false;
        if (lua_checkstack(L, 3))
        {
            lua_pushcfunction(L, &Sandbox::AddPosition);
            lua_pushcfunction(L, function);
            lua_pushlightuserdata(L, argument);
            done = Report(lua_pcall(L, 1, 0, base + 1));
        }
        lua_settop(L, base);
        Leave();
        return done;
    }

    // Loads and runs a text chunk, bounded; on failure posts the error line and returns false.
    bool Run(const char* text, std::size_t size, const std::string& chunkName)
    {
        Enter();
        const int base = lua_gettop(L);
        bool done = false;
        if (lua_checkstack(L, 2))
        {
            lua_pushcfunction(L, &Sandbox::AddPosition);
            int status = luaL_loadbufferx(L, text, size, chunkName.c_str(), "t");
            if (status == LUA_OK)
                status = lua_pcall(L, 0, 0, base + 1);
            done = Report(status);
        }
        lua_settop(L, base);
        Leave();
        return done;
    }

    // One level-2 log event for a failed status; the error value is on the top of the stack.
    bool Report(int status)
    {
        if (status == LUA_OK)
            return true;
        std::string message;
        if (stop != Stop::None)
            message = (stopPosition.empty() ? std::string() : stopPosition + " ") + StopMessage();
        else if (lua_type(L, -1) == LUA_TSTRING)
            message = lua_tostring(L, -1);
        else
            message = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
        ALogEvent(LOG_ERROR, AStringUtil::Utf82W(message)).Raise();
        return false;
    }
};

namespace
{

// load and loadstring for scripts: text chunks only, whatever mode the caller names.
int LoadText(lua_State* L)
{
    if (lua_gettop(L) < 3)
        lua_settop(L, 3);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// setmetatable for scripts: a metatable with a finalizer is refused. The runtime runs finalizers
// with hooks switched off, so no budget would reach one that loops; only the binding's own objects
// have finalizers. Read raw, as the runtime reads it when it marks the table.
int SetMetatable(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TTABLE)
    {
        lua_pushliteral(L, "__gc");
        lua_rawget(L, 2);
        if (!lua_isnil(L, -1))
            return luaL_error(L, "setmetatable: a metatable with __gc is not available to scripts");
        lua_pop(L, 1);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int OpenLibraries(lua_State* L)
{
    luaL_requiref(L, "_G", luaopen_base, 1);
    luaL_requiref(L, LUA_LOADLIBNAME, luaopen_package, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_settop(L, 0);
    for (const char* name : {"dofile", "loadfile"})
    {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, "load");
    lua_pushcclosure(L, LoadText, 1);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "load");
    lua_setglobal(L, "loadstring");
    lua_getglobal(L, "setmetatable");
    lua_pushcclosure(L, SetMetatable, 1);
    lua_setglobal(L, "setmetatable");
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
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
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

} // namespace

ALuaState::ALuaState() : m_Sandbox(std::make_unique<Sandbox>())
{
    lua_State* L = lua_newstate(&Sandbox::Allocate, m_Sandbox.get());
    if (!L)
        return;
    m_Sandbox->L = L;
    m_Sandbox->Protected(&OpenLibraries, nullptr);
}

ALuaState::~ALuaState()
{
    if (!m_Sandbox->L)
        return;
    // Finalizers run while the state closes; the runtime drops their errors.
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
    return m_Sandbox->Run(text.data(), text.size(), "=script");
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
    return m_Sandbox->Run(text.data(), text.size(), "@" + fileName);
}

void ALuaState::GarbageCollect()
{
    m_Sandbox->Protected(&Collect, nullptr);
}

void ALuaState::CloseNativeLoading()
{
    m_Sandbox->Protected(&CloseLoading, nullptr);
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
    m_Sandbox->timeLimit = seconds;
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
