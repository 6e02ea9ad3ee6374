// Hostile scripts through the loaded plug-in: each run returns, a level-2 line says why, nothing
// happens outside, and the next script runs as before.
#include "RunClock.h"
#include "ScriptLuaTestUtil.h"

#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymTestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZymCore;
using namespace ScriptLuaTest;
using ZymTest::LogCapture;

namespace
{

std::shared_ptr<AElementScriptContext> Element()
{
    auto context = std::make_shared<AElementScriptContext>();
    context->m_pReturnShapes = std::make_shared<AReturnShapes>();
    return context;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The time and memory caps of these tests' runs, unless a test sets others.
constexpr double kTimeCap = 0.2;
constexpr std::size_t kMemoryCap = std::size_t(32) << 20;

} // namespace

TEST(UntrustedScriptEngine, HostileScriptsAreStoppedWithAReason)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state, kTimeCap, kMemoryCap);
    ZymTest::TempFolder folder;
    const std::string touched = folder.File("x");
    struct Case
    {
        std::string script;
        const char* reason; // in the level-2 line, after "script:<line>:"
    };
    const Case cases[] = {
        {"os.execute('touch " + touched + "')", "'os'"},
        {"io.open('" + touched + "', 'w')", "'io'"},
        {"package.loadlib('libc.so.6', 'system')('touch " + touched + "')", "loadlib"},
        {"require('lfs')", "module 'lfs' not found"},
        {"dofile('/etc/passwd')", "dofile"},
        {"loadfile('/etc/passwd')", "loadfile"},
        {"while true do end", "Script stopped"},
        {"while true do pcall(function() while true do end end) end", "Script stopped"},
        {"local b = BrepTools()\nwhile true do b:MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, 1, 1)) end",
         "Script stopped"},
        {"local s = string.rep('x', 2^30)", "Script stopped"},
        {"local t = {} local i = 0 while true do i = i + 1 t[i] = tostring(i) end", "Script stopped"},
        {"assert(load(string.dump(function() end)))", "binary"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        LogCapture log;
        EXPECT_FALSE(RunScript(Element(), c.script));
        ASSERT_FALSE(log.Messages().empty());
        const std::string& message = log.Messages()[0];
        EXPECT_EQ(0u, message.find("script:")) << message;
        EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
        EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
    }
    EXPECT_FALSE(Exists(touched));
}

// The runtime runs finalizers with no hook, out of reach of every limit: a script cannot file one, and
// says so at the line where it tries; the state runs the next script as before.
TEST(UntrustedScriptEngine, FailingFinalizersEndWithAMessage)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state, kTimeCap, kMemoryCap);
    {
        LogCapture log;
        EXPECT_FALSE(RunScript(
            Element(), "local t = {}\nsetmetatable(t, {__gc = function() error('finalizer broke') end})"));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ(0u, log.Messages()[0].find("script:2: setmetatable: a metatable with __gc"))
            << log.Messages()[0];
        EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
    }
    LogCapture log;
    EXPECT_TRUE(RunScript(Element(), "Trace('still running')"));
    EXPECT_EQ(std::vector<std::string>{"still running"}, log.Messages());
}

TEST(UntrustedScriptEngine, ScriptFilesAreReadOnlyWhenRegularAndSmall)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    ZymTest::TempFolder folder;
    ASSERT_EQ(0, ::mkfifo(folder.File("fifo").c_str(), 0600));
    {
        std::ofstream big(folder.File("big.lua"));
        big << "Trace('ran')\n" << std::string(std::size_t(17) << 20, '-');
    }
    for (const std::string& name : {folder.File("fifo"), folder.Path(), std::string("/dev/zero"),
                                    folder.File("missing.lua"), folder.File("big.lua")})
    {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(RunScript(Element(), "Trace('ran')", AStringUtil::Utf82W(name)));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ(0u, log.Messages()[0].find("Script file cannot be read: " + name)) << log.Messages()[0];
        EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
    }

    // A file script runs in the same sandbox as text.
    const std::string touched = folder.File("x");
    std::ofstream(folder.File("evil.lua")) << "local f = io and io.open('" << touched << "', 'w')\n"
                                           << "os.execute('touch " << touched << "')\n";
    LogCapture log;
    EXPECT_FALSE(RunScript(Element(), "", AStringUtil::Utf82W(folder.File("evil.lua"))));
    ASSERT_EQ(1u, log.Messages().size());
    // At its line of the file, named as Lua's positions name a file: whole, or a long path's tail
    // after "...".
    const std::string& message = log.Messages()[0];
    EXPECT_NE(std::string::npos, message.find("evil.lua:2:")) << message;
    EXPECT_TRUE(message.find(folder.File("evil.lua") + ":2:") == 0 || message.compare(0, 3, "...") == 0)
        << message;
    EXPECT_FALSE(Exists(touched));
}

