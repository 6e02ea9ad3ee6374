// ALuaState: the sandboxed Lua state: capped allocator, instruction, time and heap budget, restricted
// libraries, the system's globals restored for every run, protected operations and error lines.
#include <ZymScriptLua/ALuaState.h>

#include "ALuaOverload.h"
#include "ALuaPattern.h"
#include "ALuaSort.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <luabind/luabind.hpp>

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <locale.h>
#include <malloc.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYM_HEAP_OF_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZYM_HEAP_OF_SANITIZER 1
#endif
#if defined(ZYM_HEAP_OF_SANITIZER)
// The sanitizer runtime's count of the bytes its allocator hands out (its interface header does not
// come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ZymCore
{

namespace
{

// The hook runs every this many instructions until a limit trips, then at every instruction. It runs at
// every call too, so that a run of long library calls meets the clock.
constexpr int HookInterval = 1000;
// One instruction can cost the length of the strings it compares (a comparison, an equality) or makes (a
// concatenation), or a part of the size of a table it regrows: at most about the size of the largest
// block the state holds. While the state holds blocks of LongBlock bytes or more, the interval is at
// most HookInterval * LongBlock / (their weight: a string's bytes, and a table's or any other block's
// bytes / OtherBlockShare, as regrowing a table reads its array a few bytes a nanosecond and a script
// that holds a large table must not pay for a hook at every instruction), applied as soon as such a
// block is made. An interval's instructions then read about HookInterval * LongBlock bytes of strings
// at most. Beside that, the interval shrinks to one instruction once the time between two checks of the
// limits reaches LongInterval (nanoseconds), and doubles back while it stays shorter.
constexpr std::size_t LongBlock = std::size_t(64) << 10;
constexpr std::size_t OtherBlockShare = 16;
constexpr std::int64_t LongInterval = 2000000;
// The process heap is measured at most this often (nanoseconds), and a measure is followed by this many
// times as long without one: it walks the allocator's lists of free blocks, which a heap of a million
// of them makes longer than the interval.
constexpr std::int64_t HeapCheckInterval = 5000000;
constexpr std::int64_t HeapCheckSpacing = 20;
// A chunk reaches the parser in pieces of at most this many bytes, with the run's limits asked between
// two: constants that collide in the runtime's string hash make a parse grow with their number squared.
constexpr std::size_t LoadPiece = 1024;

// A clock of a few milliseconds' resolution that costs next to nothing to read, in nanoseconds.
std::int64_t CoarseNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t PreciseNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Bytes the process has allocated on its heap, of every library and thread.
std::size_t HeapInUse()
{
#if defined(ZYM_HEAP_OF_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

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

// A text chunk, or the pieces a script's reader function returns, handed to the parser a piece at a time.
struct ChunkReader
{
    const char* text = nullptr; // what is left of the current piece
    std::size_t left = 0;
    int function = 0; // stack index of the reader function; 0 for a text
    int slot = 0;     // stack index that keeps the function's last piece alive
    bool started = false;
    // The chunk began as a binary one: the parser saw it end there, and what it made is refused.
    bool binary = false;
};

// Why a chunk that begins as a binary one is refused, whatever mode was asked for: the runtime does not
// verify precompiled code.
constexpr const char* BinaryRefused = "attempt to load a binary chunk (mode is 't')";

// lua_Reader: asks the run's limits before every piece, so a stop reaches a long parse. A chunk that
// begins as a binary one ends before its first byte (ChunkReader::binary).
const char* ReadChunk(lua_State* L, void* data, std::size_t* size)
{
    ChunkReader& reader = *static_cast<ChunkReader*>(data);
    *size = 0;
    ChargeScriptSteps(L, 0);
    if (reader.left == 0 && reader.function)
    {
        // As the runtime's load calls a reader function.
        luaL_checkstack(L, 2, "too many nested functions");
        lua_pushvalue(L, reader.function);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1))
        {
            lua_pop(L, 1);
            return nullptr;
        }
        if (!lua_isstring(L, -1))
            luaL_error(L, "reader function must return a string");
        lua_replace(L, reader.slot);
        reader.text = lua_tolstring(L, reader.slot, &reader.left);
    }
    if (reader.left == 0)
        return nullptr;
    if (!reader.started)
    {
        reader.started = true;
        reader.binary = reader.text[0] == LUA_SIGNATURE[0];
    }
    if (reader.binary)
        return nullptr;
    const char* piece = reader.text;
    *size = std::min(reader.left, LoadPiece);
    reader.text += *size;
    reader.left -= *size;
    return piece;
}

} // namespace

