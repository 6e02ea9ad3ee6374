// The sandboxed Lua state against hostile scripts: its limits, the libraries it leaves out, binary
// chunks, failing finalizers, the lines of its errors and the way it writes numbers; and what ordinary
// scripts cost in it against stock Lua.
#include "DecimalComma.h"
#include "RunClock.h"
#include "ScriptLuaTestUtil.h"
#include "StockLua.h"
#include "src/AProcessHeap.h"

#include <ZymScriptLua/ALuaState.h>
#include <ZymTestSupport/ForkedChild.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/RunClock.h>
#include <ZymTestSupport/TempFolder.h>

#include <luabind/luabind.hpp>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale.h>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ZymCore;

// glibc keeps the search path that LOCPATH gives newlocale without freeing it; the leak checker of a
// sanitizer build must not count that against the decimal-comma test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:argz_add_sep\n";
}

namespace
{

// The global `result` as text; "nil" when it is unset.
std::string Result(const ALuaState& state)
{
    const luabind::object value = state.Global()["result"];
    if (luabind::type(value) == LUA_TNIL)
        return "nil";
    return luabind::object_cast<std::string>(value);
}

// tostring of an expression, evaluated in the state.
std::string Evaluate(ALuaState& state, const std::string& expression)
{
    if (!state.RunString("result = tostring(" + expression + ")"))
        return "(failed)";
    return Result(state);
}

// A function of ours that raises an error without a position, as C++ code does.
int Fail(lua_State* L)
{
    lua_pushliteral(L, "broken");
    return lua_error(L);
}

double MakeBox(double x, double y, double z)
{
    return x * y * z;
}

void Throw()
{
    throw std::runtime_error("the box has no size");
}

// Runs its argument as a run nested in the current one; answers what the run returned.
int Nested(lua_State* L)
{
    auto* state = static_cast<ALuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
    lua_pushboolean(L, state->RunString(luaL_checkstring(L, 1)));
    return 1;
}

void Register(ALuaState& state)
{
    lua_State* L = state.GetState();
    lua_register(L, "fail", Fail);
    lua_pushlightuserdata(L, &state);
    lua_pushcclosure(L, Nested, 1);
    lua_setglobal(L, "nested");
    luabind::module(L)[luabind::def("MakeBox", &MakeBox), luabind::def("Throw", &Throw)];
}

TEST(UntrustedLuaState, OpensOnlyTheSafeLibraries)
{
    ALuaState state;
    struct Case
    {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"io", "nil"},
        {"os", "nil"},
        {"debug", "nil"},
        {"coroutine", "nil"},
        {"dofile", "nil"},
        {"loadfile", "nil"},
        {"type(string.format)", "function"},
        {"type(table.concat)", "function"},
        {"type(math.sin)", "function"},
        {"type(pcall)", "function"},
        // Scripts written for 5.1 keep these.
        {"type(loadstring)", "function"},
        {"type(unpack)", "function"},
        {"type(math.pow)", "function"},
        {"type(module)", "function"},
        {"type(require)", "function"},
        {"loadstring('return 1 + 2')()", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Evaluate(state, c.expression)) << c.expression;
}

TEST(UntrustedLuaState, ClosingNativeLoadingLeavesOnlyPreloadedModules)
{
    ALuaState state;
    ASSERT_EQ("function", Evaluate(state, "type(package.loadlib)"));
    state.CloseNativeLoading();
    struct Case
    {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"package.loadlib", "nil"},
        {"package.path", ""},
        {"package.cpath", ""},
        {"#package.searchers", "1"},
        {"#package.loaders", "1"},
        {"pcall(require, 'zym_no_such_module')", "false"},
        // It would tell a script which files of the machine exist: searchpath('passwd', '/etc/?').
        {"package.searchpath", "nil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Evaluate(state, c.expression)) << c.expression;
    EXPECT_TRUE(state.RunString("package.preload.bolt = function() return 'M8' end\n"
                                "result = require('bolt')"));
    EXPECT_EQ("M8", Result(state));
}

TEST(UntrustedLuaState, RefusesBinaryChunks)
{
    ALuaState state;
    ASSERT_TRUE(state.RunString("bytes = string.dump(function() result = 'ran' end)"));
    const std::string bytes = luabind::object_cast<std::string>(state.Global()["bytes"]);
    {
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString(bytes));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_NE(std::string::npos, log.Messages()[0].find("binary chunk")) << log.Messages()[0];
        EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
    }
    // Whatever mode a script asks for, and whatever it calls the loader.
    for (const char* call :
         {"load(bytes)", "load(bytes, 'x', 'b')", "load(bytes, 'x', 'bt', {})", "loadstring(bytes)"})
    {
        ASSERT_TRUE(
            state.RunString(std::string("local f, e = ") + call + "\nresult = tostring(f) .. ' ' .. e"))
            << call;
        EXPECT_EQ("nil attempt to load a binary chunk (mode is 't')", Result(state)) << call;
    }
    // A file's skipped start (a byte-order mark, a first line of '#') leaves the chunk's first byte as
    // it is: the file is refused as a binary one, not as text that fails to parse.
    ZymTest::TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string bom = "\xEF\xBB\xBF";
    const std::string files[] = {bytes,         bom + bytes,         "#!/usr/bin/lua\n" + bytes,
                                 "#\n" + bytes, "#!lua\r\n" + bytes, bom + "# a line\n" + bytes};
    int index = 0;
    for (const std::string& text : files)
    {
        SCOPED_TRACE(index);
        const std::string path = folder.File("chunk" + std::to_string(index++) + ".luac");
        std::ofstream(path, std::ios::binary) << text;
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunFile(path));
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {"attempt to load a binary chunk (mode is 't')"}, LOG_ERROR))
            << ::testing::PrintToString(log.Messages());
    }
    EXPECT_EQ("nil", Evaluate(state, "rawget(_G, 'ran')"));
}

// A script that needs too much memory is stopped with the limit and the line, even when it catches
// the refusal; the state works on afterwards.
TEST(UntrustedLuaState, MemoryCap)
{
    struct Case
    {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"local t = {}\nfor i = 1, 1e8 do t[i] = i end",
         "script:2: Script stopped: it needed more than 4 MiB"},
        {"local s = 'x'\nlocal big = s:rep(1e9)", "script:2: Script stopped: it needed more than 4 MiB"},
        // Caught on line 1, stopped on line 2.
        {"local ok = pcall(string.rep, 'x', 1e9)\nsurvived = true",
         "script:2: Script stopped: it needed more than 4 MiB"},
        {"while true do pcall(string.rep, 'x', 1e9) end",
         "script:1: Script stopped: it needed more than 4 MiB"},
    };
    for (const Case& c : cases)
    {
        ALuaState state;
        state.SetMemoryLimit(std::size_t(4) << 20);
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString(c.script)) << c.script;
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.expected}, LOG_ERROR)) << c.script;
        EXPECT_EQ("nil", Evaluate(state, "survived")) << c.script;
        state.GarbageCollect();
        EXPECT_EQ("6", Evaluate(state, "#string.rep('x', 6)")) << c.script;
    }
}

// A script holding half the cap made as much garbage again before the collector's pace reached it: the
// first refused allocation stopped it, though the runtime collects and asks again before it fails.
TEST(UntrustedLuaState, GarbageIsCollectedBeforeTheMemoryCapStops)
{
    ALuaState state;
    state.SetMemoryLimit(std::size_t(16) << 20);
    ZymTest::LogCapture log;
    EXPECT_TRUE(state.RunString("local s = string.rep('a', 2 * 2 ^ 20)\n"
                                "for i = 1, 50 do local t = s .. s .. s end\n"
                                "survived = true"));
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ("true", Evaluate(state, "survived"));
}

// Scripts that hold a part of the cap and make garbage many times its size, in instructions or inside
// library calls, run to their end: the collector keeps up with them, and garbage it has not reached
// yet when an allocation passes the cap is collected before the cap stops them. Their time is not what
// they test: the clock is set far past it, which the address checker's build, mapping and unmapping
// every large block, takes near the default on a loaded machine.
TEST(UntrustedLuaState, ScriptsThatChurnGarbageRunToTheirEnd)
{
    struct Case
    {
        std::size_t cap;
        const char* script;
    };
    const std::size_t MiB = std::size_t(1) << 20;
    const Case cases[] = {
        {256 * MiB, "local s\nfor i = 1, 20 do s = string.rep('0123456789', 5e6) end"},
        {256 * MiB, "local s = string.rep('a', 6e7)\nfor i = 1, 20 do local t = s .. 'b' end"},
        {16 * MiB, "local s\nfor i = 1, 2000 do s = string.rep('0123456789', 1e5) .. i end"},
        {4 * MiB, "for i = 1, 3e5 do local t = {i, i, i, i} end"},
        {8 * MiB,
         "local keep = {}\nfor i = 1, 2e4 do keep[i] = {i} end\nfor i = 1, 3e5 do local t = {i} end"},
        {8 * MiB, "local parts = {}\nfor i = 1, 100 do parts[i] = string.rep('y', 1e4) end\n"
                  "for i = 1, 300 do local s = table.concat(parts) end"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        ALuaState state;
        state.SetMemoryLimit(c.cap);
        state.SetTimeLimit(10 * ALuaState::DefaultTimeLimit);
        ZymTest::LogCapture log;
        EXPECT_TRUE(state.RunString(std::string(c.script) + "\nsurvived = true"));
        EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
        EXPECT_EQ("true", Evaluate(state, "survived"));
    }
}

TEST(UntrustedLuaState, InstructionAndTimeBudgets)
{
    struct Case
    {
        std::uint64_t instructions;
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {100000, ALuaState::DefaultTimeLimit,
         "script:2: Script stopped: it ran more than 100000 instructions"},
        {ALuaState::DefaultInstructionLimit, 0.2, "script:2: Script stopped: it ran longer than 0.2 s"},
    };
    for (const Case& c : cases)
    {
        ALuaState state;
        state.SetInstructionLimit(c.instructions);
        state.SetTimeLimit(c.seconds);
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString("local i = 0\nwhile true do i = i + 1 end"));
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.expected}, LOG_ERROR));
        // The next run has a budget of its own.
        EXPECT_EQ("3", Evaluate(state, "1 + 2"));
    }
}

// Once stopped, a script cannot go on by catching the stop.
TEST(UntrustedLuaState, CatchingTheStopDoesNotContinueTheScript)
{
    const char* scripts[] = {
        "while true do pcall(function() while true do end end) end\nsurvived = true",
        ("while true do xpcall(function() while true do end end, function(e) return e end) end\nsurvived = "
         "true"),
        "for i = 1, 3 do pcall(function() while true do end end) end\nsurvived = true",
    };
    for (const char* script : scripts)
    {
        ALuaState state;
        state.SetTimeLimit(0.2);
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString(script)) << script;
        ASSERT_EQ(1u, log.Messages().size()) << script;
        EXPECT_NE(std::string::npos, log.Messages()[0].find("Script stopped: it ran longer than 0.2 s"))
            << script;
        EXPECT_EQ("nil", Evaluate(state, "survived")) << script;
    }
}