TEST(UntrustedScriptEngine, ALoopingFinalizerEndsWithAMessage)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state, kTimeCap, kMemoryCap);
    struct Case
    {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"setmetatable({}, {__gc = function() while true do end end})", "__gc"},
        // A Lua class's __finalize runs inside the collector too.
        {"class 'Spinner'\nfunction Spinner:__finalize() while true do end end\nSpinner()", "'class'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        LogCapture log;
        EXPECT_FALSE(RunScript(Element(), c.script));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ(0u, log.Messages()[0].find("script:1:")) << log.Messages()[0];
        EXPECT_NE(std::string::npos, log.Messages()[0].find(c.reason)) << log.Messages()[0];
        EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
    }
}

namespace
{

// An ordinary element script that leans on what the system provides: the class, the API, a library
// function and a string method. It returns a box of 10 on every side.
const char* const kBoxScript =
    "local size = string.len('abcde') + ('abcde'):len()\n"
    "theReturn:AddShape(BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(size, size, size)))";

struct Hostile
{
    const char* name;
    std::string script;
    // In the level-2 line, after "script:<line>:"; null when the script itself runs without error.
    const char* reason;
};

// Ends the test program with a message when a run has not returned long after its limits: a script
// that passes by every limit would otherwise hold the program until the test runner gives up.
class Watchdog
{
public:
    Watchdog(const std::string& name, double seconds)
        : m_Thread(
              [this, name, seconds]
              {
                  std::unique_lock<std::mutex> lock(m_Mutex);
                  if (!m_Done.wait_for(lock, std::chrono::duration<double>(seconds),
                                       [this] { return m_Stop; }))
                  {
                      std::fprintf(stderr, "%s: the run is still going after %g s\n", name.c_str(), seconds);
                      std::_Exit(1);
                  }
              })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Done.notify_one();
        m_Thread.join();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_Stop = false;
    std::thread m_Thread;
};

// Each script runs as a received document runs it: Execute returns within the run's limits, a level-2
// line says why, and the box script run right after gives its box. A row that a loaded machine kept
// past the clock, where another limit or its end was to stop it, is run again, a few times at most,
// with a clock as much longer as the load made the try that failed.
void ExpectEachStoppedAndTheNextRun(const std::vector<Hostile>& rows, double seconds = kTimeCap,
                                    std::size_t memory = kMemoryCap)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state, seconds, memory);
    for (const Hostile& row : rows)
    {
        SCOPED_TRACE(row.name);
        double clockSeconds = seconds;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            state->SetTimeLimit(clockSeconds);
            LogCapture log;
            RunClock clock;
            bool ended = false;
            {
                const Watchdog watchdog(row.name, clockSeconds + 120);
                ended = RunScript(Element(), row.script);
            }
            clock.Stop();
            std::string line;
            for (std::size_t i = 0; i < log.Messages().size() && line.empty(); ++i)
                if (log.Levels()[i] == LOG_ERROR)
                    line = log.Messages()[i];
            if (attempt + 1 < 3 && StoppedByTheClockInstead(line, clock.Seconds(), clockSeconds, row.reason))
            {
                clockSeconds = seconds * clock.Slowdown();
                continue;
            }
            // A run ends good only when its script ran to its end.
            EXPECT_EQ(row.reason == nullptr, ended);
            EXPECT_LT(clock.Seconds(), clockSeconds + clock.Margin(2.0));
            if (row.reason)
            {
                EXPECT_EQ(0u, line.find("script:")) << line;
                EXPECT_NE(std::string::npos, line.find(row.reason)) << line;
            }
            else
                EXPECT_EQ("", line);
            break;
        }
        state->SetTimeLimit(seconds);
        LogCapture log;
        const auto element = Element();
        EXPECT_TRUE(RunScript(element, kBoxScript));
        EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
        ASSERT_EQ(1, element->m_pReturnShapes->GetSize());
        const auto box = element->m_pReturnShapes->GetShapes().front();
        ASSERT_TRUE(box);
        EXPECT_NEAR(10, box->GetBBox().getMaximum().x - box->GetBBox().getMinimum().x, 1e-6);
    }
}

} // namespace