// Everything the allocator, the hook and the message handler share with the state. The allocator's
// user data, so that every callback reaches it from the lua_State.
struct ALuaState::Sandbox
{
    lua_State* L = nullptr;

    std::size_t inUse = 0;
    // The blocks of LongBlock bytes or more the state holds, with their weights (HookInterval), and the
    // sum of those.
    std::unordered_map<void*, std::size_t> longBlocks;
    std::size_t longBlockWeight = 0;
    std::function<std::size_t()> nativeMeter;
    // What the state held once the system had filled it (SealGlobals).
    std::size_t systemHeld = 0;
    std::size_t memoryLimit = DefaultMemoryLimit;
    std::uint64_t instructionLimit = DefaultInstructionLimit;
    double timeLimit = DefaultTimeLimit;

    // Of the outermost run.
    int depth = 0;
    std::uint64_t executed = 0;
    std::int64_t started = 0;
    // The count hook's interval now (Pace), and when the limits were last checked (CoarseNow's clock).
    int hookCount = HookInterval;
    std::int64_t lastCheck = 0;
    std::size_t heapAtStart = 0;
    // The process heap at its last measure, and when the next one is due (PreciseNow's clock).
    std::size_t heap = 0;
    std::int64_t nextHeapCheck = 0;
    Stop stop = Stop::None;
    std::string stopPosition; // where the run was when the limit tripped
    std::size_t stoppedLimit = 0;
    // The last request the allocator refused, while the runtime may still ask it again (Allocate).
    struct Refusal
    {
        bool pending = false;
        void* block = nullptr;
        std::size_t osize = 0;
        std::size_t nsize = 0;
    } refused;
    // The hook or a call of the script runs on the state's thread: it may collect (FitsOnceCollected).
    bool collectable = false;
    std::size_t nativeAfterCollection = 0;
    double stoppedTime = 0;
    std::uint64_t stoppedInstructions = 0;
    locale_t previousLocale = nullptr;
    locale_t classicLocale = nullptr;
    // The registry's reference to what the system put in the state (SealGlobals); none before.
    int sealed = LUA_NOREF;
    bool closing = false;
    // math.random's generator (splitmix64), seeded afresh by each outermost run.
    std::uint64_t random = 0;
    // The registry's references to what each nested run set aside (SetAsideGlobals), innermost last;
    // LUA_NOREF where nothing was.
    std::vector<int> aside;

    static Sandbox& Of(lua_State* L)
    {
        void* ud = nullptr;
        lua_getallocf(L, &ud);
        return *static_cast<Sandbox*>(ud);
    }