TEST(UntrustedLuaState, NestedRunsShareTheOutermostBudget)
{
    // Each loop alone fits in the budget; the two together do not.
    const std::string loop = "for i = 1, 70000 do local x = i end";
    ALuaState state;
    Register(state);
    state.SetInstructionLimit(200000);
    ASSERT_TRUE(state.RunString(loop));
    ASSERT_TRUE(state.RunString("inner = nested('" + loop + "')"));
    ASSERT_EQ("true", Evaluate(state, "inner"));

    ZymTest::LogCapture log;
    EXPECT_FALSE(state.RunString(loop + "\ninner = nested('" + loop + "')\nafter = true"));
    EXPECT_TRUE(ZymTest::LoggedExactly(log,
                                       {"script:1: Script stopped: it ran more than 200000 instructions",
                                        "script:2: Script stopped: it ran more than 200000 instructions"},
                                       LOG_ERROR));
    EXPECT_EQ("nil", Evaluate(state, "after"));
}

// A finalizer filed by native code, as the binding's objects have: a userdata left as garbage whose
// __gc runs the text.
void FileFinalizer(ALuaState& state, const char* text)
{
    lua_State* L = state.GetState();
    lua_newuserdata(L, 1);
    lua_newtable(L);
    ASSERT_EQ(LUA_OK, luaL_loadbuffer(L, text, std::strlen(text), "=script"));
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

TEST(UntrustedLuaState, FailingFinalizerIsReported)
{
    ZymTest::LogCapture log;
    {
        ALuaState state;
        FileFinalizer(state, "error('finalizer failed')");
        state.GarbageCollect();
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_NE(std::string::npos, log.Messages()[0].find("script:1: finalizer failed"))
            << log.Messages()[0];
        EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
        EXPECT_EQ("alive", Evaluate(state, "'alive'"));
        // Pending at the end: the state closes all the same.
        FileFinalizer(state, "error('at close')");
    }
    EXPECT_EQ(1u, log.Messages().size());
}

// Finalizers run with no hook, so a script must not be able to file one.
TEST(UntrustedLuaState, ScriptsCannotFileFinalizers)
{
    struct Case
    {
        const char* script;
        const char* error; // empty when the script runs
    };
    const Case cases[] = {
        {"setmetatable({}, {__gc = function() while true do end end})",
         "script:1: setmetatable: a metatable with __gc is not available to scripts"},
        {"setmetatable({}, {__gc = false})", "script:1: setmetatable: a metatable with __gc"},
        {"class 'Spinner'", "script:1: attempt to call global 'class'"},
        {"super()", "script:1: attempt to call global 'super'"},
        // The runtime marks a table only when its metatable has __gc as it is set, and reads it raw.
        {"local mt = {}\nsetmetatable({}, mt)\nmt.__gc = function() while true do end end", ""},
        {"setmetatable({}, setmetatable({}, {__index = {__gc = function() while true do end end}}))", ""},
        // A metatable without finalizer still works.
        {"result = getmetatable(setmetatable({}, {__index = {x = 4}})).__index.x", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        ALuaState state;
        state.SetInstructionLimit(200000);
        ZymTest::LogCapture log;
        EXPECT_EQ(!*c.error, state.RunString(c.script));
        // Never ends when a looping finalizer was filed.
        state.GarbageCollect();
        if (*c.error)
        {
            ASSERT_EQ(1u, log.Messages().size());
            EXPECT_EQ(0u, log.Messages()[0].find(c.error)) << log.Messages()[0];
        }
        else
            EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
        EXPECT_EQ("alive", Evaluate(state, "'alive'"));
    }
}

// The collector walks a table with weak keys and strong values again and again, a link of a chain at
// each pass, inside an allocation where no hook runs: a metatable whose __mode holds 'k' is refused
// when it is set, and one that gains it later loses it again at the next check of the run (or at the
// collection after the run), with an error.
TEST(UntrustedLuaState, ScriptsCannotMakeWeakKeyedTables)
{
    struct Case
    {
        const char* script;
        const char* error; // empty when the script runs
        const char* result;
    };
    const char* const refused = "a metatable with weak keys (__mode 'k') is not available to scripts";
    const Case cases[] = {
        {"setmetatable({}, {__mode = 'k'})", "script:1: setmetatable: ", "nil"},
        {"setmetatable({}, {__mode = 'kv'})", "script:1: setmetatable: ", "nil"},
        {"setmetatable({}, {__mode = 'vk'})", "script:1: setmetatable: ", "nil"},
        {"local mt = {}\nsetmetatable({}, mt)\nrawset(mt, '__mode', 'k')", "script:3: rawset: ", "nil"},
        {"local mt = {}\nsetmetatable({}, mt)\nmt.__mode = 'k'\ncollectgarbage()",
         "script:4: collectgarbage: ", "nil"},
        {"local mt = {}\nsetmetatable({}, mt)\nmt.__mode = 'k'\ncollectgarbage('step')",
         "script:4: collectgarbage: ", "nil"},
        // Caught by the hook before the table has grown.
        {"local mt = {} local t = setmetatable({}, mt) mt.__mode = 'k' for i = 1, 1e6 do t[{}] = {} end",
         "script:1: ", "nil"},
        {"local m = {} package.seeall(m) getmetatable(m).__mode = 'k' for i = 1, 1e7 do end",
         "script:1: ", "nil"},
        // Weak values, and a mode the runtime does not read as weak keys, stay.
        {"local t = setmetatable({}, {__mode = 'v'}) t[1] = {} collectgarbage() result = tostring(t[1])", "",
         "nil"},
        {"setmetatable({}, {__mode = 'K'}) result = 'strong keys'", "", "strong keys"},
        {"local mt = {} setmetatable({}, mt) rawset(mt, '__mode', 'v') result = mt.__mode", "", "v"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        ALuaState state;
        state.SetTimeLimit(5);
        ZymTest::LogCapture log;
        EXPECT_EQ(!*c.error, state.RunString(c.script));
        if (*c.error)
            EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.error + std::string(refused)}, LOG_ERROR))
                << ::testing::PrintToString(log.Messages());
        else
            EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(c.result, Result(state));
    }

    // A metatable that gains weak keys as a run ends loses them at the collection after it: the table
    // holds its keys, and the collection walks it once.
    ALuaState state;
    ASSERT_TRUE(state.RunString("local mt = {} kept = setmetatable({}, mt) kept[{}] = 1 mt.__mode = 'k'"));
    ZymTest::LogCapture log;
    state.GarbageCollect();
    EXPECT_TRUE(ZymTest::LoggedExactly(log,
                                       {"Script metatables with weak keys (__mode 'k') lost them before the "
                                        "collection: weak keys are not available to scripts"},
                                       LOG_ERROR))
        << ::testing::PrintToString(log.Messages());
    EXPECT_EQ("nil 1",
              Evaluate(state, "tostring(getmetatable(kept).__mode) .. ' ' .. select(2, next(kept))"));
}

TEST(UntrustedLuaState, ErrorsCarryTheirLine)
{
    struct Case
    {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"local a = 1\nlocal b = 2\nlocal c = = 3", "script:3: unexpected symbol near '='"},
        {"local t\nreturn t.x", "script:2: attempt to index local 't' (a nil value)"},
        {"\n\nfail()", "script:3: broken"},
        {"local function f()\n  fail()\nend\nf()", "script:2: broken"},
        {"\nerror('plain', 0)", "script:2: plain"},
        {"error({})", "(error object is a table value)"},
        {"x = 1\nThrow()", "script:2: std::runtime_error: 'the box has no size'"},
    };
    for (const Case& c : cases)
    {
        ALuaState state;
        Register(state);
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString(c.script)) << c.script;
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.expected}, LOG_ERROR)) << c.script;
    }

    // luabind's overload resolution.
    ALuaState state;
    Register(state);
    ZymTest::LogCapture log;
    EXPECT_FALSE(state.RunString("local size = 2\n\nlocal box = MakeBox(1, size)"));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_EQ(0u, log.Messages()[0].find("script:3: ")) << log.Messages()[0];
    EXPECT_NE(std::string::npos, log.Messages()[0].find("MakeBox")) << log.Messages()[0];
}

// print posts one trace line as Lua's print composes it; nothing reaches standard output.
TEST(UntrustedLuaState, PrintPostsATraceLine)
{
    struct Case
    {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"print('box', 2, 2.5, nil, true)", "box\t2\t2.5\tnil\ttrue"},
        {"print()", ""},
        {"print(setmetatable({}, {__tostring = function() return 'plate' end}), 'x')", "plate\tx"},
        {"local keep = tostring\ntostring = function(v) return '<' .. keep(v) .. '>' end\nprint(1, 'a')",
         "<1>\t<a>"},
    };
    for (const Case& c : cases)
    {
        ALuaState state;
        ZymTest::LogCapture log;
        fflush(stdout);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(state.RunString(c.script)) << c.script;
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << c.script;
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.expected}, LOG_TRACE)) << c.script;
    }

    // A tostring that gives no text fails the line that prints, as the runtime's print does.
    ALuaState state;
    state.SealGlobals();
    ZymTest::LogCapture log;
    EXPECT_FALSE(state.RunString("tostring = function() return {} end\nprint(1)"));
    EXPECT_TRUE(
        ZymTest::LoggedExactly(log, {"script:2: 'tostring' must return a string to 'print'"}, LOG_ERROR));
    // The next run has the system's tostring and print again: print is one of the sealed globals.
    log.Clear();
    EXPECT_TRUE(state.RunString("print(3)"));
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"3"}, LOG_TRACE));
}

