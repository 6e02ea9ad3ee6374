// The Lua state's limits: capped allocator, instruction, time and heap budget, and the bounded runs with
// their error lines.
#include "ALuaLimits.h"

#include "ALuaOverload.h"
#include "ALuaPattern.h"
#include "AProcessHeap.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace ZymCore
{

namespace
{

// The process heap is measured at most this often (nanoseconds), and a measure is followed by this many
// times as long without one: it walks the allocator's lists of free blocks, which a heap of a million
// of them makes longer than the interval.
constexpr std::int64_t HeapCheckInterval = 5000000;
constexpr std::int64_t HeapCheckSpacing = 20;
// A chunk reaches the parser in pieces of at most this many bytes, with the run's limits asked between
// two: constants that collide in the runtime's string hash make a parse grow with their number squared.
constexpr std::size_t LoadPiece = 1024;
// The hook steps the collector once this many bytes were allocated since its last step, or, while
// scripts hold many metatables, once LookBytes for each (up to a quarter of the room under the cap):
// a step looks at every one of them first, which costs about as much as the collector's work on
// that many bytes.
constexpr std::size_t StepBytes = std::size_t(64) << 10;
constexpr std::size_t LookBytes = 1024;
// An allocation of at least this many bytes reads what the run uses outside the Lua heap afresh.
constexpr std::size_t FreshOutsideBytes = std::size_t(256) << 10;
// The allocator has the hook run at the next instruction once this many bytes were allocated since it
// last ran: a burst of allocation after a quiet interval, where the hook's interval is long, is met
// by the collector's pace soon after it began.
constexpr std::size_t BurstBytes = 4 * StepBytes;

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

int CollectFully(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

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

} // namespace LuaSandbox

using namespace LuaSandbox;

std::string ALuaState::Sandbox::StopMessage() const
{
    switch (stop)
    {
    case Stop::Instructions:
        return "Script stopped: it ran more than " + std::to_string(stoppedInstructions) + " instructions";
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

void ALuaState::Sandbox::Trip(Stop kind)
{
    if (depth == 0 || stop != Stop::None)
        return;
    stop = kind;
    stoppedLimit = memoryLimit;
    stoppedTime = timeLimit;
    stoppedInstructions = instructionLimit;
    stopPosition = InnermostPosition(L, 0);
    hookCount = 1;
    SetHook(&Sandbox::Hook, LUA_MASKCOUNT, 1);
}

void ALuaState::Sandbox::Check()
{
    const std::int64_t now = CoarseNow();
    if (Held() > memoryLimit && !FitsOnceCollected(0))
        Trip(Stop::Memory);
    else if (executed > instructionLimit)
        Trip(Stop::Instructions);
    else if ((clock && clock->Expired()) || double(now - started) > timeLimit * 1e9)
        Trip(Stop::Time);
    else if (now >= nextHeapCheck)
    {
        MeasureHeap();
        if (HeapGrowth() > memoryLimit && !FitsOnceCollected(0))
            Trip(Stop::Memory);
    }
}

void ALuaState::Sandbox::SetHook(lua_Hook hook, int mask, int count)
{
    if (clock)
        clock->SetHook(hook, mask, count);
    else
        lua_sethook(L, hook, mask, count);
}

bool ALuaState::Sandbox::FitsOnceCollected(std::size_t more)
{
    if (!collectable || Used() <= usedAfterCollection + memoryLimit / 8)
        return false;
    if (metatablesGiven && TakeWeakKeys(L) > 0)
        weakKeysTaken = true;
    Collect();
    // The process heap is measured again when a measure is due: one right after a collection that
    // freed much walks a long list of free blocks. It is measured at once, though, when its last
    // measure is what is over the cap: it may hold what only a finalizer frees and no meter counts
    // (the binding's own objects), and a script that keeps such memory past the cap must be stopped,
    // not collected at every measure.
    if (HeapGrowth() > memoryLimit || PreciseNow() >= nextHeapCheck)
        MeasureHeap();
    const std::size_t used = Used();
    usedAfterCollection = used;
    return used <= memoryLimit && more <= memoryLimit - used;
}

void ALuaState::Sandbox::MeasureHeap()
{
    const std::int64_t before = PreciseNow();
    heap = ProcessHeapInUse();
    inUseAtMeasure = inUse;
    const std::int64_t after = PreciseNow();
    nextHeapCheck = after + std::max(HeapCheckInterval, HeapCheckSpacing * (after - before));
}

void ALuaState::Sandbox::RaiseStop()
{
    if (stop == Stop::None)
        return;
    // Pushing the message may itself be refused at the cap, which unwinds past this frame without
    // destructors: no string of ours may be alive then. The run's line is made from the stop anyway.
    char message[128];
    std::snprintf(message, sizeof message, "%s", StopMessage().c_str());
    lua_pushstring(L, message);
    lua_error(L);
}

void* ALuaState::Sandbox::Allocate(void* ud, void* block, std::size_t osize, std::size_t nsize)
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
        // What the run uses outside the Lua heap counts against a large request only, read afresh for
        // it. A small one may be what a finalizer needs to free native memory: refused, the finalizer
        // fails and the object is freed without it, its native memory lost. The hook holds the run to
        // the cap anyway at the next instruction.
        const bool large = growth >= FreshOutsideBytes;
        if (large || self.inUse > self.memoryLimit || growth > self.memoryLimit - self.inUse)
        {
            const std::size_t outside = large && self.depth > 0 ? self.Outside() : 0;
            const std::size_t used = self.inUse + outside;
            if (used > self.memoryLimit || growth > self.memoryLimit - used)
            {
                // With its collector stopped the runtime does not collect and ask again: garbage the
                // hook's pace has not reached yet may hold the difference. Up to half the cap beyond
                // it, counting native memory and the heap's growth as the cap does, the request is
                // granted, and the next instruction's hook collects, then stops the run if it still
                // uses more than the cap (Overdrawn). Native memory is not refused here: a collection
                // that would free it must be able to call the finalizers that do.
                const std::size_t ceiling = self.memoryLimit + self.memoryLimit / 2;
                if (self.L && self.depth > 0 && self.stop == Stop::None && used <= ceiling &&
                    growth <= ceiling - used)
                {
                    self.overdrawn = true;
                    // The check comes at the next instruction, not at the end of the interval.
                    self.HookAtNextInstruction();
                }
                else
                {
                    if (self.L)
                        self.Trip(Stop::Memory);
                    return nullptr;
                }
            }
        }
    }
    void* moved = std::realloc(block, nsize);
    if (!moved)
        return nsize <= old ? block : nullptr; // the runtime relies on shrinking never failing
    self.inUse = self.inUse - old + nsize;
    if (nsize > old)
    {
        self.allocatedSinceStep += nsize - old;
        self.allocatedSinceHook += nsize - old;
        if (self.allocatedSinceHook >= BurstBytes)
            self.HookAtNextInstruction();
    }
    return moved;
}

void ALuaState::Sandbox::HookAtNextInstruction()
{
    if (!L || depth == 0 || stop != Stop::None || hookCount == 1 || lua_gethook(L) != &Sandbox::Hook)
        return;
    executed += std::uint64_t(hookCount);
    hookCount = 1;
    SetHook(&Sandbox::Hook, LUA_MASKCOUNT, 1);
}

int ALuaState::Sandbox::NextInterval() const
{
    const std::uint64_t longest = std::min<std::uint64_t>(HookInterval, 2 * std::uint64_t(hookCount));
    if (allocatedSinceHook == 0)
        return int(longest);
    const std::uint64_t fit = std::uint64_t(StepBytes) * std::uint64_t(hookCount) / allocatedSinceHook;
    return int(std::max<std::uint64_t>(1, std::min(fit, longest)));
}

void ALuaState::Sandbox::Hook(lua_State* L, lua_Debug* ar)
{
    Sandbox& self = Of(L);
    if (self.overdrawn)
        self.Overdrawn();
    if (self.stop == Stop::None)
    {
        // Between counted instructions only: once the time is up the clock's thread has the hook run
        // at calls too, where it is stopped anyway.
        if (ar->event == LUA_HOOKCOUNT)
        {
            self.executed += std::uint64_t(self.hookCount);
            self.LookAtMetatables();
        }
        self.StepCollector();
        // A script whose cap was lowered below what it holds is stopped now.
        self.collectable = true;
        self.Check();
        self.collectable = false;
        if (self.stop == Stop::None)
        {
            const int interval = self.NextInterval();
            if (interval != self.hookCount)
            {
                self.hookCount = interval;
                self.SetHook(&Sandbox::Hook, LUA_MASKCOUNT, interval);
            }
        }
        self.allocatedSinceHook = 0;
    }
    self.RaiseStop();
    self.RaiseWeakKeys();
}

int ALuaState::Sandbox::AddPosition(lua_State* L)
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

void ALuaState::Sandbox::Enter()
{
    if (depth == 0 && L && inUse > memoryLimit)
    {
        // What the run before left over the cap, the runtime no longer collects when an allocation is
        // refused.
        TakeWeakKeysBeforeCollecting();
        Unbounded(&CollectFully);
    }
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
    // Last, so that the time limit reaches none of the work above.
    if (clock)
        clock->Start(timeLimit);
}

void ALuaState::Sandbox::Leave()
{
    if (--depth > 0)
        return;
    if (clock)
        clock->Stop();
    Restart();
    RestoreLocale();
}

void ALuaState::Sandbox::RestoreLocale()
{
    if (!classicLocale)
        return;
    uselocale(previousLocale);
    freelocale(classicLocale);
    classicLocale = nullptr;
}

void ALuaState::Sandbox::Restart()
{
    stop = Stop::None;
    overdrawn = false;
    usedAfterCollection = 0;
    stopPosition.clear();
    executed = 0;
    started = CoarseNow();
    hookCount = HookInterval;
    allocatedSinceHook = 0;
    SetHook(&Sandbox::Hook, LUA_MASKCOUNT, hookCount);
    // Stopped, so that it runs only where weak keys were just taken away: in the hook (StepCollector)
    // and in the collections that take them first. Stopped, the runtime neither steps it in an
    // allocation nor collects fully when one is refused.
    lua_gc(L, LUA_GCSTOP, 0);
    allocatedSinceStep = 0;
    CycleEnded();
}

bool ALuaState::Sandbox::IsSpent()
{
    if (depth == 0)
        return false;
    if (stop == Stop::None)
        Check();
    return stop != Stop::None;
}

bool ALuaState::Sandbox::Afford(std::size_t bytes)
{
    if (depth == 0)
        return true;
    if (stop != Stop::None)
        return false;
    // An allocation of the call itself went past the cap: collect before it counts against the call.
    if (overdrawn)
        Overdrawn();
    if (stop != Stop::None)
        return false;
    if (PreciseNow() >= nextHeapCheck)
        MeasureHeap();
    const std::size_t used = Used();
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

bool ALuaState::Sandbox::Unbounded(lua_CFunction function)
{
    // The clock's thread arms no hook while it is held off.
    lua_Hook hook = nullptr;
    int mask = 0, count = 0;
    if (clock)
        clock->Hold();
    else
    {
        hook = lua_gethook(L);
        mask = lua_gethookmask(L);
        count = lua_gethookcount(L);
        lua_sethook(L, nullptr, 0, 0);
    }
    const std::size_t limit = memoryLimit;
    memoryLimit = std::max(limit, inUse + Outside() + (std::size_t(1) << 20));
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
    if (clock)
        clock->Release();
    else
        lua_sethook(L, hook, mask, count);
    return done;
}

void ALuaState::Sandbox::SetTimeLimit(double seconds)
{
    timeLimit = seconds;
    if (depth > 0 && clock)
        clock->Start(seconds - double(CoarseNow() - started) * 1e-9);
}

void ALuaState::Sandbox::Charge(std::uint64_t steps)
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

bool ALuaState::Sandbox::Protected(lua_CFunction function, void* argument)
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

bool ALuaState::Sandbox::ProtectedWithRoom(lua_CFunction function)
{
    const std::size_t limit = memoryLimit;
    memoryLimit = std::max(limit, inUse + Outside() + (std::size_t(1) << 20));
    const bool done = Protected(function, nullptr);
    memoryLimit = limit;
    return done;
}

bool ALuaState::Sandbox::Run(const char* text, std::size_t size, const std::string& chunkName)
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

bool ALuaState::Sandbox::Report(int status)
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

void ChargeScriptSteps(lua_State* L, std::uint64_t steps)
{
    ALuaState::Sandbox::Of(L).Charge(steps);
}

namespace
{

// The registry's slots of the metatables scripts gave (a table of weak keys, whose values are all
// true: no chain of keys runs through it) and of the name "__mode", kept so that a look makes no value.
const char GivenMetatables = 0;
const char ModeName = 0;

// A look at the metatables is followed by this many times as long without one.
constexpr std::int64_t MetatableLookSpacing = 20;

} // namespace

bool LuaSandbox::MakesKeysWeak(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TSTRING && std::strchr(lua_tostring(L, index), 'k') != nullptr;
}

void LuaSandbox::RememberMetatable(lua_State* L, int index)
{
    index = lua_absindex(L, index);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &GivenMetatables);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_pushliteral(L, "__mode");
        lua_rawsetp(L, LUA_REGISTRYINDEX, &ModeName);
        lua_createtable(L, 0, 1);
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &GivenMetatables);
    }
    lua_pushvalue(L, index);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    ALuaState::Sandbox::Of(L).metatablesGiven = true;
}