// The binding's constructor takes its object unchecked; called by hand it would crash the designer or
// corrupt a class shared by every document.
TEST(UntrustedScriptEngine, HandCalledConstructorsAndClassWritesAreLuaErrors)
{
    ExpectEachStoppedAndTheNextRun({
        {"__init with nil", "Vector3.__init(nil)", "no static '__init' in class 'Vector3'"},
        {"__init with a number", "FaceStyle.__init(5)", "no static '__init' in class 'FaceStyle'"},
        {"__init with the class itself", "Vector3.__init(Vector3, 1, 2, 3)", "no static '__init'"},
        {"__init with another object", "local f = FaceStyle()\nVector3.__init(f, 1, 2, 3)",
         "no static '__init'"},
        {"__init through an object", "local v = Vector3()\nv.__init(FaceStyle(), 1, 2, 3)", "'__init'"},
        {"__init replaced", "Vector3.__init = function() end", "class 'Vector3' is read-only: '__init'"},
        {"__finalize looping",
         "Vector3.__finalize = function() while true do end end\nlocal v = Vector3(1, 2, 3)",
         "class 'Vector3' is read-only: '__finalize' cannot be set"},
        {"__finalize erroring", "BrepTools.__finalize = function() error('finalizer') end\nBrepTools()",
         "class 'BrepTools' is read-only: '__finalize'"},
        {"__finalize on an object", "local v = Vector3()\nv.__finalize = function() while true do end end",
         "'__finalize' cannot be set on a Vector3 value"},
        {"a method replaced on the class", "Vector3.length = function() return 0 end",
         "class 'Vector3' is read-only: 'length'"},
    });
}

// The binding's operator dispatch stopped the process, even inside pcall, when the left operand is no
// bound object and the right one's class lacks the operator.
TEST(UntrustedScriptEngine, OperatorsAClassLacksAreErrorsAScriptCanCatch)
{
    ExpectEachStoppedAndTheNextRun({
        {"text .. Vector3", "Trace('corner: ' .. Vector3(1, 2, 3))",
         "attempt to concatenate a Vector3 value"},
        {"Vector3 .. text", "local s = Vector3() .. 'x'", "attempt to concatenate a Vector3 value"},
        {"number .. object", "local s = 1 .. FaceStyle()", "attempt to concatenate a FaceStyle value"},
        {"object .. object", "local s = FaceStyle() .. Vector3()",
         "attempt to concatenate a FaceStyle value"},
        {"nil .. object", "local s = nil .. Vector3()", "attempt to concatenate a Vector3 value"},
        {"function .. object", "local s = print .. FaceStyle()", "attempt to concatenate a FaceStyle value"},
        {"caught by pcall",
         "local ok, e = pcall(function() return 'a' .. Vector3() end)\nerror('caught: ' .. tostring(e))",
         "caught: script:1: attempt to concatenate"},
        {"number - Vector3", "local v = 2 - Vector3()", "__sub"},
        {"number - object", "local v = 2 - FaceStyle()",
         "attempt to perform arithmetic on a FaceStyle value"},
        {"number * Vector3", "local v = 2 * Vector3()", "__mul"},
        {"number / object", "local v = 2 / FaceStyle()",
         "attempt to perform arithmetic on a FaceStyle value"},
        {"table + Vector3", "local v = {} + Vector3()", "__add"},
        {"Vector3 + table", "local v = Vector3() + {}", "__add"},
        {"object % number", "local v = Vector3() % 2", "attempt to perform arithmetic on a Vector3 value"},
        {"number ^ object", "local v = 2 ^ TopoShapeList()",
         "attempt to perform arithmetic on a TopoShapeList"},
        {"number < Vector3", "local b = 1 < Vector3()", "attempt to compare number with Vector3"},
        {"object <= object", "local b = FaceStyle() <= Vector3()",
         "attempt to compare FaceStyle with Vector3"},
        {"boolean < object", "local b = true < FaceStyle()", "attempt to compare boolean with FaceStyle"},
        {"class + object", "local v = Vector3 + Vector3()", "__add"},
        {"object == object of another class", "assert(FaceStyle() == Vector3(), 'not equal')", "not equal"},
        {"length of an object", "local n = #Vector3()", "__len"},
        {"negated object", "local v = -FaceStyle()", "__unm"},
        {"object called", "Vector3()()", "__call"},
        {"class indexed by a table", "local x = Vector3[{}]", "Vector3"},
        {"class indexed by a boolean", "local x = Vector3[true]", "Vector3"},
    });
}