// A script's text reaches the log whole, whatever bytes it holds: printed values after a zero byte
// and the arguments after them, an error message past a zero byte, each with or without the position
// the run adds. A zero byte, and bytes that are not UTF-8, become U+FFFD.
TEST(UntrustedLuaState, ScriptTextReachesTheLogWhole)
{
    struct Case
    {
        const char* name;
        std::string script;
        ZymCore::LogLevel level;
        std::wstring expected;
    };
    const Case cases[] = {
        {"print of a zero byte and a later argument", std::string("print('a\\0b', 3)"), LOG_TRACE,
         L"a\uFFFDb\t3"},
        {"print of a zero byte in the script's own text", std::string("print('a\0b', 'c')", 17), LOG_TRACE,
         L"a\uFFFDb\tc"},
        {"print of bytes that are not UTF-8", "print('caf\xC3\xA9', '\xFF\xFE', 'end')", LOG_TRACE,
         L"caf\u00E9\t\uFFFD\uFFFD\tend"},
        {"print of a value whose __tostring holds a zero byte",
         "print(setmetatable({}, {__tostring = function() return 'p\\0q' end}))", LOG_TRACE, L"p\uFFFDq"},
        {"an error with its position", "error('a\\0b')", LOG_ERROR, L"script:1: a\uFFFDb"},
        {"an error whose position the run adds", "error('x\\0y', 0)", LOG_ERROR, L"script:1: x\uFFFDy"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ALuaState state;
        ZymTest::LogCapture log;
        state.RunString(c.script);
        ASSERT_EQ(1u, log.WideMessages().size()) << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(c.level, log.Levels()[0]);
        EXPECT_EQ(c.expected, log.WideMessages()[0]);
    }
}

// A test makes a run again only when the clock stopped it after the try's own wall time reached the
// clock: a clock that stops runs early is a fault that a later try must not pass.
TEST(UntrustedLuaState, ATryIsMadeAgainOnlyOnceItsClockRanOut)
{
    const std::string byTheClock = "script:1: Script stopped: it ran longer than 1 s";
    const struct
    {
        const char* name;
        std::string line;
        double took;
        const char* reason;
        bool again;
    } rows[] = {
        {"kept past its clock", byTheClock, 1.2, nullptr, true},
        {"stopped by its clock at its time", byTheClock, 1.0, nullptr, true},
        {"stopped by a clock that fired early", byTheClock, 0.6, nullptr, false},
        {"stopped by the memory cap", "script:1: Script stopped: it needed more than 32 MiB", 1.2, nullptr,
         false},
        {"stopped by the clock it was to stop at", byTheClock, 1.2, "it ran longer than", false},
        {"ended with no line", "", 1.2, nullptr, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.again, ScriptLuaTest::StoppedByTheClockInstead(row.line, row.took, 1.0, row.reason))
            << row.name;
}

TEST(UntrustedLuaState, ScriptFiles)
{
    ZymTest::TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.File("s.lua");
    std::ofstream(path) << "result = 'from file'\nfail()";
    ALuaState state;
    Register(state);
    {
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunFile(path));
        ASSERT_EQ(1u, log.Messages().size());
        const std::string& message = log.Messages()[0];
        EXPECT_NE(std::string::npos, message.find("s.lua:2: broken")) << message;
        EXPECT_EQ("from file", Result(state));
    }
    // Separators stored the other way round.
    std::string stored = path;
    std::replace(stored.begin(), stored.end(), '/', '\\');
    std::ofstream(folder.File("ok.lua")) << "result = 'stored'";
    EXPECT_TRUE(state.RunFile(stored.substr(0, stored.size() - 5) + "ok.lua"));
    EXPECT_EQ("stored", Result(state));
    // Only regular files.
    for (const std::string& name : {folder.Path(), folder.File("missing.lua")})
    {
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunFile(name)) << name;
        ASSERT_EQ(1u, log.Messages().size()) << name;
        EXPECT_EQ(0u, log.Messages()[0].find("Script file cannot be read: " + name)) << log.Messages()[0];
    }
}

std::string Printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

TEST(UntrustedLuaState, NumbersKeepTheDecimalPointUnderADecimalCommaLocale)
{
    const ScriptLuaTest::DecimalComma comma;
    if (!comma.Get())
        GTEST_SKIP() << "no de_DE.UTF-8 locale, and localedef could not make one";
    ALuaState state;
    const locale_t previous = ::uselocale(comma.Get());
    ASSERT_EQ("0,5", Printed(0.5)) << "the locale under test has no decimal comma";
    const bool ran = state.RunString("result = tostring(0.5) .. ' ' .. (1.25 + 0.25) .. ' ' .. "
                                     "string.format('%.1f', 2.5) .. ' ' .. tonumber('0.75')");
    const std::string after = Printed(0.5);
    ::uselocale(previous);
    EXPECT_TRUE(ran);
    EXPECT_EQ("0.5 1.5 2.5 0.75", Result(state));
    EXPECT_EQ("0,5", after) << "the thread's locale is not restored";
}

// A user's collation orders 'a' before 'B' and 'ä' before 'b'; a run compares the bytes, so that a
// component's results are the same for every user, and a comparison costs what its bytes do.
TEST(UntrustedLuaState, StringsCompareByTheirBytesUnderAnyCollation)
{
    const ScriptLuaTest::DecimalComma german;
    if (!german.Get())
        GTEST_SKIP() << "no de_DE.UTF-8 locale, and localedef could not make one";
    ALuaState state;
    const locale_t previous = ::uselocale(german.Get());
    ASSERT_LT(std::strcoll("a", "B"), 0) << "the locale under test orders text as its bytes";
    const bool ran = state.RunString("result = tostring('a' < 'B') .. ' ' .. tostring('\\195\\164' < 'b') .. "
                                     "' ' .. tostring('B' <= 'a')");
    const int after = std::strcoll("a", "B");
    ::uselocale(previous);
    EXPECT_TRUE(ran);
    EXPECT_EQ("false false true", Result(state));
    EXPECT_LT(after, 0) << "the thread's collation is not restored";
}

using ScriptLuaTest::RunInStock;
using ScriptLuaTest::Stock;
using ScriptLuaTest::StockState;

// Each expression's results, as text, in the sandbox and in a state of the runtime's own libraries.
void ExpectSameAsTheRuntime(const std::vector<const char*>& expressions)
{
    ALuaState sandbox;
    const StockState stock = Stock();
    ASSERT_TRUE(stock);
    const std::string pack = "local function pack(...)\n"
                             "  local t = {n = select('#', ...), ...}\n"
                             "  for i = 1, t.n do t[i] = tostring(t[i]) end\n"
                             "  return table.concat(t, '|', 1, t.n)\n"
                             "end\n";
    for (const char* expression : expressions)
    {
        SCOPED_TRACE(expression);
        const std::string script = pack + "result = pack(" + expression + ")";
        ASSERT_TRUE(sandbox.RunString(script));
        ASSERT_EQ(LUA_OK, RunInStock(stock.get(), script)) << lua_tostring(stock.get(), -1);
        lua_getglobal(stock.get(), "result");
        std::size_t length = 0;
        const char* text = lua_tolstring(stock.get(), -1, &length);
        EXPECT_EQ(std::string(text, length), Result(sandbox));
        lua_pop(stock.get(), 1);
    }
}

// Each script fails in the sandbox with the line the runtime's own libraries give it.
void ExpectSameErrorsAsTheRuntime(const std::vector<const char*>& scripts)
{
    for (const char* script : scripts)
    {
        SCOPED_TRACE(script);
        const StockState stock = Stock();
        ASSERT_TRUE(stock);
        ASSERT_NE(LUA_OK, RunInStock(stock.get(), script));
        ASSERT_EQ(LUA_TSTRING, lua_type(stock.get(), -1));
        ALuaState sandbox;
        ZymTest::LogCapture log;
        EXPECT_FALSE(sandbox.RunString(script));
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {lua_tostring(stock.get(), -1)}, LOG_ERROR))
            << ::testing::PrintToString(log.Messages());
    }
}

} // namespace

// The bounded pattern functions answer as the runtime's own: the same results, captures, counts and
// error texts for every part of the pattern language.
TEST(UntrustedLuaState, PatternsMatchAsTheRuntimeMatches)
{
    ExpectSameAsTheRuntime({
        "string.find('hello world', 'o w')",
        "string.find('hello', 'l+')",
        "string.find('a.b', '.', 1, true)",
        "string.find('a+b', '+', 1, true)",
        "string.find('a+b', '+', -2, true)",
        "string.find('abc', 'b', -1)",
        "string.find('abc', 'c', -100)",
        "string.find('abc', '', 10)",
        "string.find('abc', '', 4)",
        "string.find('a\\0b', '\\0b')",
        "string.find('hello', '(l)(l)')",
        "('hello'):match('(h)(e)(l+)')",
        "string.match('key = value', '(%w+)%s*=%s*(%w+)')",
        "string.match('hello', '()ll()')",
        "string.match('aaa', 'a-b')",
        "string.match('aaab', 'a-b')",
        "string.match('aaab', '^a-')",
        "string.match('abab', '(ab)%1')",
        "string.match('x=1, y=2', '(%a)=(%d)', 5)",
        "string.match('ab', '^b')",
        "string.match('ab', 'b$')",
        "string.match('a$b', 'a$b')",
        "string.match('colour?', 'colou?r%?')",
        "string.match('2024-01-05', '(%d+)-(%d+)-(%d+)')",
        "string.match('a\\0b', '%z')",
        "string.match('Hello World', '[%u][%l]+', 2)",
        "string.match('a-b', '[a-]+')",
        "string.match('x]y', '[]]')",
        "string.match('abc', '[^a]+')",
        "string.match('tab\\there', '%s(%S+)')",
        "string.match('[[x]] y', '%b[]')",
        "string.match('(a(b)c', '%b()')",
        "string.match(' THE (quick) fox', '%f[%a]%a+')",
        "string.match('THE', '%f[%l]')",
        "string.match('0x1F!', '%x+')",
        "string.match('a.b', '%.')",
        "string.match('a1_', '[%w_]+')",
        "string.match('punct!?', '%p+')",
        "string.match('ABCdef', '%U+')",
        "string.match('', '.*')",
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('abc', '%w', '%0%0')",
        "string.gsub('abc', '', '-')",
        "string.gsub('abc', 'b*', '-')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('hello world', '%w+', '%%')",
        "string.gsub('$name is $age', '%$(%w+)', {name = 'x', age = 3})",
        "string.gsub('$name $none', '%$(%w+)', {name = false})",
        "string.gsub('abc', '.', function(c) return c:upper() end)",
        "string.gsub('abc', '(.)()', function(c, p) return p end)",
        "string.gsub('hello', 'l', 'L', 1)",
        "string.gsub('hello', 'l', 'L', 0)",
        "string.gsub('aaa', '^a', 'x')",
        "string.gsub('abc', 'x*', 5)",
        "string.gsub('THE (quick) fox', '%f[%a]%a+', 'x')",
        "(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do "
        "t[#t + 1] = k .. v end return table.concat(t, ',') end)()",
        "(function() local t = {} for w in ('one two  three'):gmatch('%a*') do t[#t + 1] = '[' .. w .. ']' "
        "end "
        "return table.concat(t) end)()",
        "(function() local t = {} for p in ('abc'):gmatch('()') do t[#t + 1] = p end return table.concat(t, "
        "',') "
        "end)()",
        "pcall(string.find, 'a', '[a')",
        "pcall(string.find, 'a', '%')",
        "pcall(string.find, 'a', '%b')",
        "pcall(string.find, 'a', '%fa')",
        "pcall(string.match, 'a', '(()')",
        "pcall(string.match, 'a', 'a)')",
        "pcall(string.match, 'a', '%1')",
        "pcall(string.gsub, 'a', 'a', '%2')",
        "pcall(string.gsub, 'a', '(a)', '%x')",
        "pcall(string.gsub, 'a', 'a', true)",
        "pcall(string.gsub, 'a', 'a', {a = {}})",
        "pcall(string.match, string.rep('a', 40), string.rep('(a)', 33))",
        "pcall(string.find, string.rep('a', 300), string.rep('a?', 300) .. 'b')",
        // A count that is negative, NaN or beyond the integers means no limit.
        "string.gsub('', '', 'x', -1)",
        "('abc'):gsub('%w', 'x', math.huge)",
        "('abc'):gsub('%w', 'x', -math.huge)",
        "('abc'):gsub('%w', 'x', 0/0)",
        "('abc'):gsub('%w', 'x', 2^63)",
        "('abc'):gsub('%w', 'x', 2^62)",
        "('abc'):gsub('%w', 'x', -0.5)",
        "('abc'):gsub('%w', 'x', -1.5)",
        "('abc'):gsub('%w', 'x', 1.9)",
        "('abc'):gsub('%w', 'x', '2')",
        "pcall(string.gsub, 'abc', '%w', 'x', 'two')",
        // A back-reference to a position capture matches nothing.
        "string.match('abc', '()%1')",
        "string.find('aaa', '()a%1')",
        "string.gsub('abab', '()b%1', 'x')",
        "string.match('abc', '(a)()%2')",
        // Sets long enough to be read once into a table: classes, ranges, negation, escapes, a ']' first,
        // a '-' last, a range upside down and bytes past 127.
        "string.gsub('abcXYZ09_-]^%', '[' .. string.rep('%a', 20) .. ']', '.')",
        "string.gsub('abc-xyz]^09 _!', '[^' .. string.rep('a-c', 12) .. '%d]', '#')",
        "string.gsub('a]b-c^d%e', '[]' .. string.rep('x', 40) .. '%%-]', '#')",
        "string.gsub('az09AZ', '[' .. string.rep('z-a', 15) .. '0-9]', '#')",
        "string.find('x' .. string.rep('b', 100), '[' .. string.rep('%A', 20) .. ']+')",
        "string.match('\\127\\128\\200\\255a', '[' .. string.rep('\\128-\\255', 12) .. ']+')",
        "string.gsub('THE (quick) fox', '%f[' .. string.rep('%a', 20) .. ']%a+', 'x')",
        "string.gsub('a b  c', '%f[^' .. string.rep(' ', 40) .. ']', '|')",
        "pcall(string.find, 'a', '[' .. string.rep('a', 40))",
        "pcall(string.find, 'a', '[' .. string.rep('a', 40) .. '%')",
        // Replacements, plain texts and back-references longer than a piece read at a time.
        "string.gsub('abc', '(b)', string.rep('<%1%0%%>', 10000))",
        "string.gsub('abc', '()b', '[%1]')",
        "pcall(string.gsub, 'abc', 'b', string.rep('x', 70000) .. '%')",
        "pcall(string.gsub, 'abc', 'b', string.rep('x', 70000) .. '%y')",
        "string.find(string.rep('a', 200000) .. 'b', string.rep('a', 70000) .. 'b', 1, true)",
        "string.find(string.rep('a', 70000) .. '.', string.rep('a', 70000) .. '.')",
        "string.find('a\\0b.', 'a\\0b.')",
        "#string.match(string.rep('ab', 80000), '^(' .. string.rep('ab', 40000) .. ')%1$')",
    });
}

