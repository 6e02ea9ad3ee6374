// The Lua state's sandbox: what its limits, its set-up and its replaced base functions share.
#pragma once

#include "ALuaClock.h"

#include <ZymScriptLua/ALuaState.h>

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <locale.h>
#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

namespace LuaSandbox
{

// The hook runs every this many instructions at most until a limit trips, then at every instruction.
// It does not run at calls, which would make every call pay for it: the clock's thread has it run at
// the next instruction once the time is up (ALuaClock), as one instruction may compare two long strings
// or walk a chain of long keys and a thousand of them would pass the clock by minutes, and native work
// that can last charges its steps or asks the limits itself. A script that allocates fast has it run
// sooner (Sandbox::NextInterval), so that the collector keeps its pace.
constexpr int HookInterval = 1000;

enum class Stop
{
    None,
    Instructions,
    Time,
    // The time left would not last the steps a load's constants may cost (ChargeAhead).
    TimeAhead,
    Memory
};

// The number as "%g" writes it.
std::string FormatNumber(double value);

// "<chunk>:<line>:" of the innermost Lua function on the stack, from `level` outwards; empty when no
// Lua function runs. Reads the stack only: it allocates nothing, so the allocator may call it.
std::string InnermostPosition(lua_State* L, int level);

// Why a chunk that begins as a binary one is refused, whatever mode was asked for: the runtime does not
// verify precompiled code.
constexpr const char* BinaryRefused = "attempt to load a binary chunk (mode is 't')";

// Loads a text chunk, or the pieces the reader function at stack index `function` returns (its last
// piece kept alive at stack index `slot`; 0 for a text), handing it to the parser a piece at a time
// and asking the run's limits before every piece, so that a stop reaches a long parse. What the
// chunk's number constants may cost the parser's table of constants is charged ahead of the parser
// (ConstantScan). A chunk that begins as a binary one is refused with BinaryRefused before its first
// byte is parsed. Returns lua_load's status, with the function or the error on the stack.
int LoadChunk(lua_State* L, const char* text, std::size_t size, int function, int slot, const char* name,
              const char* mode);

// Why no table takes weak keys: the collector walks a table of weak keys and strong values again and
// again until a walk marks nothing new, about one link of a chain of its keys at each walk, inside an
// allocation or a collection where no hook runs.
constexpr const char* WeakKeysRefused = "a metatable with weak keys (__mode 'k') is not available to scripts";

// Whether the value at `index`, as a metatable's __mode, makes the table's keys weak: a string that
// holds 'k' before any zero byte, as the collector reads it.
bool MakesKeysWeak(lua_State* L, int index);

// Remembers the table at `index` as one a script gave as a metatable (setmetatable, package.seeall), so
// that a __mode it gains by assignment later is found (TakeWeakKeys). Held weakly: it goes with its
// last holder.
void RememberMetatable(lua_State* L, int index);

// Takes __mode away from every remembered metatable whose __mode makes keys weak; how many lost it.
// `looked`, when given, receives how many metatables it looked at. Makes no value, so that no step of
// the collector comes before it is done.
int TakeWeakKeys(lua_State* L, std::size_t* looked = nullptr);

} // namespace LuaSandbox

// Everything the allocator, the hook and the message handler share with the state. The allocator's
// user data, so that every callback reaches it from the lua_State.
struct ALuaState::Sandbox
{
    lua_State* L = nullptr;