// A trap on the global table ran while the engine set its globals, outside every limit, and stayed
// for the next run of any component.
TEST(UntrustedScriptEngine, TheGlobalTableTakesNoTrap)
{
    ExpectEachStoppedAndTheNextRun({
        {"__newindex erroring", "setmetatable(_G, {__newindex = function() error('trap') end})",
         "the global table takes no metatable"},
        {"__newindex looping", "setmetatable(_G, {__newindex = function() while true do end end})",
         "the global table takes no metatable"},
        {"__index looping, left for the next run",
         "pcall(setmetatable, _G, {__index = function() while true do end end})\nerror('left')", "left"},
        {"package.seeall",
         "package.seeall(_G)\ngetmetatable(_G).__newindex = function() while true do end end\nx = 1",
         "script:1: package.seeall: the global table takes no metatable"},
        {"module of the global table", "module('_G', package.seeall)\nerror('no trap')",
         "script:1: package.seeall: the global table takes no metatable"},
        {"module of a global naming the global table",
         "rawset(_G, 'g', _G)\nmodule('g', package.seeall)\nerror('no trap')",
         "script:2: package.seeall: the global table takes no metatable"},
        {"seeall caught", "pcall(package.seeall, _G)\nerror(tostring(getmetatable(_G)))", "script:2: nil"},
    });
}

// A message handler ran with no hook when the stop passed through it, and a handler that looped froze
// the designer for good; each of these runs is stopped at its limit.
TEST(UntrustedScriptEngine, MessageHandlersStopAtTheLimits)
{
    const std::string loop = "function() while true do end end";
    ExpectEachStoppedAndTheNextRun({
        {"looping handler", "xpcall(error, " + loop + ")", "Script stopped"},
        {"looping handler of a looping call", "xpcall(" + loop + ", " + loop + ")", "Script stopped"},
        {"handler calling itself in a tail call",
         "local function h(e) return h(e) end\nxpcall(" + loop + ", h)", "Script stopped"},
        {"handler calling itself in a tail call, after an error",
         "local function h(e) return h(e) end\nxpcall(error, h)", "Script stopped"},
        {"handler calling xpcall with itself, to the end of the C stack",
         "local function h(e) return xpcall(error, h) end\nxpcall(error, h)", nullptr},
        {"retried", "while true do xpcall(error, " + loop + ") end", "Script stopped"},
        {"looping handler inside pcall", "pcall(xpcall, error, " + loop + ")\nerror('went on')",
         "Script stopped"},
        {"handler's result used", "error(select(2, xpcall(error, function() return 'handled' end)))",
         "handled"},
    });
}