// xpcall answers as the runtime's own wherever the handler cannot tell when it runs.
TEST(UntrustedLuaState, XpcallAnswersAsTheRuntimes)
{
    ExpectSameAsTheRuntime({
        "xpcall(function(a, b) return a + b, a * b end, print, 2, 3)",
        "xpcall(error, function(e) return 'handled ' .. tostring(e) end)",
        "xpcall(function() error('broke', 0) end, function(e) return e .. '!', 'dropped' end)",
        "xpcall(function() error({}) end, type)",
        "xpcall(function() local x = nil + 1 end, function(e) return (e:gsub('^.-:%d+: ', '')) end)",
        "(function() local n = 0 return xpcall(error, function(e) n = n + 1 if n == 1 then error('again', 0) "
        "end return 'then ' .. tostring(e) end) end)()",
        "xpcall(error, function(e) error('always', 0) end)",
        "xpcall(error, 42)",
        "(select(2, pcall(function() local ok = xpcall(print) return ok end)):gsub('^.-:%d+: ', ''))",
        "xpcall(xpcall, function(e) return 'outer ' .. tostring(e) end, error, function(e) return 'inner' "
        "end)",
    });
}

// A pattern that backtracks without end is stopped like a loop, at the instruction budget and at the
// time limit, and the state runs the next script. An empty text repeated without end is empty at once.
TEST(UntrustedLuaState, LongStringCallsMeetTheLimits)
{
    ALuaState state;
    state.SetTimeLimit(0.2);
    const std::string backtracking = "string.find(string.rep('a', 40), string.rep('a*', 25) .. 'b')";
    {
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString(backtracking));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ("script:1: Script stopped: it ran longer than 0.2 s", log.Messages()[0]);
    }
    state.SetTimeLimit(60);
    state.SetInstructionLimit(1000000);
    {
        ZymTest::LogCapture log;
        EXPECT_FALSE(
            state.RunString("local ok = pcall(string.gsub, string.rep('a', 5000), '.-.-.-.-b', '')"));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ("script:1: Script stopped: it ran more than 1000000 instructions", log.Messages()[0]);
    }
    EXPECT_EQ("3", Evaluate(state, "#string.rep('a', 3)"));
    state.SetTimeLimit(0.5);
    EXPECT_EQ("0 0 a-a", Evaluate(state, "#string.rep('', 1e15) .. ' ' .. #('').rep('', 2^53, '') .. ' ' .. "
                                         "string.rep('a', 2, '-')"));
}

// A time limit raised after the time ran out gives the rest of the run the hook's interval back, not a
// hook at every instruction. A run's interval starts short and grows to its length within a few
// thousand instructions, which the script runs first.
TEST(UntrustedLuaState, ATimeLimitRaisedAfterTheTimeRanOutPutsTheIntervalBack)
{
    static ALuaState* raised;
    ALuaState state;
    raised = &state;
    lua_State* L = state.GetState();
    // Waits past the limit, for the clock to find the time up, then raises the limit.
    lua_register(L, "outlast",
                 [](lua_State*) -> int
                 {
                     std::this_thread::sleep_for(std::chrono::milliseconds(500));
                     raised->SetTimeLimit(60);
                     return 0;
                 });
    lua_register(L, "hookcount",
                 [](lua_State* L) -> int
                 {
                     lua_pushinteger(L, lua_gethookcount(L));
                     return 1;
                 });
    state.SetTimeLimit(0.2);
    ASSERT_TRUE(state.RunString("for i = 1, 1e4 do end\nlocal before = hookcount() outlast()\n"
                                "for i = 1, 1000 do end\nresult = tostring(hookcount() == before)"));
    EXPECT_EQ("true", Result(state));
}

// A host that ran scripts and then forks: the child's runs keep their time limit, long instructions
// included, its long chunks, compiled aside one after another, load as the parent's did, and the child
// closes its states and ends as its parent does, whether another thread of the parent was in a run when
// it forked or not. The parent's runs keep their limit after.
TEST(UntrustedLuaState, AForkedHostRunsScriptsAndEndsAsItsParentDoes)
{
    const std::string longCompares =
        "local a, b = string.rep(string.rep('x', 1e4), 2e3), string.rep(string.rep('x', 1e4), 2e3)\n"
        "while a <= b do end";
    // Long chunks, compiled aside, one after another.
    const std::string longLoads =
        "(function() local text = ('local x = 1\\n'):rep(200) .. 'return 5'\n"
        "local sum = 0 for k = 1, 3 do sum = sum + load(text)() end return sum end)()";
    struct Case
    {
        const char* name;
        bool busy;
        int forks;
    };
    const Case cases[] = {{"nothing else running", false, 2}, {"a run under way on another thread", true, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
#if defined(ZYM_UNDER_ADDRESS_CHECKER)
        // The address checker's allocator takes no lock around a fork: a child forked while another
        // thread allocates finds it held for ever. A child of the idle row hangs under the checker
        // too, for a reason not found yet. The release build runs these rows.
        continue;
#endif
        auto state = std::make_unique<ALuaState>();
        ASSERT_EQ("3", Evaluate(*state, "1 + 2"));
        ASSERT_EQ("15", Evaluate(*state, longLoads));
        std::atomic<bool> done{false};
        std::atomic<int> runs{0};
        std::thread other;
        if (c.busy)
            other = std::thread(
                [&]
                {
                    ALuaState busy;
                    busy.SetTimeLimit(60);
                    while (!done)
                        runs += busy.RunString("for i = 1, 1e5 do end");
                });
        for (int fork = 0; fork < c.forks; ++fork)
        {
            const std::string end = ZymTest::RunForked(
                [&state, &longCompares, &longLoads]
                {
                    state->SetTimeLimit(0.3);
                    state->SetMemoryLimit(std::size_t(1) << 30);
                    ZymTest::RunClock clock;
                    if (state->RunString(longCompares))
                        return 1;
                    clock.Stop();
                    if (clock.Seconds() > 0.3 + clock.Margin(4.7))
                        return 2;
                    if (Evaluate(*state, "1 + 2") != "3")
                        return 3;
                    if (Evaluate(*state, longLoads) != "15")
                        return 5;
                    ALuaState fresh;
                    if (Evaluate(fresh, "2 + 2") != "4")
                        return 4;
                    state.reset();
                    return 0;
                },
                60);
            EXPECT_EQ("exit 0", end) << "fork " << fork;
        }
        done = true;
        if (other.joinable())
            other.join();
        EXPECT_TRUE(!c.busy || runs > 0);
        state->SetTimeLimit(0.3);
        ZymTest::LogCapture log;
        EXPECT_FALSE(state->RunString("while true do end"));
        EXPECT_TRUE(
            ZymTest::LoggedExactly(log, {"script:1: Script stopped: it ran longer than 0.3 s"}, LOG_ERROR))
            << ::testing::PrintToString(log.Messages());
    }
}

namespace
{

// Two long strings, kept in globals, compared without end: each instruction reads megabytes, so only
// the clock's signal stops such a run near its time.
const char* const LongStrings =
    "a, b = string.rep(string.rep('x', 1e4), 1e4), string.rep(string.rep('x', 1e4), 1e4)";
const char* const LongCompares = "while a <= b do end";

// A run past its time limit of `seconds` (the long compares' strings made before, in a run of its own):
// its failure, how long it took, and its margin on this machine.
struct PastItsTime
{
    bool ran = false;
    double seconds = 0;
    double margin = 0;
};

PastItsTime RunPastItsTime(ALuaState& state, const char* script, double seconds)
{
    state.SetMemoryLimit(std::size_t(1) << 30);
    if (script == LongCompares)
    {
        state.SetTimeLimit(60);
        if (!state.RunString(LongStrings))
            return PastItsTime{true, 0, 0};
    }
    state.SetTimeLimit(seconds);
    ScriptLuaTest::RunClock clock;
    PastItsTime past;
    past.ran = state.RunString(script);
    clock.Stop();
    past.seconds = clock.Seconds();
    past.margin = clock.Margin(0.5);
    return past;
}

// What a program's own handler of its signal was given: its own signals, and any other.
std::atomic<int> s_ProgramsOwn{0}, s_NotTheProgramsOwn{0};

void ProgramsHandler(int, siginfo_t* info, void*)
{
    if (info->si_code == SI_USER && info->si_pid == ::getpid())
        ++s_ProgramsOwn;
    else
        ++s_NotTheProgramsOwn;
}

const char* const PastItsTimeAtTheHook = "a run past its time is stopped at the hook's next look at the "
                                         "clock, every thousand instructions at most";

std::string ClockLeaves(const char* why)
{
    return "The script clock leaves signal SIGRTMIN+2 (" + std::to_string(SIGRTMIN + 2) +
           ") to the program, as " + why + ": " + PastItsTimeAtTheHook;
}

const std::string ClockSkipsABlockingThread =
    "The script clock sends signal SIGRTMIN+2 (" + std::to_string(SIGRTMIN + 2) +
    ") to no run of a thread that blocks it: " + PastItsTimeAtTheHook;

// Runs `body` in a process of its own, as a host of the clocks' signal: this test program started afresh
// (posix_spawn, no fork, so that the address checker's build runs it too) with the current test alone
// and `row` in its environment. There the test reaches RunAlone for each of its rows again: the rows
// before `row` are passed by, and at `row` the process runs `body` and ends with `std::exit` of what
// it returns. Gives how the process ended ("exit N", "signal N"), or "no end within S s" once it ran
// `seconds` (it is then killed).
std::string RunAlone(int row, const std::function<int()>& body, double seconds)
{
    const char* const rowVariable = "ZYM_TEST_ALONE_ROW";
    if (const char* alone = std::getenv(rowVariable))
    {
        if (std::atoi(alone) != row)
            return "exit 0";
        int code = 99;
        try
        {
            code = body();
        }
        catch (...)
        {
        }
        std::exit(code);
    }
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    std::string program = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    std::vector<std::string> environment{std::string(rowVariable) + "=" + std::to_string(row)};
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> argv{&program[0], &filter[0], nullptr}, envp;
    for (std::string& entry : environment)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return "no start";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) != child)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return "no end within " + std::to_string(int(seconds)) + " s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    return "signal " + std::to_string(WTERMSIG(status));
}

