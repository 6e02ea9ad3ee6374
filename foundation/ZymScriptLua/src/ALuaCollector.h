// ALuaCollector: the pace of the Lua state's collector, which the hook sets in place of the runtime's,
// and the look at the metatables scripts gave that takes weak keys away before the collector walks them.
#pragma once

#include <ZymScriptLua/ALuaState.h>

#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace ZymCore
{

namespace LuaSandbox
{

// The hook steps the collector once this many bytes were allocated since its last step (or more, while
// scripts hold many metatables: ALuaCollector::StepCollector).
constexpr std::size_t StepBytes = std::size_t(64) << 10;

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

// The runtime's own collector stays stopped: it would step inside any allocation, and collect fully
// inside a refused one, where a table that just gained weak keys may be walked at length. The hook
// steps it instead (StepCollector), right after taking weak keys away. Part of the state's sandbox
// (ALuaState::Sandbox), whose state, runs and budget it asks.
class ALuaCollector
{
public:
    explicit ALuaCollector(ALuaState::Sandbox& sandbox) : m_Sandbox(sandbox) {}
    ALuaCollector(const ALuaCollector&) = delete;
    ALuaCollector& operator=(const ALuaCollector&) = delete;

    // From the allocator: it granted `bytes` more.
    void Allocated(std::size_t bytes) { m_AllocatedSinceStep += bytes; }

    // How many bytes the script may allocate before the hook should run again, the Lua heap holding
    // `inUse`: StepBytes, or what a small heap has left before its collection (StepCollector).
    std::size_t PaceBytes(std::size_t inUse) const;
    // From the allocator: it granted a request beyond the cap (ALuaState::Sandbox::Allocate), and the
    // next hook collects (Overdrawn).
    void Overdraw() { m_Overdrawn = true; }
    bool IsOverdrawn() const { return m_Overdrawn; }

    // At the start and the end of the outermost run: stops the runtime's collector, and starts the pace
    // afresh.
    void Restart();

    // At the count hook, when a look is due: takes weak keys away from the metatables scripts gave
    // (TakeWeakKeys), so that a script that gave them learns it soon, even one that allocates nothing.
    void LookAtMetatables();

    // At the hook, once enough was allocated: takes weak keys away, then steps the collector in
    // proportion to what was allocated, as the runtime's own pace would, or collects fully when the
    // cycle would not end before the cap, or when a small heap is due (PaceBytes). A cycle, once begun, is
    // stepped to its end: what its sweep frees brings what the state holds below the mark at which it began.
    void StepCollector();

    // The heap went past the cap, within half of it beyond: takes weak keys away, collects, and trips
    // the memory limit if the heap is still over the cap.
    void Overdrawn();

    // Takes weak keys away, then collects fully (Collect).
    void TakeWeakKeysAndCollect();

    // Raises WeakKeysRefused when weak keys were taken away since it was last raised.
    void RaiseWeakKeys();

    // Between runs, before a collection: takes weak keys away, with a level-2 line when any were.
    void TakeWeakKeysBeforeCollecting();

private:
    friend void LuaSandbox::RememberMetatable(lua_State* L, int index);

    // Collects fully, then starts the next cycle's pace (CycleEnded).
    void Collect();

    // A cycle of the collector ended: the next waits until what the state holds has grown by the Lua
    // heap, or by half the room left under the cap, if less, and is finished at once at three quarters
    // of that room. What the state holds right after a cycle is what the script still holds, with
    // what it allocated while the sweep went on: the runtime's own pause of twice the live data.
    void CycleEnded();

    ALuaState::Sandbox& m_Sandbox;

    // Whether a script gave a metatable (RememberMetatable), and when the hook looks at them again
    // (PreciseNow's clock): how many there are is the script's choice, so a look is followed by many
    // times as long without one.
    bool m_MetatablesGiven = false;
    std::int64_t m_NextMetatableLook = 0;
    // Weak keys were taken away where no error could be raised: the next hook raises it, or the
    // collection after the run says so.
    bool m_WeakKeysTaken = false;
    // Bytes allocated since the collector's last step, how many call for the next one, whether a cycle
    // has begun and not ended, what the state holds (Held) below which it waits before the next cycle,
    // and at which a cycle running late is finished at once, short of the cap.
    std::size_t m_AllocatedSinceStep = 0;
    std::size_t m_StepBytes = 0;
    bool m_Cycling = false;
    std::size_t m_NextCycle = 0;
    std::size_t m_FinishCycle = 0;
    // The Lua heap at which a small heap is collected at once, at the first hook that finds it there
    // (none while a cycle runs, or for a larger heap).
    std::size_t m_CollectAt = SIZE_MAX;
    // The allocator granted a request beyond the cap: the next hook collects.
    bool m_Overdrawn = false;
};

} // namespace ZymCore