    std::size_t Native() const { return nativeMeter ? nativeMeter() : 0; }
    // The Lua heap and the native memory of the objects the state holds.
    std::size_t Held() const { return inUse + Native(); }
    std::size_t HighMark() const { return systemHeld + memoryLimit / 4; }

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
        hookCount = 1;
        lua_sethook(L, &Sandbox::Hook, LUA_MASKCOUNT, 1);
    }

    // Trips the first limit the run has passed. The process heap counts what the API allocates for
    // the script (lists, shapes) beside the Lua heap: its growth since the run began is held to the
    // same cap.
    void Check()
    {
        const std::int64_t now = CoarseNow();
        lastCheck = now;
        if (Held() > memoryLimit && !FitsOnceCollected(0))
            Trip(Stop::Memory);
        else if (executed > instructionLimit)
            Trip(Stop::Instructions);
        else if (double(now - started) > timeLimit * 1e9)
            Trip(Stop::Time);
        else if (now >= nextHeapCheck)
        {
            MeasureHeap();
            if (HeapGrowth() > memoryLimit && !FitsOnceCollected(0))
                Trip(Stop::Memory);
        }
    }

    // The longest interval the long blocks held allow (LongBlock).
    int HookIntervalCap() const
    {
        if (longBlockWeight <= LongBlock)
            return HookInterval;
        return int(std::max<std::uint64_t>(1, std::uint64_t(HookInterval) * LongBlock / longBlockWeight));
    }

    // Sets the count hook's interval, while a run goes unstopped under its own hook; false when it
    // does not.
    bool SetHookCount(int count)
    {
        if (count == hookCount || depth == 0 || stop != Stop::None || lua_gethook(L) != &Sandbox::Hook)
            return false;
        hookCount = count;
        lua_sethook(L, &Sandbox::Hook, LUA_MASKCOUNT | LUA_MASKCALL, count);
        return true;
    }

    // After an interval of count hooks that took `elapsed`: one instruction when it ran long, else twice
    // as many up to the cap.
    void Pace(std::int64_t elapsed)
    {
        SetHookCount(elapsed >= LongInterval ? 1 : std::min(hookCount * 2, HookIntervalCap()));
    }

    // From the allocator: `block` of `old` bytes became `moved` of `size` bytes (either may be null), a
    // string when `string`. Keeps the long blocks; a new or grown one shortens the interval at once, as
    // the instructions of this interval still to run may read it. The interval then starts afresh: the
    // one cut short counts whole.
    void MovedBlock(void* block, std::size_t old, void* moved, std::size_t size, bool string)
    {
        if (block && old >= LongBlock)
        {
            const auto kept = longBlocks.find(block);
            if (kept != longBlocks.end())
            {
                longBlockWeight -= kept->second;
                longBlocks.erase(kept);
            }
        }
        if (!moved || size < LongBlock)
            return;
        const std::size_t weight = string ? size : size / OtherBlockShare;
        try
        {
            longBlocks.emplace(moved, weight);
        }
        catch (...)
        {
            return; // no room to keep it: the interval stays as the hook sets it
        }
        longBlockWeight += weight;
        const int count = hookCount;
        if (size > old && HookIntervalCap() < count && SetHookCount(HookIntervalCap()))
            executed += std::uint64_t(count);
    }

    // Whether what the state holds, and `more`, fit the cap once the objects no script holds are
    // collected. The native memory of a dropped shape is freed by its finalizer, which only a collection
    // runs, and the collector paces itself by the Lua heap alone: without this a script that makes and
    // drops shapes would be stopped for what it let go. A collection comes only once native memory has
    // grown by an eighth of the cap since the last one, so that a script holding nearly the cap does not
    // collect at every call. Only on the state's own thread: between instructions, or in a call of the
    // script that asks whether it can afford more.
    bool FitsOnceCollected(std::size_t more)
    {
        const std::size_t native = Native();
        if (!collectable || native <= nativeAfterCollection + memoryLimit / 8)
            return false;
        lua_gc(L, LUA_GCCOLLECT, 0);
        nativeAfterCollection = Native();
        // The process heap is measured again only when a measure is due: one right after a collection
        // that freed much walks a long list of free blocks. Until then what the state holds decides.
        std::size_t used = Held();
        if (PreciseNow() >= nextHeapCheck)
        {
            MeasureHeap();
            used = std::max(used, HeapGrowth());
        }
        return used <= memoryLimit && more <= memoryLimit - used;
    }

    // Measures the process heap. Its cost depends on the heap's shape: the next measure is due only
    // once many times what this one took has passed, so measures take a bounded share of a run.
    void MeasureHeap()
    {
        const std::int64_t before = PreciseNow();
        heap = HeapInUse();
        const std::int64_t after = PreciseNow();
        nextHeapCheck = after + std::max(HeapCheckInterval, HeapCheckSpacing * (after - before));
    }

    // What the process heap grew by since the run began, at the last measure.
    std::size_t HeapGrowth() const { return heap > heapAtStart ? heap - heapAtStart : 0; }

    // Raises the stop as a Lua error when a limit has tripped; returns otherwise.
    void RaiseStop()
    {
        if (stop == Stop::None)
            return;
        lua_pushstring(L, StopMessage().c_str());
        lua_error(L);
    }

    static void* Allocate(void* ud, void* block, std::size_t osize, std::size_t nsize)
    {
        Sandbox& self = *static_cast<Sandbox*>(ud);
        // Without a block, osize tells the kind of object, not a size.
        const std::size_t old = block ? osize : 0;
        if (nsize == 0)
        {
            if (old >= LongBlock)
                self.MovedBlock(block, old, nullptr, 0, false);
            std::free(block);
            self.inUse -= old;
            return nullptr;
        }
        if (nsize > old)
        {
            // A refused request is asked again once the runtime has collected what no script holds; any
            // other request next means it raised the error without collecting.
            const bool retry = self.refused.pending && self.refused.block == block &&
                               self.refused.osize == osize && self.refused.nsize == nsize;
            if (self.refused.pending && !retry)
                self.Trip(Stop::Memory);
            self.refused.pending = false;
            // Native memory is held to the cap by the hook, not here: a collection that would free it
            // must be able to call the finalizers that do.
            const std::size_t growth = nsize - old;
            if (self.inUse > self.memoryLimit || growth > self.memoryLimit - self.inUse)
            {
                // The first refusal is no stop yet: the garbage of a script that holds half the cap may
                // fill the rest before the collector's pace reaches it.
                if (self.L && retry)
                    self.Trip(Stop::Memory);
                else if (self.L)
                    self.refused = {true, block, osize, nsize};
                return nullptr;
            }
        }
        void* moved = std::realloc(block, nsize);
        if (!moved)
            return nsize <= old ? block : nullptr; // the runtime relies on shrinking never failing
        self.inUse = self.inUse - old + nsize;
        if (old >= LongBlock || nsize >= LongBlock)
            // Without a block, osize tells the kind of the new object.
            self.MovedBlock(block, old, moved, nsize, !block && (osize & 0x0F) == LUA_TSTRING);
        return moved;
    }

    static void Hook(lua_State* L, lua_Debug* ar)
    {
        Sandbox& self = Of(L);
        // A refusal not asked again: the runtime raised the error, which a script may have caught.
        if (self.refused.pending)
        {
            self.refused.pending = false;
            self.Trip(Stop::Memory);
        }
        if (self.stop == Stop::None)
        {
            const std::int64_t previous = self.lastCheck;
            if (ar->event == LUA_HOOKCOUNT)
                self.executed += std::uint64_t(self.hookCount);
            // A refused allocation unwinds without passing here; a script that caught it is stopped
            // now, as is one whose cap was lowered below what it holds.
            self.collectable = true;
            self.Check();
            self.collectable = false;
            if (ar->event == LUA_HOOKCOUNT)
                self.Pace(self.lastCheck - previous);
        }
        self.RaiseStop();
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
        // The binding's list of C++ signatures becomes one line that names the types.
        if (PushOverloadMismatch(L, 1, 1))
            lua_replace(L, 1);
        const std::string position = InnermostPosition(L, 1);
        const char* message = lua_tostring(L, 1);
        if (position.empty() || HasPosition(message, position))
            return 1;
        lua_pushfstring(L, "%s %s", position.c_str(), message);
        return 1;
    }

    // The outermost run starts a fresh budget, writes numbers with a decimal point and compares strings
    // byte by byte (the "C" collation): a component's results do not hang on its user's locale, and a
    // comparison costs no more than the bytes it reads. The budget of what follows it, until the next
    // run, starts afresh too.
    void Enter()
    {
        if (depth++ > 0)
            return;
        Restart();
        MeasureHeap();
        heapAtStart = heap;
        Reseed();
        RestoreSystem();
        locale_t current = uselocale(nullptr);
        if (locale_t copy = duplocale(current))
        {
            classicLocale = newlocale(LC_NUMERIC_MASK | LC_COLLATE_MASK, "C", copy);
            if (classicLocale)
                previousLocale = uselocale(classicLocale);
            else
                freelocale(copy);
        }
    }

    // From the kernel's entropy, or failing that the clock: no earlier script chose it.
    void Reseed()
    {
        std::uint64_t seed = 0;
        if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != ssize_t(sizeof seed))
        {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            seed = random ^ (std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec));
        }
        random = seed;
    }

    std::uint64_t NextRandom()
    {
        std::uint64_t z = (random += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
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
        if (!classicLocale)
            return;
        uselocale(previousLocale);
        freelocale(classicLocale);
        classicLocale = nullptr;
    }

    void Restart()
    {
        stop = Stop::None;
        nativeAfterCollection = 0;
        refused.pending = false;
        stopPosition.clear();
        executed = 0;
        started = CoarseNow();
        lastCheck = started;
        hookCount = std::min(HookInterval, HookIntervalCap());
        lua_sethook(L, &Sandbox::Hook, LUA_MASKCOUNT | LUA_MASKCALL, hookCount);
        // A script may have stopped the collector; the next one starts with it running.
        lua_gc(L, LUA_GCRESTART, 0);
    }

    // Puts back what the system provides (SealGlobals), protected: the run before may have replaced
    // or removed any of it. Globals of other names stay as scripts left them.
    void RestoreSystem()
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

    // The snapshot is {globals = {name = value}, tables = {[table] = its fields}}: the global table
    // gets the system's names back, every other table its own fields and no metatable.
    static int Restore(lua_State* L)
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

    // Long native work inside a run asks here whether the run has passed a limit.
    bool IsSpent()
    {
        if (depth == 0)
            return false;
        if (stop == Stop::None)
            Check();
        return stop != Stop::None;
    }

    // Whether `bytes` more fit in the run's cap, beside what the state holds and what the process heap
    // grew by since the run began.
    bool Afford(std::size_t bytes)
    {
        if (depth == 0)
            return true;
        if (stop != Stop::None)
            return false;
        if (PreciseNow() >= nextHeapCheck)
            MeasureHeap();
        const std::size_t used = std::max(Held(), HeapGrowth());
        if (used <= memoryLimit && bytes <= memoryLimit - used)
            return true;
        collectable = true;
        const bool fits = FitsOnceCollected(bytes);
        collectable = false;
        if (fits)
            return true;
        Trip(Stop::Memory);
        return false;
    }

    // Removes every global the system did not put in the state, then collects.
    static int DropGlobals(lua_State* L)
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

    // Copies the fields of the table at `table` into a new table left on the stack.
    static void CopyFields(lua_State* L, int table)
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

    // Gives the table at `table` the fields of the table at `copy` and no others.
    static void Refill(lua_State* L, int table, int copy)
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

    // Sets aside {globals = the global table's fields, tables = {[system table] = its fields},
    // metatables = {[system table] = its metatable}}, then leaves the system's globals alone in the
    // global table.
    static int SetAside(lua_State* L)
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

    // Puts back what the innermost SetAside set aside, and lets the reference go.
    static int PutBack(lua_State* L)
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

    // Calls `function` protected, with no hook and a little room past the memory cap: what it does
    // must be done even in a run that is stopped.
    bool Unbounded(lua_CFunction function)
    {
        const lua_Hook hook = lua_gethook(L);
        const int mask = lua_gethookmask(L);
        const int count = lua_gethookcount(L);
        lua_sethook(L, nullptr, 0, 0);
        const std::size_t limit = memoryLimit;
        memoryLimit = std::max(limit, inUse + (std::size_t(1) << 20));
        const int base = lua_gettop(L);
        bool done = lua_checkstack(L, 1);
        if (done)
        {
            lua_pushcfunction(L, function);
            done = lua_pcall(L, 0, 0, 0) == LUA_OK;
            if (!done)
                ALogEvent(LOG_ERROR, L"The script globals could not be put back: " +
                                         AStringUtil::Utf82W(lua_tostring(L, -1) ? lua_tostring(L, -1) : ""))
                    .Raise();
        }
        lua_settop(L, base);
        memoryLimit = limit;
        lua_sethook(L, hook, mask, count);
        return done;
    }

    // Charged by the pattern matcher: its steps count as instructions.
    void Charge(std::uint64_t steps)
    {
        if (depth == 0)
            return;
        if (stop == Stop::None)
        {
            executed += steps;
            Check();
        }
        RaiseStop();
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

    // For work that only frees (collecting, dropping globals): the call, the finalizers it runs and the
    // restoring of the system's globals around it need a little room in a heap that may be full to its
    // cap, which a run that stopped there leaves.
    bool ProtectedWithRoom(lua_CFunction function)
    {
        const std::size_t limit = memoryLimit;
        memoryLimit = std::max(limit, inUse + (std::size_t(1) << 20));
        const bool done = Protected(function, nullptr);
        memoryLimit = limit;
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
            ChunkReader reader;
            reader.text = text;
            reader.left = size;
            int status = lua_load(L, &ReadChunk, &reader, chunkName.c_str(), "t");
            if (reader.binary)
            {
                lua_pop(L, 1);
                lua_pushstring(L, BinaryRefused);
                status = LUA_ERRSYNTAX;
            }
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

// load and loadstring for scripts: the runtime's load, with its arguments and answers, whose chunk
// reaches the parser in pieces with the run's limits asked between two, and never as a binary one.
int LoadText(lua_State* L)
{
    const int top = lua_gettop(L);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const char* mode = luaL_optstring(L, 3, "bt");
    ChunkReader reader;
    const char* name;
    if (text)
    {
        name = luaL_optstring(L, 2, text);
        reader.text = text;
        reader.left = length;
    }
    else
    {
        name = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        lua_settop(L, 5);
        reader.function = 1;
        reader.slot = 5;
    }
    // Text only where text is allowed; a mode without it refuses text with the runtime's words.
    int status = lua_load(L, &ReadChunk, &reader, name, std::strchr(mode, 't') ? "t" : mode);
    // The parser catches what its reader raises; a stop passes on, where the run is stopped.
    if (status != LUA_OK && ALuaState::Sandbox::Of(L).stop != Stop::None)
        return lua_error(L);
    if (reader.binary)
    {
        lua_pop(L, 1);
        lua_pushstring(L, BinaryRefused);
        status = LUA_ERRSYNTAX;
    }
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

// setmetatable for scripts: the runtime's, but a metatable with a finalizer is refused. The runtime
// runs finalizers with hooks switched off, so no budget would reach one that loops; only the binding's
// own objects have finalizers. Read raw, as the runtime reads it when it marks the table.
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
        lua_pop(L, 1);
    }
    if (luaL_getmetafield(L, 1, "__metatable"))
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// collectgarbage for scripts: the runtime's options and answers, but only counting and collecting;
// stopping the collector or changing its pace would outlive the run.
int CollectGarbage(lua_State* L)
{
    static const char* const options[] = {"stop",      "restart",      "collect",     "count",
                                          "step",      "setpause",     "setstepmul",  "setmajorinc",
                                          "isrunning", "generational", "incremental", nullptr};
    const char* const option = options[luaL_checkoption(L, 1, "collect", options)];
    const int extra = luaL_optint(L, 2, 0);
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

// string.rep for scripts: an empty result comes at once. The runtime's copies an empty text once per
// repetition, in one call no limit reaches, however many are asked for; any other result is as long as
// the memory cap allows.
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

// print for scripts: Lua's print (each argument through the global tostring, separated by tabs), posted
// as a trace line, where the user of the program reads it; the program's standard output is nobody's.
// A line whose posting would take more memory than the run has left is not posted: the run is stopped
// there as one that needed more than its cap.
int PrintAsTrace(lua_State* L)
{
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i)
    {
        if (i > 1)
            luaL_addchar(&line, '\t');
        lua_pushvalue(L, count + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1))
            return luaL_error(L, LUA_QL("tostring") " must return a string to " LUA_QL("print"));
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    ALuaState::Sandbox& self = ALuaState::Sandbox::Of(L);
    const std::size_t bytes =
        length > std::size_t(-1) / TraceBytesPerByte ? std::size_t(-1) : length * TraceBytesPerByte;
    if (!self.Afford(bytes))
        self.RaiseStop();
    ALogEvent(LOG_TRACE, AStringUtil::Utf82W(text)).Raise();
    return 0;
}

// How often xpcall calls a handler that fails again with the handler's own error, as the runtime
// does until its C stack runs out.
constexpr int MaxHandlerRetries = 200;

// xpcall for scripts: the function runs protected, and the message handler is called with its error
// once the function's frames are gone, as an ordinary call that the run's hook reaches. The runtime
// calls the handler before it unwinds, and, for a stop raised by the hook, with hooks off: a handler
// that loops would run past every limit. A stop passes by the handler; a failed handler is called
// again with its own error, and "error in error handling" ends the retries, as in the runtime. The
// handler cannot see the frames of the error.
int ProtectedCallWithHandler(lua_State* L)
{
    const int n = lua_gettop(L);
    luaL_argcheck(L, n >= 2, 2, "value expected");
    // handler, function, arguments
    lua_pushvalue(L, 1);
    lua_copy(L, 2, 1);
    lua_replace(L, 2);
    const int status = lua_pcall(L, n - 2, LUA_MULTRET, 0);
    if (status == LUA_OK)
    {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }
    const ALuaState::Sandbox& self = ALuaState::Sandbox::Of(L);
    if (self.stop != Stop::None)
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
            if (self.stop != Stop::None)
                return lua_error(L);
        }
    }
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

// package.seeall for scripts: the runtime's, but the global table takes no metatable this way either.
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
        lua_pushvalue(L, -1);
        lua_setmetatable(L, 1);
    }
    lua_pushglobaltable(L);
    lua_setfield(L, -2, "__index");
    return 0;
}

// math.random and math.randomseed for scripts, on the state's generator: the runtime's share the C
// library's, which a script's seed would set for every later script and for the whole process.
// Arguments and results as the runtime's.
int Random(lua_State* L)
{
    ALuaState::Sandbox& self = ALuaState::Sandbox::Of(L);
    const lua_Number r = lua_Number(self.NextRandom() >> 11) * 0x1.0p-53;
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
    ALuaState::Sandbox::Of(L).random = std::uint64_t(luaL_checkunsigned(L, 1));
    return 0;
}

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
        if (start == text.size() || text[start] != LUA_SIGNATURE[0])
            --start; // the line's end, or a new one in place of the bytes of the line
        if (text[start] != '\n')
            text[start] = '\n';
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
    m_Sandbox->Protected(&OpenLibraries, nullptr);
}

ALuaState::~ALuaState()
{
    if (!m_Sandbox->L)
        return;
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

void ChargeScriptSteps(lua_State* L, std::uint64_t steps)
{
    ALuaState::Sandbox::Of(L).Charge(steps);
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