    std::size_t inUse = 0;
    // Keeps the time limit of the runs, and sets the hook for the state's thread; none when its thread
    // could not be started.
    std::unique_ptr<ALuaClock> clock;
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
    // The count hook's interval now, and the bytes the allocator granted since the hook last ran.
    int hookCount = LuaSandbox::HookInterval;
    std::size_t allocatedSinceHook = 0;
    std::size_t heapAtStart = 0;
    // The process heap at its last measure, and when the next one is due (PreciseNow's clock).
    std::size_t heap = 0;
    std::int64_t nextHeapCheck = 0;
    // The Lua heap at the process heap's last measure.
    std::size_t inUseAtMeasure = 0;
    LuaSandbox::Stop stop = LuaSandbox::Stop::None;
    std::string stopPosition; // where the run was when the limit tripped
    std::size_t stoppedLimit = 0;
    // The hook or a call of the script runs on the state's thread: it may collect (FitsOnceCollected).
    bool collectable = false;
    // What the run used (Used) after its last full collection (Collect); none before one in this run.
    std::size_t usedAfterCollection = 0;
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
    // Whether a script gave a metatable (RememberMetatable), and when the hook looks at them again
    // (PreciseNow's clock): how many there are is the script's choice, so a look is followed by many
    // times as long without one.
    bool metatablesGiven = false;
    std::int64_t nextMetatableLook = 0;
    // Weak keys were taken away where no error could be raised: the next hook raises it, or the
    // collection after the run says so.
    bool weakKeysTaken = false;
    // The runtime's own collector stays stopped: it would step inside any allocation, and collect
    // fully inside a refused one, where a table that just gained weak keys may be walked at length.
    // The hook steps it instead (StepCollector), right after taking weak keys away: bytes allocated
    // since its last step, how many call for the next one, whether a cycle has begun and not ended,
    // what the state holds (Held) below which it waits before the next cycle, and at which a cycle
    // running late is finished at once, short of the cap.
    std::size_t allocatedSinceStep = 0;
    std::size_t stepBytes = 0;
    bool cycling = false;
    std::size_t nextCycle = 0;
    std::size_t finishCycle = 0;
    // The allocator granted a request beyond the cap (Allocate): the next hook collects.
    bool overdrawn = false;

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

    std::string StopMessage() const;

    // Records the first limit a run passes and makes the hook raise the stop at every instruction.
    void Trip(LuaSandbox::Stop kind);

    // Trips the first limit the run has passed. The process heap counts what the API allocates for
    // the script (lists, shapes) beside the Lua heap: its growth since the run began is held to the
    // same cap.
    void Check();

    // Sets the state's hook, through the clock when there is one, which arms it at every instruction once
    // the time is up.
    void SetHook(lua_Hook hook, int mask, int count);

    // Whether what the state holds, and `more`, fit the cap once the objects no script holds are
    // collected. The native memory of a dropped shape is freed by its finalizer, which only a collection
    // runs, and the collector's cycles leave garbage behind that the process heap counts, with the
    // allocator's own overhead: without this a script that makes and drops objects would be stopped
    // for what it let go. A collection comes only once what the run uses (Used) has grown by an eighth
    // of the cap since the last one, so that a script holding nearly the cap does not collect at every
    // call. Only on the state's own thread: between instructions, or in a call of the script that asks
    // whether it can afford more.
    bool FitsOnceCollected(std::size_t more);

    // Measures the process heap. Its cost depends on the heap's shape: the next measure is due only
    // once many times what this one took has passed, so measures take a bounded share of a run.
    void MeasureHeap();

    // What the process heap grew by since the run began, at the last measure.
    std::size_t HeapGrowth() const { return heap > heapAtStart ? heap - heapAtStart : 0; }

    // What the cap holds the run to: what the state holds, or the heap's growth at its last measure.
    std::size_t Used() const { return std::max(Held(), HeapGrowth()); }

    // What the run uses beside the Lua heap now: the native memory of what the state holds, or what
    // the process heap grew by past the Lua heap at its last measure, whichever is more. With the Lua
    // heap it is Used() as of now.
    std::size_t Outside() const
    {
        const std::size_t growth = HeapGrowth();
        return std::max(Native(), growth > inUseAtMeasure ? growth - inUseAtMeasure : 0);
    }

    // Raises the stop as a Lua error when a limit has tripped; returns otherwise.
    void RaiseStop();

    static void* Allocate(void* ud, void* block, std::size_t osize, std::size_t nsize);

    static void Hook(lua_State* L, lua_Debug* ar);

    // The hook's next interval: about as many instructions as allocate a step of the collector at the
    // pace of the last interval, at most HookInterval and twice the last one, so that a script that
    // allocated fast a moment ago meets the hook soon after it does again.
    int NextInterval() const;

