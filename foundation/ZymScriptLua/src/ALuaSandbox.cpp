// The Lua state's sandbox: the capped allocator, the hook, the message handler, and the bounded runs
// with their error lines.
#include "ALuaSandbox.h"

#include "ALuaChunk.h"
#include "ALuaOverload.h"
#include "ALuaPattern.h"
#include "ALuaText.h"
#include "AProcessHeap.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>

#include <lauxlib.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace ZymCore
{

namespace
{

// An allocation of at least this many bytes reads what the run uses outside the Lua heap afresh.
constexpr std::size_t FreshOutsideBytes = std::size_t(256) << 10;
// The allocator has the hook run at the next instruction once this many bytes were allocated since it
// last ran: a burst of allocation after a quiet interval, where the hook's interval is long, is met
// by the collector's pace soon after it began.
constexpr std::size_t BurstBytes = 4 * LuaSandbox::StepBytes;
// A run's first interval of the hook, which NextInterval doubles from: what the run allocates is not
// known yet, and a small heap's collection may come within a few hundred instructions.
constexpr int FirstHookInterval = 64;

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

// From the first run on, the C library keeps this much free memory at the top of its heap, gives blocks
// up to the second size from the heap rather than from pages mapped for each, and hands the heap's top
// back only past the third: the collector's steps free long strings and tables a few at a time, and the
// C library handed the heap's top back to the system at nearly every one, then took it again for the
// next string, a system call and fresh pages each time (a cache of long strings rotating ran 4.5 times
// as long as in stock Lua, a MiB of text joined at every pass 20 times). The settings are the
// process's, and are set once and kept: the second and third are where the C library's own raising of
// them, as large blocks are freed, ends, which setting any of them stops; putting its starting values
// back after a run would leave the host every large block mapped and unmapped afresh.
void KeepTheHeapTop()
{
#if !defined(ZYM_UNDER_ADDRESS_CHECKER)
    static const bool kept = []
    {
        constexpr int KeptTopPad = 16 << 20;
        constexpr int KeptMappedBlocks = 32 << 20;
        constexpr int KeptTrimThreshold = 2 * KeptMappedBlocks;
        mallopt(M_TOP_PAD, KeptTopPad);
        mallopt(M_MMAP_THRESHOLD, KeptMappedBlocks);
        mallopt(M_TRIM_THRESHOLD, KeptTrimThreshold);
        return true;
    }();
    (void)kept;
#endif
}

} // namespace

using namespace LuaSandbox;

ALuaBudget& ALuaBudget::Of(lua_State* L)
{
    return ALuaState::Sandbox::Of(L).budget;
}

ALuaGlobals& ALuaGlobals::Of(lua_State* L)
{
    return ALuaState::Sandbox::Of(L).globals;
}

ALuaRandom& ALuaRandom::Of(lua_State* L)
{
    return ALuaState::Sandbox::Of(L).random;
}

void ALuaState::Sandbox::SetHook(lua_Hook hook, int mask, int count)
{
    if (clock)
        clock->SetHook(hook, mask, count);
    else
        lua_sethook(L, hook, mask, count);
}

std::string ALuaState::Sandbox::Position() const
{
    return InnermostPosition(L, 0);
}

void ALuaState::Sandbox::HookEveryInstruction()
{
    hookCount = 1;
    SetHook(&Sandbox::Hook, LUA_MASKCOUNT, 1);
}

void ALuaState::Sandbox::RaiseError(const char* message)
{
    lua_pushstring(L, message);
    lua_error(L);
}

void ALuaState::Sandbox::StartClock(double seconds)
{
    if (clock)
        clock->Start(seconds);
}

void ALuaState::Sandbox::SettleOverdraft()
{
    if (collector.IsOverdrawn())
        collector.Overdrawn();
}

void ALuaState::Sandbox::TakeWeakKeysAndCollect()
{
    collector.TakeWeakKeysAndCollect();
}

std::size_t ALuaState::Sandbox::ProcessHeap() const
{
    return ProcessHeapInUse();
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
        const std::size_t limit = self.budget.MemoryLimit();
        if (large || self.inUse > limit || growth > limit - self.inUse)
        {
            const std::size_t outside = large && self.depth > 0 ? self.budget.Outside() : 0;
            const std::size_t used = self.inUse + outside;
            if (used > limit || growth > limit - used)
            {
                // With its collector stopped the runtime does not collect and ask again: garbage the
                // hook's pace has not reached yet may hold the difference. Up to half the cap beyond
                // it, counting native memory and the heap's growth as the cap does, the request is
                // granted, and the next instruction's hook collects, then stops the run if it still
                // uses more than the cap (Overdrawn). Native memory is not refused here: a collection
                // that would free it must be able to call the finalizers that do.
                const std::size_t ceiling = limit + limit / 2;
                if (self.L && self.depth > 0 && !self.budget.IsStopped() && used <= ceiling &&
                    growth <= ceiling - used)
                {
                    self.collector.Overdraw();
                    // The check comes at the next instruction, not at the end of the interval.
                    self.HookAtNextInstruction();
                }
                else
                {
                    if (self.L)
                        self.budget.Trip(Stop::Memory);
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
        self.collector.Allocated(nsize - old);
        self.allocatedSinceHook += nsize - old;
        if (self.allocatedSinceHook >= BurstBytes)
            self.HookAtNextInstruction();
    }
    return moved;
}

void ALuaState::Sandbox::HookAtNextInstruction()
{
    if (!L || depth == 0 || budget.IsStopped() || hookCount == 1 || lua_gethook(L) != &Sandbox::Hook)
        return;
    budget.Count(std::uint64_t(hookCount));
    hookCount = 1;
    SetHook(&Sandbox::Hook, LUA_MASKCOUNT, 1);
}

int ALuaState::Sandbox::NextInterval() const
{
    const std::uint64_t longest = std::min<std::uint64_t>(HookInterval, 2 * std::uint64_t(hookCount));
    if (allocatedSinceHook == 0)
        return int(longest);
    const std::uint64_t fit =
        std::uint64_t(collector.PaceBytes(inUse)) * std::uint64_t(hookCount) / allocatedSinceHook;
    return int(std::max<std::uint64_t>(1, std::min(fit, longest)));
}

void ALuaState::Sandbox::Hook(lua_State* L, lua_Debug* ar)
{
    Sandbox& self = Of(L);
    self.SettleOverdraft();
    if (!self.budget.IsStopped())
    {
        // Between counted instructions only: once the time is up the clock's thread has the hook run
        // at calls too, where it is stopped anyway.
        if (ar->event == LUA_HOOKCOUNT)
        {
            self.budget.Count(std::uint64_t(self.hookCount));
            self.collector.LookAtMetatables();
        }
        self.collector.StepCollector();
        // A script whose cap was lowered below what it holds is stopped now.
        self.budget.CheckBetweenInstructions();
        if (!self.budget.IsStopped())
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
    self.budget.RaiseStop();
    self.collector.RaiseWeakKeys();
}

int ALuaState::Sandbox::AddPosition(lua_State* L)
{
    Sandbox& self = Of(L);
    if (self.budget.IsStopped())
    {
        // The stop reaches each enclosing run here, at the line where that run is stopped.
        const std::string position = InnermostPosition(L, 1);
        if (!position.empty())
            self.budget.SetStopPosition(position);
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
    // Joined as Lua strings: the message keeps what follows a zero byte in it.
    lua_pushlstring(L, position.data(), position.size());
    lua_pushliteral(L, " ");
    lua_pushvalue(L, 1);
    lua_concat(L, 3);
    return 1;
}

void ALuaState::Sandbox::Enter()
{
    if (depth == 0 && L && inUse > budget.MemoryLimit())
    {
        // What the run before left over the cap, the runtime no longer collects when an allocation is
        // refused.
        collector.TakeWeakKeysBeforeCollecting();
        Unbounded(&CollectFully);
    }
    if (depth++ > 0)
        return;
    Restart();
    budget.StartHeapGrowth();
    random.Reseed();
    KeepTheHeapTop();
    globals.RestoreSystem();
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
        clock->Start(budget.TimeLimit());
}

void ALuaState::Sandbox::Leave()
{
    if (--depth > 0)
        return;
    if (clock)
        clock->Stop();
    Restart();
    globals.CheckGlobalTable();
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
    budget.Restart();
    hookCount = FirstHookInterval;
    allocatedSinceHook = 0;
    SetHook(&Sandbox::Hook, LUA_MASKCOUNT, hookCount);
    collector.Restart();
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
    const std::size_t limit = budget.MemoryLimit();
    budget.SetMemoryLimit(std::max(limit, inUse + budget.Outside() + (std::size_t(1) << 20)));
    const int base = lua_gettop(L);
    bool done = lua_checkstack(L, 1);
    if (done)
    {
        lua_pushcfunction(L, function);
        done = lua_pcall(L, 0, 0, 0) == LUA_OK;
        if (!done)
            ALogEvent(LOG_ERROR, L"The script globals could not be put back: " + WideText(L, -1)).Raise();
    }
    lua_settop(L, base);
    budget.SetMemoryLimit(limit);
    if (clock)
        clock->Release();
    else
        lua_sethook(L, hook, mask, count);
    return done;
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
    const std::size_t limit = budget.MemoryLimit();
    budget.SetMemoryLimit(std::max(limit, inUse + budget.Outside() + (std::size_t(1) << 20)));
    const bool done = Protected(function, nullptr);
    budget.SetMemoryLimit(limit);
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
        int status = LoadChunk(L, text, size, 0, 0, chunkName.c_str(), "t");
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
    std::wstring message;
    if (budget.IsStopped())
    {
        const std::string stop =
            (budget.StopPosition().empty() ? std::string() : budget.StopPosition() + " ") +
            budget.StopMessage();
        message = WideText(stop.data(), stop.size());
    }
    else if (lua_type(L, -1) == LUA_TSTRING)
        message = WideText(L, -1);
    else
        message = AStringUtil::Utf82W(std::string("(error object is a ") + luaL_typename(L, -1) + " value)");
    ALogEvent(LOG_ERROR, message).Raise();
    return false;
}

void ChargeScriptSteps(lua_State* L, std::uint64_t steps)
{
    ALuaState::Sandbox::Of(L).budget.Charge(steps);
}

} // namespace ZymCore