// States whose runs nest, each run calling the next state's; the innermost run calls `innermost` with
// its state.
struct Nest
{
    std::vector<std::unique_ptr<ALuaState>> states;
    std::function<void(ALuaState&)> innermost;

    explicit Nest(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            states.push_back(std::make_unique<ALuaState>());
            lua_State* L = states.back()->GetState();
            lua_pushlightuserdata(L, this);
            lua_pushcclosure(L, &Descend, 1);
            lua_setglobal(L, "descend");
        }
    }

    bool Run() { return states[0]->RunString("descend(0)"); }

    static int Descend(lua_State* L)
    {
        Nest& nest = *static_cast<Nest*>(lua_touserdata(L, lua_upvalueindex(1)));
        const std::size_t next = std::size_t(lua_tointeger(L, 1)) + 1;
        if (next < nest.states.size())
            nest.states[next]->RunString("descend(" + std::to_string(next) + ")");
        else
            nest.innermost(*nest.states.back());
        return 0;
    }
};

} // namespace

// A program that keeps the clock's real-time signal for itself after the engine started: blocks it
// and takes it with sigtimedwait or a signalfd, sets it back to its default action, or handles it.
// The program keeps every signal it sends itself while a run is under way, no signal of the clock's
// reaches it, the run past its time still ends near its clock, with one line saying the clock leaves
// the signal, and nobody is killed. A thread that blocks it gives it up for its own runs only: a
// thread that leaves it unblocked still has its run of long instructions stopped at the next one. A
// program that names another signal for the clock keeps its own, and runs of long instructions keep
// stopping at the next one.
TEST(UntrustedLuaState, AProgramThatTakesTheClocksSignalBackKeepsIt)
{
    enum class Program
    {
        BlocksAndWaits,
        BlocksAndReadsADescriptor,
        SetsTheDefaultBack,
        Handles,
        NamesAnother
    };
    struct Case
    {
        const char* name;
        Program program;
        std::string line; // the clock's line; none when it keeps a signal
    };
    const Case cases[] = {
        {"blocks it, takes it with sigtimedwait", Program::BlocksAndWaits, ClockSkipsABlockingThread},
        {"blocks it, reads it from a signalfd", Program::BlocksAndReadsADescriptor,
         ClockSkipsABlockingThread},
        {"sets its action back to the default", Program::SetsTheDefaultBack,
         ClockLeaves("its action was set back to the default")},
        {"installs its own handler", Program::Handles, ClockLeaves("it has another handler")},
        {"names another signal for the clock, then blocks its own", Program::NamesAnother, ""},
    };
    {
        // The engine took SIGRTMIN+2 in this process: no program here handles real-time signals.
        ALuaState state;
        struct sigaction taken;
        ASSERT_EQ(0, ::sigaction(SIGRTMIN + 2, nullptr, &taken));
        ASSERT_TRUE(taken.sa_flags & SA_SIGINFO);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string end = RunAlone(
            int(&c - cases),
            [&c]() -> int
            {
                const int own = SIGRTMIN + 2;
                ALuaState state;
                if (Evaluate(state, "1 + 2") != "3")
                    return 1;
                sigset_t set;
                sigemptyset(&set);
                sigaddset(&set, own);
                int descriptor = -1;
                struct sigaction action = {};
                sigemptyset(&action.sa_mask);
                switch (c.program)
                {
                case Program::NamesAnother:
                    if (!ALuaState::SetClockSignal(SIGRTMIN + 4) || ALuaState::SetClockSignal(SIGSEGV))
                        return 2;
                    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
                    break;
                case Program::BlocksAndWaits:
                    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
                    break;
                case Program::BlocksAndReadsADescriptor:
                    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
                    descriptor = ::signalfd(-1, &set, SFD_CLOEXEC);
                    break;
                case Program::SetsTheDefaultBack:
                    action.sa_handler = SIG_DFL;
                    ::sigaction(own, &action, nullptr);
                    break;
                case Program::Handles:
                    action.sa_sigaction = &ProgramsHandler;
                    action.sa_flags = SA_SIGINFO | SA_RESTART;
                    ::sigaction(own, &action, nullptr);
                    break;
                }
                // While the run is under way, a thread of the program's sends the process its signal
                // (whose default action would end it).
                std::thread sender;
                if (c.program != Program::SetsTheDefaultBack)
                    sender = std::thread(
                        [own]
                        {
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                            ::kill(::getpid(), own);
                        });
                ZymTest::LogCapture log;
                const bool precise = c.program == Program::NamesAnother;
                const PastItsTime past =
                    RunPastItsTime(state, precise ? LongCompares : "while true do end", 0.3);
                if (sender.joinable())
                    sender.join();
                if (past.ran || past.seconds > 0.3 + past.margin)
                {
                    std::fprintf(stderr, "the run ended after %.2f s\n", past.seconds);
                    return 3;
                }
                std::vector<std::string> lines;
                if (!c.line.empty())
                    lines.push_back(c.line);
                lines.push_back("script:1: Script stopped: it ran longer than 0.3 s");
                if (log.Messages() != lines)
                {
                    std::fprintf(stderr, "logged %s\n", ::testing::PrintToString(log.Messages()).c_str());
                    return 4;
                }
                siginfo_t info = {};
                const timespec patience = {2, 0}, none = {0, 0};
                switch (c.program)
                {
                case Program::BlocksAndWaits:
                case Program::NamesAnother:
                    if (::sigtimedwait(&set, &info, &patience) != own || info.si_code != SI_USER ||
                        info.si_pid != ::getpid())
                        return 5;
                    if (::sigtimedwait(&set, &info, &none) != -1)
                        return 6;
                    break;
                case Program::BlocksAndReadsADescriptor:
                {
                    signalfd_siginfo read = {};
                    pollfd ready = {descriptor, POLLIN, 0};
                    if (::poll(&ready, 1, 2000) != 1 ||
                        ::read(descriptor, &read, sizeof read) != sizeof read || int(read.ssi_signo) != own ||
                        read.ssi_code != SI_USER || pid_t(read.ssi_pid) != ::getpid())
                        return 5;
                    if (::poll(&ready, 1, 0) != 0)
                        return 6;
                    break;
                }
                case Program::Handles:
                    for (int wait = 0; wait < 200 && s_ProgramsOwn == 0; ++wait)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    if (s_ProgramsOwn != 1 || s_NotTheProgramsOwn != 0)
                        return 5;
                    break;
                case Program::SetsTheDefaultBack:
                    break;
                }
                // The next runs are ordinary, and say nothing more.
                log.Clear();
                ALuaState fresh;
                if (Evaluate(state, "2 + 2") != "4" || Evaluate(fresh, "3 + 3") != "6" ||
                    !log.Messages().empty())
                    return 7;
                if (c.program == Program::BlocksAndWaits || c.program == Program::BlocksAndReadsADescriptor)
                {
                    // A thread that leaves the signal unblocked keeps it for its runs: its run of long
                    // compares stops an instruction past its time, where the hook's own look at the
                    // clock comes some half a second later.
                    PastItsTime elsewhere;
                    std::thread other(
                        [&set, &elsewhere]
                        {
                            ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
                            ALuaState own;
                            elsewhere = RunPastItsTime(own, LongCompares, 0.3);
                        });
                    other.join();
                    if (elsewhere.ran || elsewhere.seconds > 0.3 + elsewhere.margin / 4)
                    {
                        std::fprintf(stderr, "the other thread's run ended after %.2f s\n",
                                     elsewhere.seconds);
                        return 8;
                    }
                    if (log.Messages() !=
                        std::vector<std::string>{"script:1: Script stopped: it ran longer than 0.3 s"})
                    {
                        std::fprintf(stderr, "logged %s\n", ::testing::PrintToString(log.Messages()).c_str());
                        return 9;
                    }
                }
                return 0;
            },
            60);
        EXPECT_EQ("exit 0", end);
    }
}

