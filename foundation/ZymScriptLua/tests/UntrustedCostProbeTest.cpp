// The probes of the table of costs through the loaded plug-in: each makes one input of a row (or of the
// runtime's own operations) large at little cost and hands it over; the run ends near its limits, the
// way its probe says, and the next ordinary script gives its shape. Beside them, the chains of weak keys
// a run keeps, which every later collection would walk.
#include "CostProbes.h"
#include "PeakHeap.h"
#include "RunClock.h"
#include "ScriptLuaTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/ALog.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymGeomCore/ATopoShape.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

namespace CostProbes
{
// How a probe shows in the test's name and messages: by its name.
void PrintTo(const Probe& probe, std::ostream* out)
{
    *out << probe.name;
}
} // namespace CostProbes

using namespace ZymCore;
using namespace ScriptLuaTest;
using ZymTest::LogCapture;

namespace
{

// How long past its clock a probe's run may end on a loaded machine: the limits are asked between
// instructions and between the steps of the calls that charge them.
constexpr double kMargin = 3.0;

// A probe whose rows are reached only through a document's assembly runs as that assembly's script:
// the document holds a box component and its instances "Left" and "Right".
bool RunAsAssembly(const std::string& script)
{
    ADocument document;
    AUndoSetter quiet(&document);
    auto box = std::make_shared<AProceduralElement>();
    box->GetGeometryScript()->m_Language = L"Lua";
    box->GetGeometryScript()->m_Content =
        L"theReturn:AddShape(BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, 2, 3)))";
    document.AddElement(box, false);
    auto assembly = std::make_shared<AAssemblyElement>();
    document.AddElement(assembly, false);
    for (const wchar_t* name : {L"Left", L"Right"})
    {
        auto instance = std::make_shared<AGeometryInstanceElement>();
        instance->SetName(name);
        instance->SetTypeElementId(box->GetId());
        document.AddElement(instance, false);
        instance->Regenerate(14);
        assembly->AddInstance(instance->GetId());
    }
    assembly->GetGeometryScript()->m_Language = L"Lua";
    assembly->GetGeometryScript()->m_Content = AStringUtil::Utf82W(script);
    AModelContext context;
    assembly->GetSceneNode(context);
    return true;
}

// The names of the global table, as the state holds them now.
std::set<std::string> GlobalNames(lua_State* L)
{
    std::set<std::string> names;
    lua_pushglobaltable(L);
    lua_pushnil(L);
    while (lua_next(L, -2))
    {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING)
            names.insert(lua_tostring(L, -1));
    }
    lua_pop(L, 1);
    return names;
}

// Takes away the globals a probe made, so that the next probe finds the state as the first did.
void DropGlobalsBut(lua_State* L, const std::set<std::string>& kept)
{
    for (const std::string& name : GlobalNames(L))
    {
        if (!kept.count(name))
        {
            lua_pushnil(L);
            lua_setglobal(L, name.c_str());
        }
    }
}

// The probes of the folder, read once; a folder that cannot be read gives none, and the surface tests
// fail for its faults.
const std::vector<CostProbes::Probe>& Probes()
{
    static const std::vector<CostProbes::Probe> probes = []
    {
        std::vector<std::string> errors;
        return CostProbes::ReadProbes(CostProbes::ProbeFolder(), errors);
    }();
    return probes;
}

// The names of the globals before the first probe ran.
const std::set<std::string>& SystemGlobals(lua_State* L)
{
    static const std::set<std::string> names = GlobalNames(L);
    return names;
}

class UntrustedCostProbes : public ::testing::TestWithParam<CostProbes::Probe>
{
};

} // namespace

