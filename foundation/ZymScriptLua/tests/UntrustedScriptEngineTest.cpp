// Hostile scripts through the loaded plug-in: each run returns, a level-2 line says why, and nothing
// happens outside.
#include "ScriptLuaTestUtil.h"

#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymTestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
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

// The limits of the state for one test, restored afterwards.
class Limits
{
public:
    explicit Limits(ALuaState& state)
        : m_State(state), m_Time(state.GetTimeLimit()), m_Memory(state.GetMemoryLimit())
    {
        state.SetTimeLimit(0.2);
        state.SetMemoryLimit(std::size_t(32) << 20);
    }
    ~Limits()
    {
        m_State.SetTimeLimit(m_Time);
        m_State.SetMemoryLimit(m_Memory);
    }

private:
    ALuaState& m_State;
    double m_Time;
    std::size_t m_Memory;
};

} // namespace

TEST(UntrustedScriptEngine, HostileScriptsAreStoppedWithAReason)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state);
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
        EXPECT_TRUE(RunScript(Element(), c.script));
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
    Limits limits(*state);
    {
        LogCapture log;
        EXPECT_TRUE(RunScript(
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
        EXPECT_TRUE(RunScript(Element(), "Trace('ran')", AStringUtil::Utf82W(name)));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ(0u, log.Messages()[0].find("Script file cannot be read: " + name)) << log.Messages()[0];
        EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
    }

    // A file script runs in the same sandbox as text.
    const std::string touched = folder.File("x");
    std::ofstream(folder.File("evil.lua")) << "local f = io and io.open('" << touched << "', 'w')\n"
                                           << "os.execute('touch " << touched << "')\n";
    LogCapture log;
    EXPECT_TRUE(RunScript(Element(), "", AStringUtil::Utf82W(folder.File("evil.lua"))));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_EQ(0u, log.Messages()[0].find(folder.File("evil.lua") + ":2:")) << log.Messages()[0];
    EXPECT_FALSE(Exists(touched));
}

TEST(UntrustedScriptEngine, ALoopingFinalizerEndsWithAMessage)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state);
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
        EXPECT_TRUE(RunScript(Element(), c.script));
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_EQ(0u, log.Messages()[0].find("script:1:")) << log.Messages()[0];
        EXPECT_NE(std::string::npos, log.Messages()[0].find(c.reason)) << log.Messages()[0];
        EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
    }
}