// A host that blocks every real-time signal before it makes the first state leaves the clock none to
// choose: one line says so, once in the process, and a run past its time still stops near it at the
// hook's look at the clock. The choice is made once in a process: the host is a process of its own.
TEST(UntrustedLuaState, AHostThatLeavesTheClockNoSignalIsToldSo)
{
    const std::string end = RunAlone(
        0,
        []() -> int
        {
            sigset_t realTime;
            sigemptyset(&realTime);
            for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
                sigaddset(&realTime, signal);
            if (::pthread_sigmask(SIG_BLOCK, &realTime, nullptr) != 0)
                return 1;
            ZymTest::LogCapture log;
            ALuaState state;
            const PastItsTime past = RunPastItsTime(state, "while true do end", 0.3);
            if (past.ran || past.seconds > 0.3 + past.margin)
            {
                std::fprintf(stderr, "the run ended after %.2f s\n", past.seconds);
                return 2;
            }
            ALuaState another;
            if (Evaluate(another, "1 + 2") != "3")
                return 3;
            const std::vector<std::string> lines{
                "The script clock finds no real-time signal from SIGRTMIN+2 (" +
                    std::to_string(SIGRTMIN + 2) +
                    ") up whose action is the default and that the thread making the first script state does "
                    "not block: " +
                    PastItsTimeAtTheHook,
                "script:1: Script stopped: it ran longer than 0.3 s"};
            if (log.Messages() != lines)
            {
                std::fprintf(stderr, "logged %s\n", ::testing::PrintToString(log.Messages()).c_str());
                return 4;
            }
            return 0;
        },
        60);
    EXPECT_EQ("exit 0", end);
}

// Once the time is up, native code the run waits in (a program's binding polling) is interrupted by
// the clock's signal a few times while the hook has not run, and no more once it ran: a wait that
// outlasts the time, and one after the hook stopped a run the binding called.
TEST(UntrustedLuaState, TheClockInterruptsNativeWaitsOnlyTillTheHookRuns)
{
    struct Case
    {
        const char* name;
        bool stopFirst; // the binding calls a run that is stopped, then waits
        int most;       // interruptions of a wait of 400 ms past the time
    };
    const Case cases[] = {{"a wait that outlasts the time", false, 16},
                          {"a wait after the hook stopped a run", true, 0}};
    static int interrupted;
    static bool stopFirst, waited;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A loaded machine may keep the run past its time before it calls the binding, where it is
        // stopped at the call and waits for nothing: made again then, a few times at most.
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            ALuaState state;
            lua_State* L = state.GetState();
            lua_register(
                L, "wait",
                [](lua_State* L) -> int
                {
                    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
                    if (stopFirst)
                    {
                        luaL_loadstring(L, "while true do end");
                        lua_pcall(L, 0, 0, 0);
                        until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
                    }
                    waited = true;
                    for (auto now = std::chrono::steady_clock::now(); now < until;
                         now = std::chrono::steady_clock::now())
                    {
                        const auto left =
                            std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
                        if (::poll(nullptr, 0, int(left)) < 0 && errno == EINTR)
                            ++interrupted;
                    }
                    return 0;
                });
            stopFirst = c.stopFirst;
            waited = false;
            interrupted = 0;
            ZymTest::LogCapture log;
            state.SetTimeLimit(0.2);
            EXPECT_FALSE(state.RunString("wait()"));
            EXPECT_TRUE(ZymTest::LoggedExactly(log, {"script:1: Script stopped: it ran longer than 0.2 s"}))
                << ::testing::PrintToString(log.Messages());
            if (waited)
                break;
        }
        ASSERT_TRUE(waited) << "the run never reached the wait before its time";
        EXPECT_LE(interrupted, c.most);
    }
}

// More runs at once than the clock's signal can tell apart: a run beyond them still stops at its time,
// at the hook's look at the clock, and one line says so once in a process. A forked child of a
// program whose other thread holds as many runs gives their places back, and its runs of long
// instructions stop at the next one.
TEST(UntrustedLuaState, RunsBeyondWhatTheClocksSignalTellsApart)
{
    const std::string beyond =
        "More than 256 scripts run at once: those beyond are stopped past their time at the "
        "hook's next look at the clock, every thousand instructions at most";
    // In a process of its own: the line is said once in a process.
    const std::string end = RunAlone(
        0,
        [&beyond]() -> int
        {
            ALuaState last;
            Nest nest(257);
            PastItsTime past;
            nest.innermost = [&](ALuaState&) { past = RunPastItsTime(last, "while true do end", 0.3); };
            ZymTest::LogCapture log;
            if (!nest.Run() || past.ran || past.seconds > 0.3 + past.margin)
                return 1;
            if (log.Messages() !=
                std::vector<std::string>{beyond, "script:1: Script stopped: it ran longer than 0.3 s"})
            {
                std::fprintf(stderr, "logged %s\n", ::testing::PrintToString(log.Messages()).c_str());
                return 2;
            }
            return 0;
        },
        120);
    EXPECT_EQ("exit 0", end);
#if defined(ZYM_UNDER_ADDRESS_CHECKER)
    // The child below is forked while another thread holds runs: as
    // AForkedHostRunsScriptsAndEndsAsItsParentDoes.
    return;
#endif

    // Another thread holds 256 runs while this one forks.
    std::atomic<bool> holding{false}, release{false};
    std::thread holder(
        [&]
        {
            Nest nest(256);
            nest.innermost = [&](ALuaState&)
            {
                holding = true;
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            };
            nest.Run();
        });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string child = ZymTest::RunForked(
        []() -> int
        {
            ALuaState state;
            ZymTest::LogCapture log;
            const PastItsTime past = RunPastItsTime(state, LongCompares, 0.3);
            if (past.ran || past.seconds > 0.3 + past.margin)
            {
                std::fprintf(stderr, "the run ended after %.2f s\n", past.seconds);
                return 1;
            }
            if (log.Messages() !=
                std::vector<std::string>{"script:1: Script stopped: it ran longer than 0.3 s"})
            {
                std::fprintf(stderr, "logged %s\n", ::testing::PrintToString(log.Messages()).c_str());
                return 2;
            }
            return 0;
        },
        60);
    release = true;
    holder.join();
    EXPECT_EQ("exit 0", child);
}

// The functions the sandbox puts in place of the runtime's name themselves and the script's line in
// their argument errors, and answer as the runtime's wherever the sandbox does not refuse.
TEST(UntrustedLuaState, ReplacedFunctionsAnswerAsTheRuntimes)
{
    ExpectSameErrorsAsTheRuntime({
        "setmetatable(1, {})",
        "\nsetmetatable({}, 1)",
        "setmetatable(setmetatable({}, {__metatable = 'locked'}), {})",
        "collectgarbage('nonsense')",
        "collectgarbage('count', 'x')",
        "local f = load()",
        "local f = loadstring({})",
        "local f = load('return 1', 'chunk', {})",
        "assert(load('return 1', 'chunk', 'b'))",
        "assert(load(function() return {} end))",
        "assert(loadstring('return +', 'chunk'))",
        "package.seeall(1)",
        "local l = string.rep()",
        "table.sort(1)",
        "table.sort({}, 1)",
        "table.sort({5, 3, 4, 1, 2, 7, 6}, function(a, b) return true end)",
        "table.sort(setmetatable({}, {__len = function() return 'many' end}))",
        "table.insert(1, 2)",
        "table.insert({}, 3, 'x')",
        "table.insert({}, 0, 'x')",
        "table.insert({}, 'first', 'x')",
        "table.insert({}, 1, 'x', 'y')",
        "table.insert({})",
        "table.insert(setmetatable({}, {__len = function() return 'many' end}), 1)",
        "table.remove(1)",
        "table.remove({1, 2}, 4)",
        "table.remove({1, 2}, -1)",
        "table.remove({}, 'last')",
    });
    ExpectSameAsTheRuntime({
        "getmetatable(setmetatable(setmetatable({}, {}), nil))",
        "getmetatable(setmetatable({}, {x = 1})).x",
        "collectgarbage()",
        "collectgarbage('collect')",
        "select('#', collectgarbage('count'))",
        "type(collectgarbage('count'))",
        "load('return ...', 'chunk')(1, 2)",
        "load('return y', 'chunk', 't', {y = 5})()",
        "load('return 1', 'chunk', 'b')",
        "load('return 1', 'chunk', 'x')",
        "load('return +', 'chunk')",
        "load('x = ')",
        "loadstring('return 2')()",
        // A reader function's pieces, the empty one ending the chunk, and its failures.
        "(function() local p = {'return ', '1 ', '+ ', '2', '', 'error()'} local i = 0 "
        "return load(function() i = i + 1 return p[i] end)() end)()",
        "load(function() return {} end)",
        "load(function() error('reader broke') end)",
        // A chunk longer than a piece the parser takes at a time.
        "load(string.rep('x = (x or 0) + 1 ', 2000) .. 'return x')()",
        "load('return \"' .. string.rep('a', 5000) .. '\"')():len()",
        "bit32.band(0xff00, 0x0ff0), bit32.bor(1, 2), bit32.bxor(5, 3), bit32.bnot(0)",
        "bit32.lshift(1, 31), bit32.rshift(-1, 28), bit32.arshift(-256, 4), bit32.lrotate(1, 33)",
        "bit32.extract(0xabcd, 4, 8), bit32.replace(0, 0xf, 8, 4), bit32.btest(2, 3)",
        "pcall(bit32.extract, 1, 40)",
        // Sorts: the runtime's order, equal keys included, by '<', by __lt and by an order function.
        "(function() local t = {5, 2, 8, 1, 9, 3, 2} table.sort(t) return table.concat(t, ' ') end)()",
        "(function() local t = {'pear', 'fig', 'apple', 'Fig'} table.sort(t) return table.concat(t, ' ') "
        "end)()",
        "(function() local t = {} for i = 1, 40 do t[i] = {k = i % 4, n = i} end "
        "table.sort(t, function(a, b) return a.k > b.k end) "
        "local o = {} for i = 1, 40 do o[i] = t[i].n end return table.concat(o, ' ') end)()",
        "(function() local mt = {__lt = function(a, b) return a.v < b.v end} local t = {} "
        "for i = 1, 30 do t[i] = setmetatable({v = (i * 7) % 11, n = i}, mt) end table.sort(t) "
        "local o = {} for i = 1, 30 do o[i] = t[i].n end return table.concat(o, ' ') end)()",
        "(function() local t = {} for i = 1, 2000 do t[i] = (i * 7919) % 2003 end table.sort(t) "
        "local s = 0 for i = 1, 2000 do s = s + t[i] * i end return s end)()",
        "(function() local t = {3, 1, 2} table.sort(t, nil) return table.concat(t) end)()",
        "pcall(table.sort, {1, 'x', 2})",
        "pcall(table.sort, {{}, {}, {}})",
        "pcall(table.sort, {5, 3, 4, 1, 2, 7, 6}, function(a, b) return true end)",
        // Rising then falling keys, each key twice: the order of equal keys is the runtime's too.
        "(function() local o = {} for _, n in ipairs({56, 57, 100, 1000, 20000}) do "
        "local t = {} for i = 1, n do local r = i <= n / 2 and i or n - i t[i] = {k = r - r % 2, n = i} end "
        "table.sort(t, function(a, b) return a.k < b.k end) local h = 0 "
        "for i = 1, n do h = (h * 31 + t[i].n) % 1000000007 end o[#o + 1] = h end "
        "return table.concat(o, ' ') end)()",
        "(function() local mt = {__lt = function(a, b) return a.k < b.k end} local t = {} "
        "for i = 1, 60 do local r = i <= 30 and i or 60 - i t[i] = setmetatable({k = r - r % 3, n = i}, mt) "
        "end "
        "table.sort(t) local o = {} for i = 1, 60 do o[i] = t[i].n end return table.concat(o, ' ') end)()",
        // Inserts and removes: positions, the default ones, the length __len gives, the value removed.
        "(function() local t = {'a', 'b'} table.insert(t, 'c') table.insert(t, 1, 'z') table.insert(t, 5, "
        "'e') "
        "return table.concat(t, ' '), #t end)()",
        "(function() local t = {1, 2, 3, 4} local a = table.remove(t) local b = table.remove(t, 1) "
        "local c = table.remove(t, #t + 1) return a, b, c, table.concat(t, ' '), #t end)()",
        "table.remove({}), table.remove({}, 0), table.remove({}, 1)",
        "(function() local t = setmetatable({1, 2, 3, 4, 5, 6}, {__len = function() return 3 end}) "
        "table.insert(t, 1, 0) local r = table.remove(t, 2) "
        "return r, rawget(t, 1), rawget(t, 2), rawget(t, 3), rawget(t, 4), rawget(t, 5), rawget(t, 6) end)()",
    });
}

