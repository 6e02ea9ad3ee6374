// ALuaState: one Lua state for document scripts, sandboxed and bounded in instructions, time and memory.
#pragma once

#include <luabind/object.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct lua_State;

namespace ZymCore
{

// The state opens the base library without file access (no dofile, loadfile; load and loadstring
// take text only), and the table, string, math, bit32 and package libraries; no io, os, debug or
// coroutine. Every chunk is text: precompiled code is refused, as the runtime does not verify it.
// Scripts cannot file finalizers (setmetatable refuses __gc, and Lua classes are not offered): the
// runtime runs them with no hook, out of reach of every limit. No table has weak keys: the collector
// walks a table of weak keys and strong values once for each link of a chain of them, where no hook
// runs. setmetatable refuses a __mode holding 'k' and rawset writes none; weak keys that a metatable a
// script gave gains by assignment are taken away at the run's next look (collectgarbage, the hook
// between instructions), with an error, or before the collections between runs (GarbageCollect,
// DropKeptGlobals), with a line. The global table takes no metatable
// (package.seeall refuses it too), and collectgarbage only counts and collects. xpcall calls its
// message handler once the failed call has unwound, as an ordinary call under the run's limits; a
// stop passes by the handler. math.random draws from the state's own generator, seeded afresh before
// every run, so that math.randomseed in one script sets no later script's numbers.
//
// A run (RunString, RunFile, and runs nested inside them on the same state) is bounded: past the
// instruction budget, the wall-clock limit or the memory cap it is stopped with an error that names
// the limit, raised again at every instruction so that a script's pcall cannot swallow it. The limits
// are asked every thousand instructions at most (sooner while a script allocates fast), not at calls,
// and once the time is up a thread of the state's own has them asked at the next instruction: one
// instruction can compare or join megabytes, or walk a chain of long keys, and a run of such
// instructions is stopped after the one it is in.
// The pattern functions of the string library count their steps and the bytes they read as
// instructions, table.sort, table.insert and table.remove their steps, a chunk reaches the parser in
// pieces with the limits asked between two, and the memory cap holds the Lua heap with the native
// memory that objects in the state hold (the native meter), and the growth of the process heap since
// the run began (what the API allocates for the script), measured every few milliseconds, less often
// when a measure itself takes long.
// Nested runs draw on the budget of the outermost one. What a run keeps in globals stays counted for
// the runs after it, up to a high mark (DropKeptGlobals). While a run lasts, numbers are written and
// read with a decimal point and strings compare by their bytes, whatever the thread's locale.
//
// Failures are reported as one level-2 log event "<chunk>:<line>: <message>", where the chunk is
// "script" for text and the file name for a file, and the operation returns false. Not thread-safe:
// one thread uses a state (its clock's thread only sets its hook, as a signal handler may).
class ALuaState
{
public:
    static constexpr std::size_t DefaultMemoryLimit = std::size_t(256) << 20;
    static constexpr std::uint64_t DefaultInstructionLimit = 1000000000;
    static constexpr double DefaultTimeLimit = 60.0;
    // A script file larger than this is not read.
    static constexpr std::size_t MaxFileSize = std::size_t(16) << 20;

    ALuaState();
    ~ALuaState();
    ALuaState(const ALuaState&) = delete;
    ALuaState& operator=(const ALuaState&) = delete;

    lua_State* GetState() const;
    // The global table.
    luabind::object Global() const;

    // Runs a text chunk named "script"; false when it failed to load or to run. A UTF-8 byte-order mark
    // at its start is skipped (a file read into the editor brings it), but not a first line of '#'.
    bool RunString(const std::string& text);
    // Runs a script file: a relative name resolves against the program folder; only a regular file
    // of at most MaxFileSize bytes is read. As the runtime's file loader reads a file, a UTF-8
    // byte-order mark at its start and a first line that begins with '#' are skipped (load skips
    // neither).
    bool RunFile(const std::string& fileName);
    // A full collection, in protected mode and with a little room past the memory cap for the
    // finalizers it runs (a run stopped at the cap leaves its garbage in a full heap): a failing
    // finalizer is reported and does not end the process.
    void GarbageCollect();
    // Leaves no way to load native code: no package.loadlib (nor package.searchpath, which would probe
    // the machine's files), empty package.path and package.cpath, and require finds only modules filed
    // in package.preload.
    void CloseNativeLoading();
    // Takes the globals there are now as the system's: from now on every outermost run starts with
    // them, with the tables among them (the standard libraries) and the string metatable as they are
    // now, whatever a run before changed. Globals of other names that scripts make stay.
    void SealGlobals();
    // For a run nested in another (a script that regenerates another component): inside a run, sets
    // aside the globals and the system's tables (SealGlobals) as they are and leaves the system's
    // globals alone, as an outermost run starts; PutBackGlobals, called once for each call, puts back
    // what was set aside, even when the run was stopped. Outside a run, or before SealGlobals, there is
    // nothing to set aside. False, with the run's error line, when the globals could not be set aside
    // (they are as they were).
    bool SetAsideGlobals();
    void PutBackGlobals();
    // Calls `work` in a protected call bounded like a run. A Lua error raised in it is reported as a
    // run's and gives false; a C++ exception it throws is thrown again once the call has returned.
    bool Protected(const std::function<void(lua_State*)>& work);

    // Native bytes held by the objects the state holds, counted with the Lua heap against the memory
    // cap; none without a meter. Asked at every allocation of the state: it must be cheap.
    void SetNativeMeter(std::function<std::size_t()> meter);
    // Before an outermost run: when the state holds more than the high mark (what the system put
    // there and a quarter of the memory cap), or kept tables whose keys take longer to walk than a
    // quarter of the time limit (at most a second), removes every global the system did not put there
    // (SealGlobals) and collects, with a level-2 line that says why, so that no run's budget is what
    // earlier runs left of it. True when the globals were dropped.
    bool DropKeptGlobals();

    // "<chunk>:<line>:" of the innermost script line running now; empty when no script runs.
    std::string Position() const;
    // For long native work done inside a run, on the state's thread: true once the run has passed a
    // limit (the run is then stopped at its next instruction); false outside runs.
    bool IsSpent();
    // Whether `bytes` more fit in the run's memory cap; when they do not, the run is stopped at its
    // next instruction as one that needed more than the cap. True outside runs.
    bool Afford(std::size_t bytes);

    // The memory cap counts every byte the state holds and applies at once: growth of the Lua heap
    // past it is refused, shrinking never is, and native memory past it stops the run at its next
    // call or instruction. The instruction and time limits bound each outermost run and
    // what runs nested in it.
    void SetMemoryLimit(std::size_t bytes);
    void SetInstructionLimit(std::uint64_t instructions);
    void SetTimeLimit(double seconds);
    std::size_t GetMemoryLimit() const;
    std::uint64_t GetInstructionLimit() const;
    double GetTimeLimit() const;

    // The one signal the states' clocks may send the thread of a run past its time: a real-time
    // signal the program leaves to the scripts' clocks, or 0 for none. Without a call they take the
    // first real-time signal from SIGRTMIN+2 up whose action is the default and that the thread making
    // the first state does not block. Runs that begin after the call use the new signal; the one used
    // before gets its default action back when no run is under way. False, changing nothing, for a
    // signal that is not real-time or that has a handler of the program's. Without a signal a run past
    // its time is stopped at the hook's next look at the clock, every thousand instructions at most.
    static bool SetClockSignal(int signal);

    struct Sandbox;

private:
    std::unique_ptr<Sandbox> m_Sandbox;
};

} // namespace ZymCore