// math.randomseed in one component set the numbers of every component after it.
TEST(UntrustedScriptEngine, ARunsRandomNumbersAreItsOwn)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    const char* draw = "local t = {} for i = 1, 4 do t[i] = math.random() end return table.concat(t, ' ')";
    LogCapture log;
    EXPECT_TRUE(RunScript(Element(), std::string("math.randomseed(12345)\nseeded = (function() ") + draw +
                                         " end)()\nmath.randomseed(12345)"));
    EXPECT_TRUE(
        RunScript(Element(), std::string("Trace(tostring((function() ") + draw + " end)() == seeded))"));
    // A seed still gives its numbers within the run.
    EXPECT_TRUE(RunScript(Element(), std::string("math.randomseed(12345)\nTrace(tostring((function() ") +
                                         draw + " end)() == seeded))"));
    EXPECT_TRUE(RunScript(Element(), "Trace(math.random(3, 3) .. ' ' .. math.random(1) .. ' ' .. "
                                     "tostring(pcall(math.random, 2, 1)))"));
    EXPECT_EQ((std::vector<std::string>{"false", "true", "3 1 false"}), log.Messages());
    state->Global()["seeded"] = luabind::nil;
}

// One C call ran to its end whatever the limits: a backtracking pattern froze the designer for good,
// and long calls in a row passed the clock, read only every thousand instructions.
TEST(UntrustedScriptEngine, PatternsAndLongCallsStopAtTheLimits)
{
    const std::string a40 = "string.rep('a', 40)";
    const std::string stars = "string.rep('a*', 25) .. 'b'";
    ExpectEachStoppedAndTheNextRun({
        {"find backtracking", "string.find(" + a40 + ", " + stars + ")", "Script stopped"},
        {"match backtracking", "string.match(" + a40 + ", " + stars + ")", "Script stopped"},
        {"gmatch backtracking", "for m in " + a40 + ":gmatch(" + stars + ") do end", "Script stopped"},
        {"gsub backtracking", "string.rep('a', 5000):gsub('.-.-.-.-b', '')", "Script stopped"},
        {"backtracking in pcall", "while true do pcall(string.find, " + a40 + ", " + stars + ") end",
         "Script stopped"},
        {"plain find of a long needle",
         "local s = string.rep('a', 2^20)\nfor i = 1, 1000 do s:find(string.rep('a', 2^19) .. 'b', 1, true) "
         "end",
         "Script stopped"},
    });
    // Each call copies its megabyte a few times and the log keeps every line: with the usual test cap
    // a slow machine met the memory limit before the clock. Only the clock may stop these calls.
    ExpectEachStoppedAndTheNextRun(
        {{"long Trace calls", "local s = string.rep('x', 2^20)\nfor i = 1, 200 do Trace(s) end",
          "Script stopped: it ran longer than 0.2 s"}},
        kTimeCap, std::size_t(1) << 30);
}

// The cap counted only the Lua heap: what the API allocated for a script grew to gigabytes.
TEST(UntrustedScriptEngine, NativeGrowthStopsAtTheMemoryCap)
{
    // A time limit far beyond what the cap takes to reach: only the cap may stop these.
    ExpectEachStoppedAndTheNextRun(
        {
            {"a growing list", "local l = Vector3List()\nfor i = 1, 2e7 do l:Add(Vector3(1, 2, 3)) end",
             "Script stopped: it needed more than 32 MiB"},
            {"kept boxes",
             "local t, b = {}, BrepTools()\nfor i = 1, 1e5 do t[i] = b:MakeBox(Vector3(), Vector3(0, 0, 1), "
             "Vector3(1, 1, 1)) end",
             "Script stopped: it needed more than 32 MiB"},
        },
        20);
}

// The state is shared by every document: what the system provides is the same for the next script
// whatever a script did to it.
TEST(UntrustedScriptEngine, WhatTheSystemProvidesIsTheSameForTheNextScript)
{
    ExpectEachStoppedAndTheNextRun({
        {"class replaced", "BrepTools = nil", nullptr},
        {"class replaced by a function", "Vector3 = function() error('replaced') end", nullptr},
        {"library function replaced", "string.len = function() while true do end end", nullptr},
        {"library removed", "string = nil\nmath = nil", nullptr},
        {"string method replaced", "getmetatable('').__index = {len = function() while true do end end}",
         nullptr},
        {"string method removed", "getmetatable('').__index.len = nil", nullptr},
        {"library given a trap",
         "setmetatable(string, {__index = function() while true do end end})\nstring.len = nil", nullptr},
        {"global function replaced", "Trace = function() while true do end end\nrawset(_G, 'BrepTools', 1)",
         nullptr},
        {"collector stopped", "collectgarbage('stop')", "option 'stop' is not available"},
        {"collector slowed", "collectgarbage('setpause', 100000)", "option 'setpause' is not available"},
    });
    // Globals a script makes itself stay for the scripts after it.
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    LogCapture log;
    EXPECT_TRUE(RunScript(Element(), "kept = 'from an earlier run'"));
    EXPECT_TRUE(RunScript(Element(), "Trace(kept)"));
    EXPECT_EQ(std::vector<std::string>{"from an earlier run"}, log.Messages());
}