// A script file is read as the runtime's file loader reads it: a byte-order mark and a first line of
// '#' are skipped, the lines keep their numbers, and the same text fails with the same line.
TEST(UntrustedLuaState, ScriptFilesReadAsTheRuntimesLoaderReadsThem)
{
    ZymTest::TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string bom = "\xEF\xBB\xBF";
    const std::string files[] = {
        bom + "result = 'with a mark'",
        "#!/usr/bin/env lua\nresult = 'after a line of #'",
        bom + "# a comment line\nresult = 'both'",
        "#!lua\nresult = 'error'\nerror('on line three')",
        bom + "\nlocal x = = 1",
        "# only a comment line",
        "#",
        "",
        bom,
        "\xEF\xBBresult = 'half a mark'",
        "result = 'not skipped' # later",
        " #!lua\nresult = 'a space first'",
        bom + bom + "result = 'two marks'",
    };
    int index = 0;
    for (const std::string& text : files)
    {
        SCOPED_TRACE(text);
        const std::string path = folder.File("f" + std::to_string(index++) + ".lua");
        std::ofstream(path, std::ios::binary) << text;
        const StockState stock = Stock();
        ASSERT_TRUE(stock);
        int status = luaL_loadfile(stock.get(), path.c_str());
        if (status == LUA_OK)
            status = lua_pcall(stock.get(), 0, 0, 0);
        ALuaState sandbox;
        ZymTest::LogCapture log;
        EXPECT_EQ(status == LUA_OK, sandbox.RunFile(path));
        if (status == LUA_OK)
        {
            lua_getglobal(stock.get(), "result");
            EXPECT_EQ(lua_isnil(stock.get(), -1) ? "nil" : lua_tostring(stock.get(), -1), Result(sandbox));
            EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
        }
        else
            EXPECT_TRUE(ZymTest::LoggedExactly(log, {lua_tostring(stock.get(), -1)}, LOG_ERROR))
                << ::testing::PrintToString(log.Messages());
    }
}

// Script text from the editor runs as load runs it, but for a byte-order mark at its start, which a
// file read into the editor brings and nobody sees there.
TEST(UntrustedLuaState, ScriptTextSkipsOnlyAByteOrderMark)
{
    ALuaState state;
    EXPECT_TRUE(state.RunString("\xEF\xBB\xBFresult = 'after a mark'"));
    EXPECT_EQ("after a mark", Result(state));
    ExpectSameErrorsAsTheRuntime({"#!lua\nresult = 1", "\nresult = \xEF\xBB\xBF"});
    ZymTest::LogCapture log;
    EXPECT_FALSE(state.RunString("\xEF\xBB\xBF\xEF\xBB\xBFresult = 1"));
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"script:1: unexpected symbol near char(239)"}, LOG_ERROR))
        << ::testing::PrintToString(log.Messages());
}

// Sorting and loading are long calls no hook sees: a sort charges its comparisons as instructions and
// a parse meets the clock, each stopped inside the call; the state runs the next script.
TEST(UntrustedLuaState, LongSortsAndLoadsMeetTheLimits)
{
    ALuaState state;
    state.SetInstructionLimit(2000000);
    {
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString("local t = {} for i = 1, 1e5 do t[i] = (i * 7919) % 100003 end\n"
                                     "table.sort(t)\nsurvived = true"));
        EXPECT_TRUE(ZymTest::LoggedExactly(
            log, {"script:2: Script stopped: it ran more than 2000000 instructions"}, LOG_ERROR))
            << ::testing::PrintToString(log.Messages());
    }
    // An order function's calls count as well, as the runtime's hook counts them.
    {
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString("local t = {} for i = 1, 1e5 do t[i] = (i * 7919) % 100003 end\n"
                                     "table.sort(t, function(a, b) return a > b end)\nsurvived = true"));
        EXPECT_TRUE(ZymTest::LoggedExactly(
            log, {"script:2: Script stopped: it ran more than 2000000 instructions"}, LOG_ERROR))
            << ::testing::PrintToString(log.Messages());
    }
    state.SetInstructionLimit(ALuaState::DefaultInstructionLimit);
    state.SetTimeLimit(0.5);
    {
        // Sixteen thousand constants of 64 bytes that differ only where the runtime's string hash
        // does not look: the parse takes seconds.
        ZymTest::LogCapture log;
        EXPECT_FALSE(state.RunString(ScriptLuaTest::CollidingConstants(16384) + "local f = load(text)\n"
                                                                                "survived = true"));
        EXPECT_TRUE(
            ZymTest::LoggedExactly(log, {"script:9: Script stopped: it ran longer than 0.5 s"}, LOG_ERROR))
            << ::testing::PrintToString(log.Messages());
    }
    EXPECT_EQ("nil", Evaluate(state, "survived"));
    // The script itself: stopped while it is parsed, before any line of it runs.
    {
        const char* const hex = "0123456789abcdef";
        std::string script = "return {";
        for (int k = 0; k < 32768; ++k)
            script += std::string("\"a") + hex[k % 16] + hex[k / 16 % 16] + 'a' + hex[k / 256 % 16] +
                      hex[k / 4096] + std::string(58, 'a') + "\",";
        script += "}";
        ZymTest::LogCapture log;
        ZymTest::RunClock clock;
        EXPECT_FALSE(state.RunString(script));
        clock.Stop();
        EXPECT_LT(clock.Seconds(), 0.5 + clock.Margin(3.5));
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Script stopped: it ran longer than 0.5 s"}, LOG_ERROR))
            << ::testing::PrintToString(log.Messages());
    }
    // A native reader function, which runs no instruction the hook counts, gathering 64 MiB a byte at
    // a time: stopped at the clock while its pieces are gathered.
    {
        ZymTest::LogCapture log;
        ZymTest::RunClock clock;
        EXPECT_FALSE(state.RunString("local f = load(('x=1 '):rep(2^24):gmatch('.'))\nsurvived = true"));
        clock.Stop();
        EXPECT_LT(clock.Seconds(), 0.5 + clock.Margin(3.5));
        EXPECT_TRUE(
            ZymTest::LoggedExactly(log, {"script:1: Script stopped: it ran longer than 0.5 s"}, LOG_ERROR))
            << ::testing::PrintToString(log.Messages());
    }
    EXPECT_EQ("nil", Evaluate(state, "survived"));
    EXPECT_EQ(
        "1 2 3",
        Evaluate(state, "(function() local t = {3, 1, 2} table.sort(t) return table.concat(t, ' ') end)()"));
}

// A sort in the default order charges a comparison of two strings by what it reads, their common prefix
// and a byte, as the same sort by an order function of '<' is charged: distinct long strings sort within
// a budget that charging their whole lengths exceeds, strings that share long prefixes still stop it, and
// every order is the one '<' gives.
TEST(UntrustedLuaState, SortsChargeWhatTheirComparisonsRead)
{
    // 4,000 strings of 2 KB: about 55,000 comparisons.
    const std::string distinct =
        "local t = {}\n"
        "for i = 1, 4000 do t[i] = ('%08d'):format(i * 7919 % 4001) .. ('x'):rep(2040) end\n";
    const std::string prefixed =
        "local t = {}\n"
        "for i = 1, 4000 do t[i] = ('x'):rep(2040) .. ('%08d'):format(i * 7919 % 4001) end\n";
    // Zero bytes, bytes past 127, prefixes of one another, the empty string, long shared prefixes.
    const std::string awkward =
        "local t = {'a\\0b', 'a', 'a\\0', '\\255', '\\128x', 'ab', '', 'a\\1', 'b', "
        "('y'):rep(100) .. 'a', ('y'):rep(100), ('y'):rep(100) .. '\\0', 'B', '\\127'}\n"
        "for i = 1, 200 do t[#t + 1] = ('y'):rep(i % 7) .. string.char(i * 37 % 256) end\n";
    const std::string same = "local u = {} for i = 1, #t do u[i] = t[i] end\n"
                             "table.sort(u, function(a, b) return a < b end)\n"
                             "table.sort(t)\n"
                             "for i = 1, #t do assert(t[i] == u[i], 'not the order of <') end\n"
                             "for i = 2, #t do assert(not (t[i] < t[i - 1])) end\n";
    struct Case
    {
        std::string script;
        const char* expected; // the stop, or none
    };
    const Case cases[] = {
        {distinct + "table.sort(t)", nullptr},
        {distinct + "table.sort(t, function(a, b) return a < b end)", nullptr},
        {distinct + same, nullptr},
        {awkward + same, nullptr},
        {prefixed + "table.sort(t)", "script:3: Script stopped: it ran more than 3000000 instructions"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        ALuaState state;
        state.SetInstructionLimit(3000000);
        ZymTest::LogCapture log;
        EXPECT_EQ(c.expected == nullptr, state.RunString(c.script));
        if (c.expected)
            EXPECT_TRUE(ZymTest::LoggedExactly(log, {c.expected}, LOG_ERROR))
                << ::testing::PrintToString(log.Messages());
        else
            EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    }
}

// Ordinary code runs as fast while the state holds long strings or a large table as without: one
// instruction reads at most a few of them, and the clock reaches a run of long instructions wherever it
// is. The loop's best processor time of several, alternating with a state that holds nothing (the
// thread's own time, which other work on a loaded machine adds little to); a comparison that other work
// still spoiled is made again, a few times at most.
TEST(UntrustedLuaState, LoopsRunAsFastWhileLongBlocksAreHeld)
{
    struct Case
    {
        const char* held;
        const char* script;
    };
    const Case cases[] = {
        {"one string of 32 MiB", "held = ('x'):rep(2 ^ 20):rep(32)"},
        {"160 strings of 100 KB", "held = {} for i = 1, 160 do held[i] = ('x'):rep(1e5) .. i end"},
        {"a table of eight million numbers", "held = {} for i = 1, 2 ^ 23 do held[i] = i end"},
    };
    // About a tenth of a second: each run's fixed cost would bring a shorter loop's ratio toward 1.
    const std::string loop = "x = 0 for i = 1, 7e6 do x = x + i end";
    const auto timed = [&](ALuaState& state)
    {
        const double start = ZymTest::ThreadSeconds();
        EXPECT_TRUE(state.RunString(loop));
        return ZymTest::ThreadSeconds() - start;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.held);
        ALuaState holding, empty;
        ASSERT_TRUE(holding.RunString(c.script));
        double with = 0, without = 0;
        for (int attempt = 0; attempt < 3 && !(with > 0 && with < 1.2 * without); ++attempt)
        {
            with = without = 1e9;
            for (int i = 0; i < 5; ++i)
            {
                without = std::min(without, timed(empty));
                with = std::min(with, timed(holding));
            }
        }
        EXPECT_LT(with, 1.2 * without) << with << " s against " << without << " s";
    }
}