    // From the allocator: the hook runs at the next instruction, the instructions of its interval
    // counted now (all of them: how many have run is not known).
    void HookAtNextInstruction();

    // At the count hook, when a look is due: takes weak keys away from the metatables scripts gave
    // (TakeWeakKeys), so that a script that gave them learns it soon, even one that allocates nothing.
    void LookAtMetatables();

    // At the hook, once enough was allocated: takes weak keys away, then steps the collector in
    // proportion to what was allocated, as the runtime's own pace would, or collects fully when the
    // cycle would not end before the cap. A cycle, once begun, is stepped to its end: what its sweep
    // frees brings what the state holds below the mark at which it began.
    void StepCollector();

    // The heap went past the cap, within half of it beyond: takes weak keys away, collects, and trips
    // the memory limit if the heap is still over the cap.
    void Overdrawn();

    // Collects fully, then starts the next cycle's pace (CycleEnded).
    void Collect();

    // A cycle of the collector ended: the next waits until what the state holds has grown by the Lua
    // heap, or by half the room left under the cap, if less, and is finished at once at three quarters
    // of that room. What the state holds right after a cycle is what the script still holds, with
    // what it allocated while the sweep went on: the runtime's own pause of twice the live data.
    void CycleEnded();

    // Raises WeakKeysRefused when weak keys were taken away since it was last raised.
    void RaiseWeakKeys();

    // Between runs, before a collection: takes weak keys away, with a level-2 line when any were.
    void TakeWeakKeysBeforeCollecting();

    // Message handler of every protected call: gives an error raised without a position (by C++
    // code, luabind's overload resolution, error(text, 0)) the line of the innermost Lua function.
    static int AddPosition(lua_State* L);

    // The outermost run starts a fresh budget, writes numbers with a decimal point and compares strings
    // byte by byte (the "C" collation): a component's results do not hang on its user's locale, and a
    // comparison costs no more than the bytes it reads. The budget of what follows it, until the next
    // run, starts afresh too.
    void Enter();

    // From the kernel's entropy, or failing that the clock: no earlier script chose it.
    void Reseed();

    std::uint64_t NextRandom();

    void Leave();

    void RestoreLocale();

    void Restart();

    // Puts back what the system provides (SealGlobals), protected: the run before may have replaced
    // or removed any of it. Globals of other names stay as scripts left them.
    void RestoreSystem();

    // Gives the global table the system's names back, and every table of the system (string, math,
    // package.loaded, the strings' metatable...) a fresh copy in its place, with its fields as sealed
    // and no metatable: what a script put into the ones it used is not walked, whatever its size.
    static int Restore(lua_State* L);

    // Long native work inside a run asks here whether the run has passed a limit.
    bool IsSpent();

    // Whether `bytes` more fit in the run's cap, beside what the state holds and what the process heap
    // grew by since the run began.
    bool Afford(std::size_t bytes);

    // Gives the state a fresh global table with only the system's globals (Restore), then collects.
    static int DropGlobals(lua_State* L);

    // Sets aside the global table and the system's tables in use, then gives the run fresh ones
    // (Restore).
    static int SetAside(lua_State* L);

    // Puts back what the innermost SetAside set aside, and lets the reference go.
    static int PutBack(lua_State* L);

    // Calls `function` protected, with no hook and a little room past the memory cap: what it does
    // must be done even in a run that is stopped.
    bool Unbounded(lua_CFunction function);

    // Charged by the pattern matcher: its steps count as instructions.
    void Charge(std::uint64_t steps);

    // Charged by a load for the steps its constants may cost the parser's table in steps no limit
    // reaches: `steps` more count as instructions, and a load whose `ahead` steps in all would take it
    // past the time limit is stopped before the parser takes them.
    void ChargeAhead(std::uint64_t steps, std::uint64_t ahead);

    // Inside a run, the run's clock runs to the new limit from the run's start.
    void SetTimeLimit(double seconds);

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