// Each probe of the folder, under its clock and cap as a received document's script: the run ends
// within its clock and a margin, as its "ends:" line says (stopped at a limit, refused with its message,
// or done), the process heap grows by little more than the cap, and an ordinary script run next gives
// its box. ZYM_COST_PROBE_TIMES=1 prints each probe's time, growth and line.
// The clock of a probe that runs to its end is the time its work fits in, in the release build on a
// quiet machine: under the address checker that work takes longer, and its clock is as much longer; a
// run that other work on a loaded machine kept past it is run again, a few times at most, with a clock
// as much longer as the load made the try that failed.
TEST_P(UntrustedCostProbes, EndsNearItsLimitsAndTheNextScriptGivesItsShape)
{
    const CostProbes::Probe& probe = GetParam();
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    lua_State* L = state->GetState();
    const std::set<std::string>& globals = SystemGlobals(L);
    const bool done = probe.ends == CostProbes::Ends::Done;
    double seconds = done ? probe.seconds * kCheckedBuildSlowdown : probe.seconds;
    for (int attempt = 0; attempt < (done ? 3 : 1); ++attempt)
    {
        if (attempt > 0)
        {
            DropGlobalsBut(L, globals);
            state->GarbageCollect();
        }
        Limits limits(*state, seconds, probe.mebibytes * MiB);
        PeakHeap peak;
        LogCapture log;
        RunClock clock;
        if (probe.assembly)
            RunAsAssembly(probe.script);
        else
            RunScript(Element(), probe.script);
        clock.Stop();
        const double took = clock.Seconds();
        const std::string line = FirstError(log);
        const bool stopped = line.find("Script stopped: ") != std::string::npos;
        if (done && attempt + 1 < 3 && StoppedByTheClockInstead(line, took, seconds))
        {
            seconds *= clock.Slowdown();
            continue;
        }
        EXPECT_LT(took, seconds + clock.Margin(kMargin));
        switch (probe.ends)
        {
        case CostProbes::Ends::Stopped:
            EXPECT_TRUE(stopped) << "took " << took << " s: " << line;
            break;
        case CostProbes::Ends::Refused:
            EXPECT_FALSE(stopped) << line;
            EXPECT_NE(std::string::npos, line.find(probe.expected)) << line;
            break;
        case CostProbes::Ends::Done:
            EXPECT_EQ("", line) << "took " << took << " s";
            break;
        }
        const std::size_t growth = peak.Growth();
        EXPECT_LT(growth, probe.mebibytes * MiB * 3 / 2 + 16 * MiB) << growth / MiB << " MiB";
        if (std::getenv("ZYM_COST_PROBE_TIMES"))
            std::printf("%-48s %6.2f s  %4zu MiB  %s\n", probe.name.c_str(), took, growth / MiB,
                        line.c_str());
        break;
    }
    DropGlobalsBut(L, globals);
    state->GarbageCollect();

    LogCapture log;
    const auto element = Element();
    EXPECT_TRUE(RunScript(element, "theReturn:AddShape(BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), "
                                   "Vector3(10, 10, 10)))"));
    EXPECT_EQ("", FirstError(log));
    ASSERT_EQ(1, element->m_pReturnShapes->GetSize());
    const auto box = element->m_pReturnShapes->GetShapes().front();
    ASSERT_TRUE(box);
    EXPECT_NEAR(10, box->GetBBox().getMaximum().x - box->GetBBox().getMinimum().x, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Probes, UntrustedCostProbes, ::testing::ValuesIn(Probes()),
                         [](const ::testing::TestParamInfo<CostProbes::Probe>& info)
                         {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

namespace
{

// A chain of `links` tables in random order, each the weak key of the next in `t`, and `setup` (Lua
// that makes `mt` and `t`, t's metatable mt) and `after` around it; the chain is kept in a global.
std::string WeakChain(int links, const std::string& setup, const std::string& after)
{
    return "local n, keys = " + std::to_string(links) +
           ", {}\n"
           "for i = 1, n do keys[i] = {} end\n"
           "for i = n, 2, -1 do local j = math.random(i) keys[i], keys[j] = keys[j], keys[i] end\n" +
           setup +
           "\n"
           "for i = 1, n - 1 do t[keys[i]] = keys[i + 1] end\n"
           "CHAIN = {keys[1], t}\n" +
           after;
}

} // namespace

// The collector walks a table of weak keys and strong values until nothing changes, about a link of a
// chain at each walk, inside an allocation where no hook runs: the run passed its clock many times
// over, and the chain it kept made the collection after every later run as long. Each way a metatable
// can hold weak keys ends the run near its clock, within the cap, and the next ordinary script, with
// the chain still kept, runs as quickly as ever. A script that gives the weak keys back after every
// error, and allocates while it has them, is no exception: it meets its clock.
TEST(UntrustedRuntimeWork, AKeptChainOfWeakKeysLeavesLaterRunsAsQuick)
{
    struct Row
    {
        const char* name;
        std::string script;
        const char* ends; // what the run's first error line says
    };
    const int links = 30000;
    const char* const refused = "weak keys (__mode 'k')";
    const Row rows[] = {
        {"weak keys as the metatable is set",
         WeakChain(links, "local mt = {__mode = 'k'} local t = setmetatable({}, mt)", ""), refused},
        {"weak keys given after setmetatable",
         WeakChain(links, "local mt = {} local t = setmetatable({}, mt) mt.__mode = 'k'", ""), refused},
        {"weak keys given by rawset",
         WeakChain(links, "local mt = {} local t = setmetatable({}, mt) rawset(mt, '__mode', 'k')", ""),
         refused},
        {"weak keys given once the chain is made",
         WeakChain(links, "local mt = {} local t = setmetatable({}, mt)", "mt.__mode = 'k' collectgarbage()"),
         refused},
        {"weak keys given as the run ends",
         WeakChain(links, "local mt = {} local t = setmetatable({}, mt)", "mt.__mode = 'k'"), refused},
        {"weak keys given again after every error, while the script allocates",
         WeakChain(links, "local mt = {} local t = setmetatable({}, mt)",
                   "local k1, k2 = keys[1], keys[2]\n"
                   "keys = nil\n"
                   "collectgarbage()\n"
                   "while true do\n"
                   "  pcall(function() mt.__mode = 'k' t[k1] = k2 local x while true do x = {} end end)\n"
                   "end"),
         "Script stopped: it ran longer than 1 s"},
    };
    const double seconds = 1.0;
    const std::size_t cap = 64 * MiB;
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    lua_State* L = state->GetState();
    const std::set<std::string>& globals = SystemGlobals(L);
    Limits limits(*state, seconds, cap);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        {
            PeakHeap peak;
            LogCapture log;
            RunClock clock;
            RunScript(Element(), row.script);
            clock.Stop();
            EXPECT_LT(clock.Seconds(), seconds + clock.Margin(kMargin));
            const std::string line = FirstError(log);
            EXPECT_NE(std::string::npos, line.find(row.ends)) << line;
            const std::size_t growth = peak.Growth();
            EXPECT_LT(growth, cap * 3 / 2 + 16 * MiB) << growth / MiB << " MiB";
        }
        {
            LogCapture log;
            const auto element = Element();
            RunClock clock;
            EXPECT_TRUE(RunScript(element,
                                  "theReturn:AddShape(BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), "
                                  "Vector3(10, 10, 10)))"));
            clock.Stop();
            EXPECT_LT(clock.Seconds(), clock.Margin(seconds));
            EXPECT_EQ("", FirstError(log));
            ASSERT_EQ(1, element->m_pReturnShapes->GetSize());
            const auto box = element->m_pReturnShapes->GetShapes().front();
            ASSERT_TRUE(box);
            EXPECT_NEAR(10, box->GetBBox().getMaximum().x - box->GetBBox().getMinimum().x, 1e-6);
        }
        DropGlobalsBut(L, globals);
        state->GarbageCollect();
    }
}