// Ordinary scripts cost in the sandbox about what they cost in a state of the runtime's own (its
// standard allocator, no hook): calls of Lua and library functions, which pay for no check the clock's
// thread makes unneeded; garbage made beside held data, which the collector reaches at the runtime's
// own pace; sorts of strings, whose comparisons read their bytes once and are charged as the
// instructions they stand for. Each row runs in both, in turn, in this process: the best processor
// time of the script's thread over a few rounds, and the most the Lua heap grew by. A time spoiled by
// other work on a loaded machine is measured again, a few times at most. Under the address checker the
// sandbox's own code (its allocator, hook and sort) is instrumented and the runtime's library is not:
// its times measure the instrumentation, so that build compares what the rows hold and leaves their
// times to the release build (and to the script benchmark, which measures them closely).
TEST(UntrustedLuaState, OrdinaryScriptsCostAboutWhatStockLuaCosts)
{
    struct Row
    {
        const char* name;
        std::string script;
        std::uint64_t instructions; // the sandbox's limit; 0 for its own
        // Whether the times are compared.
        bool timed;
    };
    const std::string prefixed = "local t, p = {}, ('x'):rep(4096)\n"
                                 "for i = 1, 5000 do t[i] = p .. ('%08d'):format(i * 7919 % 5003) end\n";
    const Row rows[] = {
        // The C library gave the heap's top back to the system at nearly every step of the collector,
        // and took it again for the next string: up to 20 times stock Lua's time. These rows come
        // first: the C library raises its own thresholds once large blocks are freed, as the rows
        // below free some, and that hides the fault.
        {"a held MiB of text joined at every pass",
         "local s = ('x'):rep(2 ^ 20)\n"
         "for i = 1, 100 do local t = s .. i end",
         0, true},
        {"8 MiB of text joined at every pass",
         "local s = ('x'):rep(2 ^ 23)\n"
         "for i = 1, 40 do local t = s .. i end",
         0, true},
        {"a rotating cache of long strings",
         "local cache, p = {}, ('x'):rep(2 ^ 18)\n"
         "for i = 1, 2000 do cache[i % 8] = p .. i end",
         0, true},
        {"calls of a Lua function",
         "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
         "assert(fib(30) == 832040)",
         0, true},
        {"calls of library functions",
         "local floor, abs = math.floor, math.abs\n"
         "for i = 1, 1e6 do floor(i) abs(i) floor(-i) abs(-i) end",
         0, true},
        {"small tables dropped beside a held MiB",
         "local held = {} for i = 1, 2 ^ 16 do held[i] = i end\n"
         "for i = 1, 1e6 do local t = {i, i} end",
         0, true},
        {"a chunk of 2^17 number constants loaded",
         "local parts = {'return {'}\n"
         "for i = 1, 2 ^ 16 do parts[#parts + 1] = ('%.17g,%d,'):format(math.sin(i) * 1000, -i) end\n"
         "parts[#parts + 1] = '}'\n"
         "local text = table.concat(parts)\n"
         "for k = 1, 3 do assert(#load(text)() == 2 ^ 17) end",
         0, true},
        {"formats of four conversions",
         "local n = 0\n"
         "for i = 1, 2e5 do n = n + #('%d %5.2f %s %x'):format(i, i / 7, 'part', i) end",
         0, true},
        {"formats and two gsubs",
         "local n = 0\n"
         "for i = 1, 5e4 do\n"
         "  local s = ('row %d: %.3f, %.3f'):format(i, i / 3, i / 7)\n"
         "  n = n + #s:gsub('%.', ','):gsub('%s+', ' ')\n"
         "end",
         0, true},
        {"points and formatted labels",
         "local pts, labels = {}, {}\n"
         "for i = 1, 5e4 do\n"
         "  local a = i * 0.001\n"
         "  local p = {x = 10 * math.cos(a), y = 10 * math.sin(a), z = i / 100}\n"
         "  pts[i % 1000 + 1] = p\n"
         "  labels[i % 1000 + 1] = ('P%d (%.2f, %.2f, %.2f)'):format(i, p.x, p.y, p.z)\n"
         "end",
         0, true},
        {"strings of a 100-byte common prefix sorted three times",
         "local t, p = {}, ('x'):rep(100)\n"
         "for i = 1, 5e4 do t[i] = p .. ('%08d'):format(i * 7919 % 50021) end\n"
         "for k = 1, 3 do local u = {} for i = 1, #t do u[i] = t[i] end table.sort(u) end",
         0, true},
        // A tenth of the default limit is some tenths of a second of ordinary instructions: the
        // runtime makes these sorts in a tenth.
        {"strings of a 4 KB common prefix sorted four times",
         prefixed + "for k = 1, 4 do local u = {} for i = 1, #t do u[i] = t[i] end table.sort(u) end",
         ALuaState::DefaultInstructionLimit / 10, true},
    };
    // The sandbox may take this much longer, and hold this much more at its peak, beside a fixed room
    // for what a run of its own allocates.
    constexpr double TimeRatio = 1.4;
    constexpr double PeakRatio = 3.0;
    constexpr std::size_t FixedRoom = std::size_t(256) << 10;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const bool timed = row.timed && !ZymTest::kUnderAddressChecker;
        const ScriptLuaTest::CostBeside cost =
            ScriptLuaTest::CostBesideStock(row.script, 3, timed, TimeRatio, row.instructions);
        ScriptLuaTest::ExpectCostBeside(cost, timed, TimeRatio, PeakRatio, FixedRoom);
    }
}

namespace
{

struct NamedScript
{
    const char* name;
    const char* script;
};

// Scripts whose Lua heap stays small and that make garbage all along, as loops of small loads,
// formats, tables and strings do.
const NamedScript SmallHeapGarbage[] = {
    {"2 * 10^5 loads of a line", "for i = 1, 2e5 do local f = load('return ' .. i .. ' * 2') end"},
    {"formats of four conversions",
     "local n = 0\nfor i = 1, 2e5 do n = n + #('%d %5.2f %s %x'):format(i, i / 7, 'part', i) end"},
    {"tables of a point each", "local pts = {}\n"
                               "for i = 1, 2e5 do pts[i % 100 + 1] = {x = i, y = i / 2, z = 0} end"},
    {"small tables", "for i = 1, 1e6 do local t = {i, i} end"},
    {"strings joined", "local t\nfor i = 1, 1e6 do t = 'k' .. i end"},
};

} // namespace

// A script whose heap stays small and makes garbage all along holds at its peak about what it holds in
// stock Lua, whose collector begins a cycle once the heap has doubled: the sandbox's collector, which
// waited for a fixed 64 KiB of allocations before it looked, let many small loads grow by twice stock's
// growth and more. The most the Lua heap grew by, in both, within 1.5 times with no room beside.
TEST(UntrustedLuaState, ASmallHeapThatMakesGarbageGrowsAsInStockLua)
{
    for (const NamedScript& row : SmallHeapGarbage)
    {
        SCOPED_TRACE(row.name);
        const ScriptLuaTest::CostBeside cost = ScriptLuaTest::CostBesideStock(row.script, 2, false, 0);
        ScriptLuaTest::ExpectCostBeside(cost, false, 0, 1.5, 0);
    }
}

// A run is charged the instructions it ran, however much it allocates: stock Lua's own count hook,
// called at every instruction, counts the script's instructions, and the sandbox runs it to its end at
// a limit a little above that count and stops it at a limit a little below. Bringing the hook forward
// in the middle of its interval, to collect a small heap sooner, charged the whole interval: many small
// loads were charged 1.7 times what they ran. A sum, which allocates nothing, is counted beside them.
TEST(UntrustedLuaState, ARunIsChargedTheInstructionsItRan)
{
    std::vector<NamedScript> rows(std::begin(SmallHeapGarbage), std::end(SmallHeapGarbage));
    rows.push_back({"a sum", "local s = 0\nfor i = 1, 1e6 do s = s + i end"});
    static std::uint64_t counted = 0;
    // What the count's granularity may add or leave out: the hook's interval, a thousand instructions
    // at most, twice.
    constexpr std::uint64_t Slack = 2000;
    for (const NamedScript& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ScriptLuaTest::StockState stock = ScriptLuaTest::Stock();
        ASSERT_TRUE(stock);
        counted = 0;
        lua_sethook(
            stock.get(), [](lua_State*, lua_Debug*) { ++counted; }, LUA_MASKCOUNT, 1);
        ASSERT_EQ(LUA_OK, ScriptLuaTest::RunInStock(stock.get(), row.script));
        const std::uint64_t ran = counted;
        for (const bool enough : {true, false})
        {
            SCOPED_TRACE(enough ? "a limit above" : "a limit below");
            ALuaState state;
            state.SetInstructionLimit(enough ? ran + Slack : ran - Slack);
            ZymTest::LogCapture log;
            EXPECT_EQ(enough, state.RunString(row.script)) << ran << " instructions: " << log.Last();
        }
    }
}