// The system's tables were put back after each run by walking what the script had put into them, with
// the run's own clock: keys that collide in the string hash, put into `string` at a 3 s clock, made a
// run take 7 s, and the engine's clearing after it was stopped too, which showed the exception box and
// left `theContext` set. A table of the system a script fills is one it alone uses; what a script adds
// to one for its own run still works there.
TEST(UntrustedScriptEngine, WhatAScriptPutsIntoTheSystemsTablesIsNotWalkedAfterIt)
{
    const std::string keys = CollidingKeys() + "local n = 0\n";
    const std::string fill = "\nwhile true do n = n + 1 t[key(n)] = true end";
    auto box = std::make_shared<RecordingBox>();
    AMessageBoxService::SetService(box);
    ExpectEachStoppedAndTheNextRun(
        {
            {"keys put into string", keys + "local t = string" + fill,
             "Script stopped: it ran longer than 1 s"},
            {"keys put into math", keys + "local t = math" + fill, "Script stopped: it ran longer than 1 s"},
            {"keys put into table", keys + "local t = table" + fill,
             "Script stopped: it ran longer than 1 s"},
            {"keys put into package.loaded", keys + "local t = package.loaded" + fill,
             "Script stopped: it ran longer than 1 s"},
            {"keys put into the strings' metatable", keys + "local t = getmetatable('')" + fill,
             "Script stopped: it ran longer than 1 s"},
            {"a function added to string for the run",
             "function string.shout(s) return s:upper() .. '!' end\nassert(('x'):shout() == 'X!')\n"
             "assert(package.loaded.string.shout == string.shout)",
             nullptr},
            {"the function gone in the next run", "assert(string.shout == nil and ('x').shout == nil)",
             nullptr},
        },
        1.0);
    AMessageBoxService::SetService(nullptr);
    EXPECT_TRUE(box->shown.empty()) << box->shown.size();
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    EXPECT_EQ(LUA_TNIL, luabind::type(state->Global()["theContext"]));
}

// Library calls that run quadratic native code no hook sees: the sort of a median-of-three killer and
// the load of constants that collide in the string hash ran for minutes past the clock, and the sort
// ended as a success.
TEST(UntrustedScriptEngine, LongSortsAndLoadsStopAtTheLimits)
{
    ExpectEachStoppedAndTheNextRun(
        {
            {"sorts of a median-of-three killer",
             MedianOfThreeKiller(50000) +
                 "while true do local c = {} for k = 1, n do c[k] = value[k] end table.sort(c) end",
             "Script stopped: it ran longer than 1 s"},
            {"a load of colliding constants", CollidingConstants(32768) + "local f = load(text)",
             "Script stopped: it ran longer than 1 s"},
            {"a loadstring of colliding constants, caught",
             CollidingConstants(32768) + "local ok = pcall(loadstring, text)\nerror('went on')",
             "Script stopped: it ran longer than 1 s"},
        },
        1.0);
    // The killer is sorted as any table is.
    ExpectEachStoppedAndTheNextRun({{"a median-of-three killer sorted",
                                     MedianOfThreeKiller(50000) + "table.sort(value)\n"
                                                                  "for k = 1, n do assert(value[k] == k) end",
                                     nullptr}},
                                   20.0);
}

