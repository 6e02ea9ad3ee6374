// ALuaGlobals: the system's globals in the Lua state, sealed once the system filled it, given afresh to
// every outermost run and set aside around nested ones, and the globals earlier runs kept.
#pragma once

#include <ZymScriptLua/ALuaState.h>

#include <lua.hpp>

#include <cstddef>
#include <vector>

namespace ZymCore
{

// What the system put in the state (Seal): its globals, the tables among them and the string metatable.
// Every outermost run gets fresh copies of the system's tables (Restore), so that what a script put
// into them is never walked; a nested run gets its own while the outer run's are set aside. Part of the
// state's sandbox (ALuaState::Sandbox), whose state, runs, budget and collector it asks; the
// operations of ALuaState of the same names come here.
class ALuaGlobals
{
public:
    explicit ALuaGlobals(ALuaState::Sandbox& sandbox) : m_Sandbox(sandbox) {}
    ALuaGlobals(const ALuaGlobals&) = delete;
    ALuaGlobals& operator=(const ALuaGlobals&) = delete;

    // lua_CFunction: takes the globals there are now as the system's (ALuaState::SealGlobals). Snapshot
    // of their values, the fields of the tables among them and of the tables those hold
    // (package.loaded and the like), the string metatable, the global table, and what refers to those
    // tables from outside them.
    static int Seal(lua_State* L);

    // Puts back what the system provides (Seal), protected: the run before may have replaced or removed
    // any of it. Globals of other names stay as scripts left them.
    void RestoreSystem();

    bool SetAsideGlobals();
    void PutBackGlobals();
    bool DropKeptGlobals();

    // After the outermost run: the global table is dropped, with a line, when its keys would take longer
    // than the share of the time limit that the walk of kept globals has (DropKeptGlobals) to walk or
    // to regrow. The system's own work between runs inserts into it (its names put back, the host's
    // globals published), unbounded, and a regrowth finds every key again, at a size where number keys
    // that spread over the slots now may fall in one.
    void CheckGlobalTable();

    // The state closes, running its finalizers: the system's globals are neither restored nor set aside
    // any more.
    void Closing() { m_Closing = true; }

private:
    static ALuaGlobals& Of(lua_State* L);

    // Gives the global table the system's names back, and every table of the system (string, math,
    // package.loaded, the strings' metatable...) a fresh copy in its place, with its fields as sealed
    // and no metatable: what a script put into the ones it used is not walked, whatever its size.
    static int Restore(lua_State* L);

    // Gives the state a fresh global table with only the system's globals (Restore), then collects.
    static int DropGlobals(lua_State* L);

    // Sets aside the global table and the system's tables in use, then gives the run fresh ones
    // (Restore).
    static int SetAside(lua_State* L);

    // Puts back what the innermost SetAside set aside.
    static int PutBack(lua_State* L);

    // What the state may keep between runs: what the system put there and a quarter of the memory cap.
    std::size_t HighMark() const;

    // What the walk of kept globals may take: a quarter of the time limit, at most a second.
    double WalkSeconds() const;

    ALuaState::Sandbox& m_Sandbox;

    // The registry's reference to what the system put in the state (Seal); none before.
    int m_Sealed = LUA_NOREF;
    // The registry's references to what each nested run set aside (SetAsideGlobals), innermost last;
    // LUA_NOREF where nothing was.
    std::vector<int> m_Aside;
    // What the state held once the system had filled it (Seal).
    std::size_t m_SystemHeld = 0;
    bool m_Closing = false;
};

} // namespace ZymCore