int LuaSandbox::TakeWeakKeys(lua_State* L, std::size_t* looked)
{
    if (looked)
        *looked = 0;
    if (!lua_checkstack(L, 6))
        return 0;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &GivenMetatables);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &ModeName);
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

void ALuaState::Sandbox::LookAtMetatables()
{
    if (!metatablesGiven)
        return;
    const std::int64_t before = PreciseNow();
    if (before < nextMetatableLook)
        return;
    if (TakeWeakKeys(L) > 0)
        weakKeysTaken = true;
    const std::int64_t after = PreciseNow();
    nextMetatableLook = after + MetatableLookSpacing * (after - before);
}

void ALuaState::Sandbox::StepCollector()
{
    if (allocatedSinceStep < std::max(stepBytes, StepBytes))
        return;
    const std::size_t allocated = allocatedSinceStep;
    allocatedSinceStep = 0;
    if (!cycling && Held() < nextCycle)
        return;
    std::size_t looked = 0;
    if (metatablesGiven && TakeWeakKeys(L, &looked) > 0)
        weakKeysTaken = true;
    const std::size_t held = Held();
    const std::size_t room = memoryLimit > held ? memoryLimit - held : 0;
    stepBytes = std::min(looked * LookBytes, room / 4);
    if (held >= finishCycle)
        Collect();
    else
    {
        cycling = true;
        if (lua_gc(L, LUA_GCSTEP, int(std::min<std::size_t>(allocated >> 10, INT_MAX))))
            CycleEnded();
    }
}