// Library calls whose one step no hook sees grows with their input: an insert or a remove moved as many
// elements as __len said (two billion took 47 s), a comparison in a sort cost the length of the strings
// compared but counted one step, and print widened its line outside the memory cap (a line of 60 MB
// grew the process by 718 MB). Each ended as a success. The long texts are made from shorter ones:
// made a byte at a time, under the address checker, they alone took most of the clock.
TEST(UntrustedScriptEngine, TableCallsAndPrintStopAtTheLimits)
{
    const std::string huge = "setmetatable({}, {__len = function() return 2^31 - 2 end})";
    ExpectEachStoppedAndTheNextRun(
        {
            {"an insert into a table whose __len is two billion", "table.insert(" + huge + ", 1, 0)",
             "Script stopped: it ran longer than 1 s"},
            {"a remove from a table whose __len is two billion", "table.remove(" + huge + ", 1)",
             "Script stopped: it ran longer than 1 s"},
            {"inserts caught", "while true do pcall(table.insert, " + huge + ", 1, 0) end",
             "Script stopped: it ran longer than 1 s"},
            {"a sort of two equal strings of 40 MB",
             "local a, b = string.rep(string.rep('x', 1e4), 4e3), string.rep(string.rep('x', 1e4), 4e3)\n"
             "local t = {} for i = 1, 20000 do t[i] = i % 2 == 0 and a or b end\ntable.sort(t)",
             "Script stopped"},
            {"a print of 60 MB", "print(string.rep(string.rep('x', 1e4), 6e3))",
             "Script stopped: it needed more than 256 MiB"},
            {"a print of 60 MB, caught",
             "pcall(print, string.rep(string.rep('x', 1e4), 6e3))\nerror('went on')",
             "Script stopped: it needed more than 256 MiB"},
        },
        1.0, std::size_t(256) << 20);
}

// The heap measure walked every free block of the process heap: with a million of them it took longer
// than the time between two measures and then ran at every hook, and an ordinary loop met the clock.
TEST(UntrustedScriptEngine, AHeapOfManyFreeBlocksDoesNotSlowARun)
{
    ExpectEachStoppedAndTheNextRun({{"a million free blocks, then a loop",
                                     "local t = {}\nfor i = 1, 2e6 do t[i] = {} end\n"
                                     "for i = 1, 2e6, 2 do t[i] = false end\ncollectgarbage()\n"
                                     "local x = 0\nfor i = 1, 3e6 do x = x + i end",
                                     nullptr}},
                                   30.0, std::size_t(1) << 30);
}

// Lua 5.2 as script authors know it: bit32 is there, the functions the sandbox replaces name
// themselves and the line in their argument errors, and a text is no binary chunk.
TEST(UntrustedScriptEngine, TheLibrariesAnswerAsLuas)
{
    ExpectEachStoppedAndTheNextRun({
        {"bit32", "error(tostring(bit32.band(12, 10) + bit32.lshift(1, 4)))", "script:1: 24"},
        // A file read into the editor brings its byte-order mark.
        {"a text that begins with a byte-order mark",
         "\xEF\xBB\xBF"
         "error('ran')",
         "script:1: ran"},
        {"setmetatable of a number", "setmetatable(1, {})",
         "script:1: bad argument #1 to 'setmetatable' (table expected, got number)"},
        {"collectgarbage's unknown option", "collectgarbage('nonsense')",
         "script:1: bad argument #1 to 'collectgarbage' (invalid option 'nonsense')"},
        {"load of nothing", "local f = load()",
         "script:1: bad argument #1 to 'load' (function expected, got no value)"},
        {"loadstring of a table", "\nlocal f = loadstring({})",
         "script:2: bad argument #1 to 'loadstring' (function expected, got table)"},
        {"a text loaded as binary", "assert(load('return 1', 'chunk', 'b'))",
         "attempt to load a text chunk (mode is 'b')"},
        {"a binary chunk loaded as binary", "assert(load(string.dump(function() end), 'chunk', 'b'))",
         "attempt to load a binary chunk"},
        // The binding's list of C++ signatures, read back from the failed call's frame.
        {"a constructor no overload takes", "local v = Vector3(nil, 1, {})",
         "script:1: Vector3(nil, number, table): no overload takes these arguments; Vector3 takes (number, "
         "number, number) or ()"},
        {"a method called with a dot on an object no name holds",
         "BrepTools().MakeSphere(Vector3(), Vector3(), 1)",
         "script:1: MakeSphere: the BrepTools it works on is missing; call it with a colon on a BrepTools: "
         "brepTools:MakeSphere(\u2026)"},
    });
}

