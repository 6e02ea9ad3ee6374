// The Lua state's sandbox: the allocator's user data, through which the allocator, the hook and the
// message handler reach every part of the sandbox from the lua_State: the runs' budget (ALuaBudget),
// the collector's pace (ALuaCollector), the system's globals (ALuaGlobals) and the random generator.
#pragma once

#include "ALuaBase.h"
#include "ALuaBudget.h"
#include "ALuaClock.h"
#include "ALuaCollector.h"
#include "ALuaGlobals.h"

#include <ZymScriptLua/ALuaState.h>

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <locale.h>
#include <memory>
#include <string>

namespace ZymCore
{

namespace LuaSandbox
{

// The hook runs every this many instructions at most until a limit trips, then at every instruction.
// It does not run at calls, which would make every call pay for it: the clock's thread has it run at
// the next instruction once the time is up (ALuaClock), as one instruction may compare two long strings
// or walk a chain of long keys and a thousand of them would pass the clock by far, and native work
// that can last charges its steps or asks the limits itself. A script that allocates fast has it run
// sooner (Sandbox::NextInterval), so that the collector keeps its pace.
constexpr int HookInterval = 1000;

} // namespace LuaSandbox

// Everything the allocator, the hook and the message handler share with the state: the Lua heap's
// count, the runs' depth, the hook's interval and the parts of the sandbox. The allocator's user data,
// so that every callback reaches it from the lua_State. The budget's host: what the budget asks of the
// runs, it asks here.
struct ALuaState::Sandbox final : ALuaBudget::Host
{
    lua_State* L = nullptr;

    std::size_t inUse = 0;
    // Keeps the time limit of the runs, and sets the hook for the state's thread; none when its thread
    // could not be started.
    std::unique_ptr<ALuaClock> clock;
    std::function<std::size_t()> nativeMeter;

    // Of the outermost run.
    int depth = 0;
    // The count hook's interval now, and the bytes the allocator granted since the hook last ran.
    int hookCount = LuaSandbox::HookInterval;
    std::size_t allocatedSinceHook = 0;
    locale_t previousLocale = nullptr;
    locale_t classicLocale = nullptr;

    ALuaBudget budget{*this};
    ALuaCollector collector{*this};
    ALuaGlobals globals{*this};
    ALuaRandom random;

    // The registry's slots of the sandbox's own values are keyed by the addresses of these bytes, the
    // state's and not the code's: a program that holds this code twice (a test program that links it
    // and loads the plug-in that holds it too) finds one slot of each.
    struct RegistrySlots
    {
        char liveTables = 0, givenMetatables = 0, modeName = 0;
    } slots;

    static Sandbox& Of(lua_State* L)
    {
        void* ud = nullptr;
        lua_getallocf(L, &ud);
        return *static_cast<Sandbox*>(ud);
    }

    std::size_t Native() const override { return nativeMeter ? nativeMeter() : 0; }

    // The budget's host (ALuaBudget::Host).
    bool InRun() const override { return depth > 0; }
    std::size_t LuaHeap() const override { return inUse; }
    std::string Position() const override;
    void HookEveryInstruction() override;
    void RaiseError(const char* message) override;
    bool TimeUp() const override { return clock && clock->Expired(); }
    void StartClock(double seconds) override;
    void SettleOverdraft() override;
    void TakeWeakKeysAndCollect() override;
    std::int64_t CoarseNow() const override { return LuaSandbox::CoarseNow(); }
    std::int64_t PreciseNow() const override { return LuaSandbox::PreciseNow(); }
    std::size_t ProcessHeap() const override;

    // Sets the state's hook, through the clock when there is one, which arms it at every instruction once
    // the time is up.
    void SetHook(lua_Hook hook, int mask, int count);

    static void* Allocate(void* ud, void* block, std::size_t osize, std::size_t nsize);

    static void Hook(lua_State* L, lua_Debug* ar);

    // The hook's next interval: about as many instructions as allocate the collector's pace
    // (ALuaCollector::PaceBytes) at the rate of the last interval, at most HookInterval and twice the last
    // one, so that a script that allocated fast a moment ago meets the hook soon after it does again.
    int NextInterval() const;

    // From the allocator: the hook runs at the next instruction, the instructions of its interval
    // counted now (all of them: how many have run is not known).
    void HookAtNextInstruction();

    // Message handler of every protected call: gives an error raised without a position (by C++
    // code, luabind's overload resolution, error(text, 0)) the line of the innermost Lua function.
    static int AddPosition(lua_State* L);

    // The outermost run starts a fresh budget, writes numbers with a decimal point and compares strings
    // byte by byte (the "C" collation): a component's results do not hang on its user's locale, and a
    // comparison costs no more than the bytes it reads. The budget of what follows it, until the next
    // run, starts afresh too.
    void Enter();

    void Leave();

    void RestoreLocale();

    void Restart();

    // Calls `function` protected, with no hook and a little room past the memory cap: what it does
    // must be done even in a run that is stopped.
    bool Unbounded(lua_CFunction function);

    // Calls `function` with `argument` as light user data, protected and bounded like a run. On
    // failure posts the error line and returns false.
    bool Protected(lua_CFunction function, void* argument);

    // For work that only frees (collecting, dropping globals): the call, the finalizers it runs and the
    // restoring of the system's globals around it need a little room in a heap that may be full to its
    // cap, which a run that stopped there leaves.
    bool ProtectedWithRoom(lua_CFunction function);

    // Loads and runs a text chunk, bounded; on failure posts the error line and returns false.
    bool Run(const char* text, std::size_t size, const std::string& chunkName);

    // One level-2 log event for a failed status; the error value is on the top of the stack.
    bool Report(int status);
};

} // namespace ZymCore