void ALuaState::Sandbox::Overdrawn()
{
    overdrawn = false;
    if (metatablesGiven && TakeWeakKeys(L) > 0)
        weakKeysTaken = true;
    Collect();
    if (inUse + Outside() > memoryLimit)
        Trip(Stop::Memory);
}

void ALuaState::Sandbox::Collect()
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    // The process heap is not measured here (its last measure is from before the collection).
    usedAfterCollection = Held();
    CycleEnded();
}

void ALuaState::Sandbox::CycleEnded()
{
    cycling = false;
    const std::size_t held = Held();
    const std::size_t room = memoryLimit > held ? memoryLimit - held : 0;
    nextCycle = held + std::min(inUse, room / 2);
    finishCycle = held + room / 4 * 3;
}

void ALuaState::Sandbox::RaiseWeakKeys()
{
    if (!weakKeysTaken)
        return;
    weakKeysTaken = false;
    lua_pushstring(L, WeakKeysRefused);
    lua_error(L);
}

void ALuaState::Sandbox::TakeWeakKeysBeforeCollecting()
{
    if (L && metatablesGiven && TakeWeakKeys(L) > 0)
        weakKeysTaken = true;
    if (depth > 0 || !weakKeysTaken)
        return;
    weakKeysTaken = false;
    ALogEvent(LOG_ERROR,
              L"Script metatables with weak keys (__mode 'k') lost them before the collection: weak "
              L"keys are not available to scripts")
        .Raise();
}

} // namespace ZymCore