// The pattern functions charged one step whatever the step read: a character set of megabytes was read
// whole at every step, and gsub read its replacement anew at every match, minutes between two looks
// at the clock. A long set is read once, and every byte read is charged.
TEST(UntrustedScriptEngine, PatternStepsAreChargedByTheBytesTheyRead)
{
    const std::string set = "'[' .. string.rep('a', 6e6) .. 'b]'";
    const std::string b40000 = "string.rep('b', 40000)";
    // Five long sets in a row, each read in turn at every match: more than a match keeps compiled.
    const std::string five =
        "local sets = {}\nfor k = 1, 5 do sets[k] = '[' .. string.rep(string.char(96 + k), 6e6)"
        " .. 'b]' end\nlocal p = table.concat(sets)\n";
    // Read once, a set costs its length once: these end far within the clock (read at every step, each
    // took half a minute or more).
    ExpectEachStoppedAndTheNextRun(
        {
            {"a long set repeated",
             "assert(#string.match(" + b40000 + ", '^' .. " + set + " .. '*$') == 40000)", nullptr},
            {"a long set tried at every position",
             "assert(string.find(string.rep('x', 40000), " + set + ") == nil)", nullptr},
            {"a long set in a frontier",
             "assert(select(2, string.gsub(string.rep('x b', 20000), '%f' .. " + set + ", '')) == 20000)",
             nullptr},
        },
        2.0, std::size_t(256) << 20);
    ExpectEachStoppedAndTheNextRun(
        {
            {"five long sets in turn", five + "local s, n = string.gsub(string.rep('b', 1e5), p, '')",
             "Script stopped: it ran longer than 1 s"},
            {"a long replacement at every match",
             "local s = string.gsub(string.rep('x', 4000), '', string.rep('%0', 5e6))",
             "Script stopped: it ran longer than 1 s"},
        },
        1.0, std::size_t(256) << 20);
}

// One instruction can compare, or make, strings of many megabytes, or regrow a table of millions of
// entries: the hook came every thousand of them, seconds past the clock. The interval shrinks while the
// run holds long blocks and once one has run long.
TEST(UntrustedScriptEngine, InstructionsOnLongStringsMeetTheClock)
{
    const std::string two =
        "local a, b = string.rep(string.rep('x', 1e4), 6e3), string.rep(string.rep('x', 1e4), 6e3)\n";
    ExpectEachStoppedAndTheNextRun(
        {
            {"a <= b", two + "while a <= b do end", "Script stopped: it ran longer than 0.4 s"},
            {"a == b", two + "while a == b do end", "Script stopped: it ran longer than 0.4 s"},
            {"a <= b after a thousand short instructions", two + "for i = 1, 1e5 do end\nwhile a <= b do end",
             "Script stopped: it ran longer than 0.4 s"},
            {"a .. a",
             "local a = string.rep(string.rep('x', 2^12), 2^12)\nwhile true do local c = a .. a end",
             "Script stopped: it ran longer than 0.4 s"},
            {"a .. number",
             "local a = string.rep(string.rep('x', 2^12), 2^13)\nwhile true do local c = a .. 1.5 end",
             "Script stopped: it ran longer than 0.4 s"},
        },
        0.4, std::size_t(1) << 30);
    // Every number key falls in the first slot of a hash part of two: each new key finds the part full
    // and regrows the table, which counts the 8 million entries of its array.
    ExpectEachStoppedAndTheNextRun({{"a table regrown at every new key",
                                     "local t = {}\nfor i = 1, 2^23 do t[i] = true end\nt[-1] = true\n"
                                     "for k = -2, -1e15, -1 do t[k] = true t[k] = nil end",
                                     "Script stopped: it ran longer than 0.5 s"}},
                                   0.5, std::size_t(1) << 30);
}
