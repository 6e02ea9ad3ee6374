// The base, package, string and math functions that the Lua state's sandbox puts in place of the
// runtime's.
#pragma once

#include <cstdint>

struct lua_State;

namespace ZymCore
{

// load and loadstring for scripts: the runtime's load, with its arguments and answers, whose chunk
// reaches the parser in pieces with the run's limits asked between two, and never as a binary one.
int LoadText(lua_State* L);

// setmetatable for scripts: the runtime's, but a metatable with a finalizer is refused. The runtime
// runs finalizers with hooks switched off, so no budget would reach one that loops; only the binding's
// own objects have finalizers. Read raw, as the runtime reads it when it marks the table. A metatable
// with weak keys is refused too (WeakKeysRefused), and the metatable is remembered, so that weak keys
// it gains later are taken away again (TakeWeakKeys).
int SetMetatable(lua_State* L);

// rawset for scripts: the runtime's, but a __mode of weak keys is not written (WeakKeysRefused).
int RawSet(lua_State* L);

// collectgarbage for scripts: the runtime's options and answers, but only counting and collecting;
// stopping the collector or changing its pace would outlive the run. Before it collects, weak keys a
// metatable gained are taken away, with an error.
int CollectGarbage(lua_State* L);

// string.rep for scripts: an empty result comes at once. The runtime's copies an empty text once per
// repetition, in one call no limit reaches, however many are asked for; any other result is as long as
// the memory cap allows. A closure over the runtime's string.rep, its first upvalue, which makes every
// other result.
int RepeatText(lua_State* L);

// print for scripts: Lua's print (each argument through the global tostring, separated by tabs), posted
// as a trace line, where the user of the program reads it; the program's standard output is nobody's.
// A line whose posting would take more memory than the run has left is not posted: the run is stopped
// there as one that needed more than its cap.
int PrintAsTrace(lua_State* L);

// pcall for scripts: the runtime's, but a call of a bound function that no overload takes fails with
// the one line an uncaught error reads ("MakeSphere: argument 2 should be a number, not a string"), not
// the binding's list of C++ signatures (PushOverloadMismatch).
int ProtectedCall(lua_State* L);

// xpcall for scripts: the function runs protected, and the message handler is called with its error
// once the function's frames are gone, as an ordinary call that the run's hook reaches. The runtime
// calls the handler before it unwinds, and, for a stop raised by the hook, with hooks off: a handler
// that loops would run past every limit. A stop passes by the handler; a failed handler is called
// again with its own error, and "error in error handling" ends the retries, as in the runtime. The
// handler cannot see the frames of the error; it is given the error as pcall gives it.
int ProtectedCallWithHandler(lua_State* L);

// package.seeall for scripts: the runtime's, but the global table takes no metatable this way either.
// A metatable it makes is remembered as setmetatable's are.
int SeeAll(lua_State* L);

// math.random and math.randomseed for scripts, on the state's generator: the runtime's share the C
// library's, which a script's seed would set for every later script and for the whole process.
// Arguments and results as the runtime's.
int Random(lua_State* L);

int RandomSeed(lua_State* L);

// math.random's generator (splitmix64), seeded afresh by each outermost run. Part of the state's sandbox
// (ALuaState::Sandbox).
class ALuaRandom
{
public:
    // The generator of the state's sandbox.
    static ALuaRandom& Of(lua_State* L);

    // From the kernel's entropy, or failing that the clock: no earlier script chose it.
    void Reseed();

    // math.randomseed.
    void Seed(std::uint64_t seed) { m_State = seed; }

    std::uint64_t Next();

private:
    std::uint64_t m_State = 0;
};

} // namespace ZymCore
