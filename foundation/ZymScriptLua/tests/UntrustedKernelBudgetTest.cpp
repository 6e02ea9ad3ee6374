// Scripts that spend their budget inside one kernel call, keep memory between runs, or return more than
// the display can take, through the loaded plug-in: each run ends within its limits, the process grows
// by about the caps at most, and the next ordinary script gives its shape.
#include "PeakHeap.h"
#include "RunClock.h"
#include "ScriptLuaTestUtil.h"
#include "src/AProcessHeap.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/ALog.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/ATopoEntity.h>
#include <ZymVizGeom/ATopoShapeConvert.h>
#include <ZymTestSupport/ForkedChild.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace ZymCore;
using namespace ScriptLuaTest;
using ZymTest::LogCapture;

namespace
{

// An ordinary element script: twenty thousand points, then a box of 10 on every side.
const char* const kOrdinaryScript =
    "local l = Vector3List()\nfor i = 1, 20000 do l:Add(Vector3(i, 0, 0)) end\n"
    "theReturn:AddShape(BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(10, 10, 10)))";

struct Row
{
    const char* name;
    std::string script;
    int runs; // the script runs this many times in a row
    double seconds;
    std::size_t memory;
    // In the level-2 line of the last run, after "script:<line>:"; null when it runs without error.
    const char* reason;
    // How long past its clock a run may end: a kernel call is stopped between steps, and one step of
    // some calls takes a second on a quiet machine.
    double margin = 3.0;
};

// Runs each row's script as a received document runs it, then the ordinary script: every run returns
// within its clock, the process heap never grows by much more than the memory cap (what a run may
// take, and what the state keeps between runs, a quarter of it), and the ordinary script gives its box.
// What earlier runs kept may be dropped before the ordinary script, with a level-2 line saying so.
// A row the clock stopped where another limit or its end was to stop it (a loaded machine) is made
// again, three times at most, with a clock as much longer as the load made the try that failed.
void ExpectBoundedAndTheNextRun(const std::vector<Row>& rows)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    const auto forgetKept = [state]
    {
        // Whatever the row kept goes before the next row, or the row's next try.
        EXPECT_TRUE(
            RunScript(Element(), "for k in pairs(_G) do if k:match('^KEEP') then _G[k] = nil end end"));
        state->GarbageCollect();
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        double clockSeconds = row.seconds;
        for (int attempt = 0;; ++attempt)
        {
            Limits limits(*state, clockSeconds, row.memory);
            PeakHeap peak;
            std::string line;
            std::vector<bool> ended;
            std::vector<double> seconds, bounds;
            double slowdown = 1;
            for (int run = 0; run < row.runs; ++run)
            {
                LogCapture log;
                RunClock clock;
                ended.push_back(RunScript(Element(), row.script));
                clock.Stop();
                seconds.push_back(clock.Seconds());
                bounds.push_back(clockSeconds + clock.Margin(row.margin));
                slowdown = clock.Slowdown();
                line = FirstError(log);
            }
            if (attempt + 1 < 3 && StoppedByTheClockInstead(line, seconds.back(), clockSeconds, row.reason))
            {
                clockSeconds = row.seconds * slowdown;
                forgetKept();
                continue;
            }
            for (int run = 0; run < row.runs; ++run)
            {
                EXPECT_EQ(row.reason == nullptr, ended[run]) << "run " << run;
                EXPECT_LT(seconds[run], bounds[run]) << "run " << run;
            }
            if (row.reason)
            {
                EXPECT_EQ(0u, line.find("script:")) << line;
                EXPECT_NE(std::string::npos, line.find(row.reason)) << line;
            }
            else
                EXPECT_EQ("", line);
            const std::size_t growth = peak.Growth();
            EXPECT_LT(growth, row.memory * 3 / 2 + 16 * MiB) << growth / MiB << " MiB";
            break;
        }

        LogCapture log;
        const auto element = Element();
        EXPECT_TRUE(RunScript(element, kOrdinaryScript));
        for (const std::string& message : log.Messages())
            EXPECT_EQ(0u, message.find(kDropped)) << message;
        ASSERT_EQ(1, element->m_pReturnShapes->GetSize());
        const auto box = element->m_pReturnShapes->GetShapes().front();
        ASSERT_TRUE(box);
        EXPECT_NEAR(10, box->GetBBox().getMaximum().x - box->GetBBox().getMinimum().x, 1e-6);
        forgetKept();
    }
}

// A list of `triangles` copies of one triangle, for the shell of triangles.
std::string Triangles(int triangles)
{
    return "local l, a, b, c = Vector3List(), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)\n"
           "for i = 1, " +
           std::to_string(triangles) + " do l:Add(a) l:Add(b) l:Add(c) end\n";
}

} // namespace

// One kernel call ran to its end whatever the limits: a shell of a few hundred thousand triangles took
// minutes and grew the process by most of a gigabyte, past a 256 MiB cap.
TEST(UntrustedKernelBudget, OneKernelCallStopsAtTheLimits)
{
    ExpectBoundedAndTheNextRun({
        {"a shell whose input alone is beyond the memory left",
         Triangles(60000) + "local s = BrepTools():MakeMeshShell(l)\nTrace('made')", 1, 20.0, 32 * MiB,
         "Script stopped: it needed more than 32 MiB"},
        {"a shell past the clock",
         Triangles(150000) + "local s = BrepTools():MakeMeshShell(l)\nTrace('made')", 1, 0.5, 1024 * MiB,
         "Script stopped: it ran longer than 0.5 s"},
    });
}

namespace
{

// `name`, a closed wire of `sides` sides round the origin in the XY plane, of radius `radius`.
std::string Polygon(const char* name, int sides, double radius)
{
    return "local " + std::string(name) + "\ndo\nlocal l = Vector3List()\nfor i = 1, " +
           std::to_string(sides) + " do local a = 2 * math.pi * i / " + std::to_string(sides) +
           " l:Add(Vector3(" + std::to_string(radius) + " * math.cos(a), " + std::to_string(radius) +
           " * math.sin(a), 0)) end\n" + name + " = BrepTools():MakePolygon(l)\nend\n";
}

} // namespace

// Kernel calls that take no progress range, or spend their time before taking it, ran to their end
// whatever the limits: the 2-D fillet of a face of 3,000 sides took minutes (each corner rebuilds the
// face), the chamfer and the fillet of a prism of 700 sides took half a minute adding their edges, a
// sweep grew the process by twice the cap, and a revolution of a long polyline by half as much again.
TEST(UntrustedKernelBudget, KernelCallsWithoutAProgressRangeStopOrAreRefused)
{
    ExpectBoundedAndTheNextRun({
        {"the 2-D fillet of a face of 3,000 sides",
         Polygon("p", 3000, 1000) +
             "local f = BrepTools():Fillet(BrepTools():MakeFace(p), 0.1)\nTrace('made')",
         1, 0.5, 1024 * MiB, "Script stopped: it ran longer than 0.5 s"},
        {"the chamfer of a prism of 700 sides",
         Polygon("p", 700, 100) +
             "local b = BrepTools()\nlocal s = b:Extrude(b:MakeFace(p), 10, Vector3(0, 0, 1))\n"
             "local c = b:Chamfer(s, 0.1, 0.1)\nTrace('made')",
         1, 0.5, 1024 * MiB, "Script stopped: it ran longer than 0.5 s", 8.0},
        {"the fillet of a prism of 700 sides",
         Polygon("p", 700, 100) +
             "local b = BrepTools()\nlocal s = b:Extrude(b:MakeFace(p), 10, Vector3(0, 0, 1))\n"
             "local c = b:Fillet(s, 0.1)\nTrace('made')",
         1, 0.5, 1024 * MiB, "Script stopped: it ran longer than 0.5 s", 8.0},
        {"a sweep of a profile of 400 sides along a path of 400 edges",
         Polygon("p", 400, 1) +
             "local l = Vector3List()\nfor i = 0, 400 do l:Add(Vector3(0, math.sin(i / 10), i)) end\n"
             "local s = BrepTools():Sweep(p, BrepTools():MakePolyline(l))\nTrace('made')",
         1, 0.5, 256 * MiB, "Script stopped: it needed more than 256 MiB"},
        {"a revolution of a polyline of 100,000 edges",
         "local l = Vector3List()\nfor i = 0, 1e5 do l:Add(Vector3(10 + math.sin(i / 10), 0, i / 100)) end\n"
         "local b = BrepTools()\nlocal p = b:MakePolyline(l)\n"
         "local s = b:Revol(p, Vector3(0, 0, 0), Vector3(0, 0, 1), math.pi)\nTrace('made')",
         1, 20.0, 128 * MiB, "Script stopped: it needed more than 128 MiB"},
        // Each edge added searches the wire made so far: 20,000 edges took 24 s in one call.
        {"a wire of 20,000 edges",
         "local b = BrepTools()\nlocal l = TopoShapeList()\n"
         "for i = 1, 20000 do l:Add(b:MakeLine(Vector3(i, 0, 0), Vector3(i + 1, 0, 0))) end\n"
         "local w = b:MakeWire(l)\nTrace('made')",
         1, 2.0, 1024 * MiB, "Script stopped: it ran longer than 2 s"},
    });
}

namespace
{

// `s`, eight levels of compounds of ten references each to one sphere of radius 1: a hundred million
// occurrences of the sphere in a few kilobytes. `moved` places each reference apart.
std::string NestedCompounds(bool moved)
{
    return std::string("local b = BrepTools()\nlocal s = b:MakeSphere(Vector3(), 1)\n"
                       "for level = 1, 8 do\n  local l = TopoShapeList()\n  for i = 1, 10 do ") +
           (moved ? "l:Add(b:Translate(s, Vector3(i * 3 ^ level, 0, 0)))" : "l:Add(s)") +
           " end\n  s = b:MakeCompound(l)\nend\n";
}

} // namespace

// Walks over every occurrence of a shape's sub-shapes: the memory estimate of a compound of compounds
// of one sphere, its box and the count of its edges for an extrusion each took 12 s at eight levels, ten
// times as long for each level more, and a Boolean, a fillet or a mirror image of it minutes. The
// estimate counts each distinct sub-shape once, the box asks the budget, the count of edges needs no
// walk, and an operation whose walk the memory left cannot afford is not begun.
TEST(UntrustedKernelBudget, NestedCompoundsAreNotWalkedPastTheLimits)
{
    ExpectBoundedAndTheNextRun({
        {"eight levels of compounds, and their box",
         NestedCompounds(false) +
             "local box = s:GetBBox()\n"
             "assert(math.abs(box.maxPt.x - 1) < 1e-3 and math.abs(box.minPt.z + 1) < 1e-3)",
         1, 1.0, 64 * MiB, nullptr},
        {"eight levels of compounds placed apart, and their box",
         NestedCompounds(true) + "local box = s:GetBBox()", 1, 1.0, 64 * MiB,
         "Script stopped: it ran longer than 1 s"},
        {"eight levels of compounds extruded",
         NestedCompounds(false) + "local e = b:Extrude(s, 1, Vector3(0, 0, 1))\nTrace('made')", 1, 1.0,
         64 * MiB, "Script stopped: it needed more than 64 MiB"},
        {"eight levels of compounds cut from a box",
         NestedCompounds(false) + "local c = b:BooleanCut(b:MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, "
                                  "1, 1)), s)\nTrace('made')",
         1, 1.0, 64 * MiB, "Script stopped: it needed more than 64 MiB"},
        {"eight levels of compounds filleted",
         NestedCompounds(false) + "local f = b:Fillet(s, 0.1)\nTrace('made')", 1, 1.0, 64 * MiB,
         "Script stopped: it needed more than 64 MiB"},
        {"eight levels of compounds mirrored",
         NestedCompounds(false) + "local m = b:MakeMirror(s, Vector3(), Vector3(1, 0, 0))\nTrace('made')", 1,
         1.0, 64 * MiB, "Script stopped: it needed more than 64 MiB"},
    });
}

// The memory cap was measured from each run's start: lists kept in globals grew the process by a
// hundred megabytes a run, without end.
TEST(UntrustedKernelBudget, NativeMemoryKeptInGlobalsStaysBounded)
{
    ExpectBoundedAndTheNextRun({
        {"lists kept run after run",
         "KEEP = KEEP or {}\nlocal l = Vector3List()\nfor i = 1, 4e5 do l:Add(Vector3(1, 2, 3)) end\n"
         "KEEP[#KEEP + 1] = l",
         8, 20.0, 32 * MiB, nullptr},
        {"shapes kept run after run",
         "KEEP = KEEP or {}\nlocal b = BrepTools()\n"
         "for i = 1, 1000 do KEEP[#KEEP + 1] = b:MakeBox(Vector3(i, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, "
         "1)) end",
         8, 20.0, 32 * MiB, nullptr},
    });
}

namespace
{

using ZymTest::kUnderAddressChecker;

// The process's resident size in bytes, now ("VmRSS") or at its peak ("VmHWM"); 0 when unknown.
std::size_t Resident(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::size_t(std::stoull(line.substr(prefix.size()))) * 1024;
    return 0;
}

// Starts the peak of the resident size afresh; false when the system does not let it.
bool ResetResidentPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

} // namespace

// The allowance past the cap counted only the Lua heap: beside 190 MiB of points, a long string grew
// the process by 500 MB at a 256 MiB cap, twice the cap. Past it, native memory counts as the cap
// counts it. The peak lasts from the allocation to the next instruction: the kernel's record of the
// resident peak sees it where samples of the heap may miss it (not under the address checker, whose
// shadow and quarantine are resident too).
TEST(UntrustedKernelBudget, TheAllowancePastTheCapCountsNativeMemory)
{
    // 48 MiB of points at a cap of 64 MiB.
    const std::string points =
        "local l, v = Vector3List(), Vector3(1, 2, 3)\nfor i = 1, 1.2e6 do l:Add(v) end\n";
    const std::vector<Row> rows = {
        {"points, then a string repeated", points + "local s = string.rep('x', 44 * 2^20)", 1, 20.0, 64 * MiB,
         "Script stopped: it needed more than 64 MiB"},
    };
    for (const Row& row : rows)
    {
        const std::size_t before = Resident("VmRSS");
        const bool peakKnown = !kUnderAddressChecker && ResetResidentPeak() && before > 0;
        ExpectBoundedAndTheNextRun({row});
        if (peakKnown)
        {
            const std::size_t peak = Resident("VmHWM");
            const std::size_t growth = peak > before ? peak - before : 0;
            EXPECT_LT(growth, row.memory * 3 / 2 + 16 * MiB) << row.name << ": " << growth / MiB << " MiB";
        }
    }
}

// A table kept across runs is regrown in a later run in one step, which finds every key again: with
// keys that collide in the string hash each regrowth replayed the inserts of every earlier run (run 19
// of 22 took 30 s at a 3 s clock, the table about 17 MB, under what is kept between runs). Kept
// tables whose keys take long to walk are dropped before the next run; a modest one stays.
TEST(UntrustedKernelBudget, KeptKeysThatCollideAreDroppedBeforeTheirRegrowth)
{
    ExpectBoundedAndTheNextRun({
        {"a kept table of colliding keys",
         CollidingKeys(2) + "KEEP = KEEP or {}\nlocal t, n = KEEP, KEEPN or 0\n"
                            "while true do n = n + 1 KEEPN = n t[key(n)] = true end",
         36, 0.2, 256 * MiB, "Script stopped: it ran longer than 0.2 s", 0.5},
    });
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state, 20.0, 256 * MiB);
    for (int run = 0; run < 6; ++run)
    {
        LogCapture log;
        EXPECT_TRUE(
            RunScript(Element(), "KEEP = KEEP or {}\nfor i = 1, 2e4 do KEEP[#KEEP + 1] = 'kept ' .. i end"));
        EXPECT_EQ(std::vector<std::string>{}, log.Messages()) << "run " << run;
    }
    LogCapture log;
    EXPECT_TRUE(RunScript(Element(), "Trace(tostring(#KEEP))\nKEEP = nil"));
    EXPECT_EQ(std::vector<std::string>{"120000"}, log.Messages());
}

// The global table is the one table of the system that runs do not get afresh. A script filled it with
// number keys that spread over its slots now and fall in one slot at its next size: the next script's
// first new global regrew it in one step that no limit reaches (6.6 s at a 1 s clock for 2^16 keys),
// and with the system's names removed too, the engine's own work after the script put them back with
// the same regrowth, unbounded, reported as a success. The global table is dropped after such a run,
// with a line; the next script sets its global at once.
TEST(UntrustedKernelBudget, NumberKeysLeftInTheGlobalTableCostNoLaterRun)
{
    // Fills the table G to 2^15 keys, 2^15 slots, with numbers whose hashes differ by multiples of
    // 2^16 - 1: one slot once it has 2^16.
    const std::string global = "local count, pairs, G = 0, pairs, _G\n"
                               "for _ in pairs(G) do count = count + 1 end\n";
    const std::string kept = "KEEP = {}\nlocal count, G = 0, KEEP\n";
    const std::string crafted = "for m = 0, 2 ^ 15 - count - 1 do\n"
                                "  G[2 ^ 52 + (12345 + m * 65535 - 0x43300000) % 2 ^ 32 - 1] = true\n"
                                "end\n";
    const std::string removeNames =
        "local names = {}\n"
        "for k in pairs(G) do if type(k) == 'string' then names[#names + 1] = k end end\n"
        "for i = 1, #names do G[names[i]] = nil end\n";
    const struct
    {
        const char* name;
        std::string script;
        double seconds;
        // Set first by the ordinary script after it.
        const char* next;
    } rows[] = {
        {"the global table", global + crafted, 1.0, "WIDTH = 10\n"},
        {"the global table at a 3 s clock", global + crafted, 3.0, "WIDTH = 10\n"},
        {"the global table, the system's names removed", global + removeNames + crafted, 1.0, "WIDTH = 10\n"},
        {"a kept table", kept + crafted, 1.0, "if KEEP then KEEP.width = 10 end\n"},
    };
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Limits limits(*state, row.seconds, 256 * MiB);
        PeakHeap peak;
        {
            LogCapture log;
            RunClock clock;
            EXPECT_TRUE(RunScript(Element(), row.script));
            clock.Stop();
            // The script, then the engine's own work after it.
            EXPECT_LT(clock.Seconds(), row.seconds + clock.Margin(1.0));
        }
        LogCapture log;
        RunClock clock;
        const auto element = Element();
        EXPECT_TRUE(RunScript(element, row.next + std::string(kOrdinaryScript)));
        clock.Stop();
        EXPECT_LT(clock.Seconds(), row.seconds + clock.Margin(1.0));
        EXPECT_EQ(1, element->m_pReturnShapes->GetSize());
        EXPECT_LT(peak.Growth(), 64 * MiB) << peak.Growth() / MiB << " MiB";
        EXPECT_TRUE(RunScript(Element(), "WIDTH, KEEP = nil, nil"));
        state->GarbageCollect();
    }
    // Number keys of ordinary scripts stay, in the global table and in kept tables of a few MiB.
    Limits limits(*state, 20.0, 256 * MiB);
    EXPECT_TRUE(RunScript(Element(), "for i = 1, 2000 do _G[i + 0.5] = i end\n"
                                     "KEEP = {}\nfor i = 1, 1e5 do KEEP[i / 7] = i KEEP[-i] = i end"));
    LogCapture log;
    EXPECT_TRUE(RunScript(Element(), "Trace(tostring(_G[1000.5]) .. ' ' .. tostring(KEEP[-1e5]))\n"
                                     "for i = 1, 2000 do _G[i + 0.5] = nil end\nKEEP = nil"));
    EXPECT_EQ(std::vector<std::string>{"1000 100000"}, log.Messages());
}

// The global table's keys are priced at the one calibrated cost of a step along a chain of keys, as a
// chunk's constants are: number keys that share one slot at the table's next size, 15,000 of them
// (some 1.1 * 10^8 steps for the regrowth), take longer than the second a 4 s clock leaves the check
// at that price, and are dropped after the run with a line; at half that price they were kept, and a
// later run's regrowth on a loaded machine outlasted its share. 8,000 of them (3.2 * 10^7 steps) stay.
TEST(UntrustedKernelBudget, TheGlobalTablesKeysArePricedAsAChunksConstants)
{
    const auto crafted = [](int count)
    {
        return "local G = _G\nfor m = 0, " + std::to_string(count - 1) +
               " do\n"
               "  G[2 ^ 52 + (12345 + m * 65535 - 0x43300000) % 2 ^ 32 - 1] = true\n"
               "end\n";
    };
    const char* const countKeys = "local n = 0\nfor k in pairs(_G) do if type(k) == 'number' then n = n + 1 "
                                  "end end\nTrace(tostring(n))";
    const struct
    {
        const char* name;
        int count;
        bool dropped;
    } rows[] = {
        {"15,000 keys in one slot at the next size", 15000, true},
        {"8,000 keys in one slot at the next size", 8000, false},
    };
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state, 4.0, 256 * MiB);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        {
            LogCapture log;
            EXPECT_TRUE(RunScript(Element(), crafted(row.count)));
            if (row.dropped)
                EXPECT_TRUE(ZymTest::LoggedExactly(
                    log, {"Script globals dropped after this run: the global table's keys "
                          "would take longer than 1 s to walk or to regrow"}))
                    << ::testing::PrintToString(log.Messages());
            else
                EXPECT_EQ(std::vector<std::string>{}, log.Messages());
        }
        LogCapture log;
        EXPECT_TRUE(RunScript(Element(), countKeys));
        EXPECT_EQ(std::vector<std::string>{row.dropped ? "0" : std::to_string(row.count)}, log.Messages());
        EXPECT_TRUE(
            RunScript(Element(), "for k in pairs(_G) do if type(k) == 'number' then _G[k] = nil end end"));
    }
}

// Shapes a script made and dropped counted against the cap until a collection freed them, which the
// collector, pacing itself by the Lua heap, did not run: a loop that held one wire at a time was
// stopped as one that needed more than the cap. So were points made and dropped beside a list held:
// what the binding allocates for each is freed by its finalizer and counted by no meter, only by the
// process heap, whose growth stopped the run without a collection first. Points kept past the cap
// are still stopped.
TEST(UntrustedKernelBudget, ShapesMadeAndDroppedDoNotCountOnceNoScriptHoldsThem)
{
    ExpectBoundedAndTheNextRun({
        {"points made and dropped", "for i = 1, 1e6 do local v = Vector3(i, 0, 0) end", 1, 20.0, 4 * MiB,
         nullptr},
        {"points made and dropped beside a list held",
         "local l = Vector3List()\nfor i = 1, 4e5 do l:Add(Vector3(1, 2, 3)) end\n"
         "for i = 1, 1e6 do local v = Vector3(i, 0, 0) end",
         1, 20.0, 24 * MiB, nullptr},
        {"points kept past the cap", "KEEP = {}\nfor i = 1, 1e7 do KEEP[i] = Vector3(i, 0, 0) end", 1, 20.0,
         32 * MiB, "Script stopped: it needed more than 32 MiB"},
        {"wires of 20,000 edges made and dropped",
         "local l, b = Vector3List(), BrepTools()\nfor i = 0, 2e4 do l:Add(Vector3(i * 0.001, i % 2, 0)) "
         "end\n"
         "for i = 1, 8 do local wire = b:MakePolyline(l) end",
         1, 20.0, 32 * MiB, nullptr},
        {"boxes made and dropped, their lists kept",
         "KEEP = {}\nlocal b = BrepTools()\n"
         "for i = 1, 20 do local l = TopoShapeList() KEEP[1] = l\n"
         "  for k = 1, 500 do l:Add(b:MakeBox(Vector3(k, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1))) end\n"
         "end",
         1, 20.0, 16 * MiB, nullptr},
    });
}

// Memory the meter did not see: a shape list repeating one box, kept in a global, grew the process
// by its entries every run (a shape is counted once however many entries hold it); so did splines
// kept run after run (their poles are far above what a vertex or an edge takes); a text handed to
// the API was widened whole before anything was asked, past the cap, and the call succeeded.
TEST(UntrustedKernelBudget, NativeMemoryOutsideShapesAndListsIsCounted)
{
    ExpectBoundedAndTheNextRun({
        {"shape lists of one box kept run after run",
         "KEEP = KEEP or {}\nlocal b = BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, 1, 1))\n"
         "local l = TopoShapeList()\nfor i = 1, 3e5 do l:Add(b) end\nKEEP[#KEEP + 1] = l",
         8, 20.0, 32 * MiB, nullptr},
        {"splines kept run after run",
         "KEEP = KEEP or {}\nlocal l = Vector3List()\nfor i = 1, 2e5 do l:Add(Vector3(i, math.sin(i), 0)) "
         "end\n"
         "KEEP[#KEEP + 1] = BrepTools():MakeSpline(l)",
         20, 20.0, 96 * MiB, nullptr},
        {"a long text traced", "Trace(string.rep('x', 9e7))", 1, 20.0, 256 * MiB,
         "Script stopped: it needed more than 256 MiB"},
        {"a long text set in a parameter",
         "theParameterSet:FindParameter('Name'):SetString(string.rep('x', 9e7))", 1, 20.0, 256 * MiB,
         "Script stopped: it needed more than 256 MiB"},
        // A message box shows the start of its text.
        {"a long text in a message box", "MessageBox('caption', string.rep('x', 9e7))", 1, 20.0, 256 * MiB,
         nullptr},
    });
}

// A script's text handed to the host through a function that takes a C string was cut at its first zero
// byte: a traced line, a parameter's text and a message box lost what followed, a parameter looked up
// by a name with a zero byte inside found the one named by its start, and so did a material by a
// preset's name; an error naming a key lost what followed in it, and a texture kept the zero byte in
// its names. The host takes all of it, each zero byte as U+FFFD.
TEST(UntrustedKernelBudget, ScriptTextHandedToTheHostIsTakenWhole)
{
    ASSERT_TRUE(LuaState());
    const struct
    {
        const char* name;
        const char* script;
        std::wstring traced;
    } rows[] = {
        {"a traced line", "Trace('a\\0b')", L"a\uFFFDb"},
        {"a parameter's text",
         "local p = theParameterSet:FindParameter('Name')\np:SetString('x\\0y')\nTrace(p:AsString())",
         L"x\uFFFDy"},
        {"a parameter looked up by a name that holds a zero byte",
         "Trace(tostring(theParameterSet:FindParameter('Name\\0tail'):IsNull()))", L"true"},
        {"a traced line without zero bytes", "Trace('caf\xC3\xA9')", L"caf\u00E9"},
        {"a material named by a preset's name and more, which is no preset",
         "Trace(tostring(Material('gold\\0tail'):GetShininess() == Material():GetShininess()))", L"true"},
        {"a texture's name and file name",
         "local t = Texture()\nt:SetName('a\\0b')\nt:SetFileName('c\\0d')\n"
         "Trace(tostring(t:GetName() == 'a\\239\\191\\189b' and t:GetFileName() == 'c\\239\\191\\189d'))",
         L"true"},
        // Each error below ends in a line of its own, taken from after its position.
        {"a key set on a class, named in the error",
         "local ok, e = pcall(function() BrepTools['x\\0y'] = 1 end)\nTrace((e:gsub('^.-:%d+: ', '')))",
         L"class 'BrepTools' is read-only: 'x\uFFFDy' cannot be set"},
        {"a binding's name set on an object, named in the error",
         "local ok, e = pcall(function() BrepTools()['__x\\0y'] = 1 end)\nTrace((e:gsub('^.-:%d+: ', '')))",
         L"'__x\uFFFDy' cannot be set on a BrepTools value"},
        {"a binding's name read from a class, named in the error",
         "local ok, e = pcall(function() return BrepTools['__x\\0y'] end)\nTrace((e:gsub('^.-:%d+: ', '')))",
         L"no static '__x\uFFFDy' in class 'BrepTools'"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture log;
        RunScript(Element(), row.script);
        std::vector<std::wstring> traced;
        for (std::size_t i = 0; i < log.Messages().size(); ++i)
            if (log.Levels()[i] == LOG_TRACE)
                traced.push_back(log.WideMessages()[i]);
        EXPECT_EQ(std::vector<std::wstring>{row.traced}, traced) << ::testing::PrintToString(log.Messages());
    }
    auto box = std::make_shared<RecordingBox>();
    AMessageBoxService::SetService(box);
    EXPECT_TRUE(RunScript(Element(), "MessageBox('c\\0d', 'e\\0f')"));
    AMessageBoxService::SetService(nullptr);
    ASSERT_EQ(1u, box->shown.size());
    EXPECT_EQ(L"c\uFFFDd", box->shown[0].first);
    EXPECT_EQ(L"e\uFFFDf", box->shown[0].second);
}

// A script that left the Lua heap nearly full made every later script fail until the program ended;
// after earlier runs, in a program that holds the engine's code twice (this test program links it and
// loads the plug-in that holds it too), it still did: the first global table stayed in a slot of the
// other copy when the kept globals were dropped.
TEST(UntrustedKernelBudget, AFullHeapLeftByOneScriptIsNotTheNextOnesBudget)
{
    ExpectBoundedAndTheNextRun({
        {"an ordinary script first", "x = 1", 1, 20.0, 32 * MiB, nullptr},
        {"strings kept to the cap",
         // Each text is a string of its own, and none is garbage: the heap is full to the last few kilobytes.
         "KEEP = {}\nlocal ok = pcall(function() for i = 1, 1e9 do KEEP[i] = string.rep('x', 1000) end end)",
         1, 20.0, 32 * MiB, "Script stopped: it needed more than 32 MiB"},
    });
    // The line says why, once.
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    Limits limits(*state, 20.0, 32 * MiB);
    EXPECT_TRUE(
        RunScript(Element(), "KEEP = {}\nfor i = 1, 2e4 do KEEP[i] = string.rep('x', 1000) .. i end"));
    LogCapture log;
    EXPECT_TRUE(RunScript(Element(), "Trace(tostring(KEEP))"));
    ASSERT_EQ(2u, log.Messages().size()) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(0u, log.Messages()[0].find(kDropped)) << log.Messages()[0];
    EXPECT_NE(std::string::npos, log.Messages()[0].find("MiB, more than the 8 MiB kept between runs"))
        << log.Messages()[0];
    EXPECT_EQ(LOG_ERROR, log.Levels()[0]);
    EXPECT_EQ("nil", log.Messages()[1]);
}

namespace
{

// The lines the log file gained while `work` ran.
template <class Work> std::vector<std::string> LogFileLines(Work&& work)
{
    const std::string logFile = AStringUtil::W2Utf8(ALog::Instance().GetFileName());
    std::error_code error;
    const std::uintmax_t start = std::filesystem::file_size(logFile, error);
    work();
    std::vector<std::string> lines;
    std::ifstream log(logFile, std::ios::binary);
    log.seekg(error ? 0 : static_cast<std::streamoff>(start));
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// A result of a few hundred large spheres, made in a moment, kept the designer converting it for its
// display for ten minutes.
TEST(UntrustedKernelBudget, TheDisplayOfOneResultIsBounded)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    const auto element = Element();
    ASSERT_TRUE(RunScript(element,
                          "for i = 1, 100 do theReturn:AddShape(BrepTools():MakeSphere(Vector3(i, 0, 0), "
                          "288)) end"));
    ASSERT_EQ(100, element->m_pReturnShapes->GetSize());
    const auto shapes = element->m_pReturnShapes->GetShapes();
    std::shared_ptr<AEntity> entity;
    RunClock clock;
    const std::vector<std::string> lines =
        LogFileLines([&] { entity = ATopoShapeConvert::Convert(shapes, 0.1); });
    clock.Stop();
    EXPECT_LT(clock.Seconds(), clock.Margin(20.0));
    // The spheres past the budget are shown together, as the one box of them all.
    const auto group = std::dynamic_pointer_cast<AGroupEntity>(entity);
    ASSERT_TRUE(group);
    ASSERT_FALSE(group->GetAll().empty());
    EXPECT_LT(group->GetAll().size(), 100u);
    const auto rest = std::dynamic_pointer_cast<ATopoEntity>(group->GetAll().back());
    ASSERT_TRUE(rest);
    EXPECT_FALSE(rest->GetFaces());
    ASSERT_TRUE(rest->GetEdges());
    EXPECT_EQ(12u, rest->GetEdges()->GetItems().size());
    ASSERT_EQ(1u, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_EQ(0u, lines[0].find("The display reached its budget of 2000000 triangles or 5 s: ")) << lines[0];

    // One budget for everything converted while a scope is in force, as for one run of a document.
    const std::list<std::shared_ptr<ATopoShape>> half(std::next(shapes.begin(), 50), shapes.end());
    RunClock again;
    const std::vector<std::string> scoped = LogFileLines(
        [&]
        {
            const ATopoShapeConvert::Budget run;
            ATopoShapeConvert::Convert(
                std::list<std::shared_ptr<ATopoShape>>(shapes.begin(), std::next(shapes.begin(), 50)), 0.1);
            ATopoShapeConvert::Convert(half, 0.1);
        });
    again.Stop();
    EXPECT_LT(again.Seconds(), again.Margin(20.0));
    ASSERT_EQ(1u, scoped.size()) << ::testing::PrintToString(scoped);

    // The ordinary script runs and is shown as before.
    const auto box = Element();
    ASSERT_TRUE(RunScript(box, kOrdinaryScript));
    ASSERT_EQ(1, box->m_pReturnShapes->GetSize());
    EXPECT_TRUE(ATopoShapeConvert::Convert(box->m_pReturnShapes->GetShapes(), 0.1));
}

namespace
{

// The ordinary script's box is shown with its faces by a conversion of its own.
void ExpectTheOrdinaryResultShown()
{
    const auto box = Element();
    ASSERT_TRUE(RunScript(box, kOrdinaryScript));
    ASSERT_EQ(1, box->m_pReturnShapes->GetSize());
    const auto shown = std::dynamic_pointer_cast<ATopoEntity>(
        ATopoShapeConvert::Convert(box->m_pReturnShapes->GetShapes(), 0.1));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->GetFaces());
    EXPECT_EQ(6u, shown->GetFaces()->GetItems().size());
}

} // namespace

// Results made in a moment whose display the budget did not bound: the points of edges were not
// counted, each occurrence of a face copied its mesh and was counted only once the whole shape was,
// and every shape past the budget had a box entity of its own. Each took ten seconds or more and
// gigabytes.
TEST(UntrustedKernelBudget, TheDisplayStopsInsideOneShapeAndShowsTheRestAsOneBox)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    struct Case
    {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"a compound of 30,000 circles",
         "local l, b = TopoShapeList(), BrepTools()\n"
         "for i = 1, 30000 do l:Add(b:MakeCircle(Vector3(i, 0, 0), 5000, Vector3(0, 0, 1))) end\n"
         "theReturn:AddShape(b:MakeCompound(l))"},
        // Fewer: the mesher, which has nothing to do without faces, is done before the clock ends it.
        {"a compound of 12,000 circles",
         "local l, b = TopoShapeList(), BrepTools()\n"
         "for i = 1, 12000 do l:Add(b:MakeCircle(Vector3(i, 0, 0), 5000, Vector3(0, 0, 1))) end\n"
         "theReturn:AddShape(b:MakeCompound(l))"},
        {"a compound of 20,000 references to one sphere",
         "local l, b = TopoShapeList(), BrepTools()\nlocal s = b:MakeSphere(Vector3(), 100)\n"
         "for i = 1, 20000 do l:Add(s) end\ntheReturn:AddShape(b:MakeCompound(l))"},
        {"eight levels of compounds of ten references to one sphere",
         NestedCompounds(false) + "theReturn:AddShape(s)"},
        {"one box returned 1,500,000 times",
         "local box = BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, 1, 1))\n"
         "for i = 1, 1.5e6 do theReturn:AddShape(box) end"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::list<std::shared_ptr<ATopoShape>> shapes;
        {
            Limits limits(*state, 120.0, std::size_t(2) << 30);
            const auto element = Element();
            ASSERT_TRUE(RunScript(element, c.script));
            shapes = element->m_pReturnShapes->GetShapes();
        }
        ASSERT_FALSE(shapes.empty());
        std::shared_ptr<AEntity> entity;
        RunClock clock;
        std::size_t growth = 0;
        const std::vector<std::string> lines = LogFileLines(
            [&]
            {
                PeakHeap peak;
                entity = ATopoShapeConvert::Convert(shapes, 0.1);
                growth = peak.Growth();
            });
        clock.Stop();
        EXPECT_LT(clock.Seconds(), clock.Margin(20.0));
        // Two million triangles or points take a few hundred bytes each at the most.
        EXPECT_LT(growth, 640 * MiB) << growth / MiB << " MiB";
        ASSERT_TRUE(entity);
        if (const auto group = std::dynamic_pointer_cast<AGroupEntity>(entity))
        {
            EXPECT_LT(group->GetAll().size(), 100000u);
        }
        // Beside the line a large shape's coarser mesh may write.
        const auto budgetLine = [](const std::string& line)
        { return line.find("The display reached its budget of 2000000 triangles or 5 s: ") == 0; };
        EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), budgetLine))
            << ::testing::PrintToString(lines);
        entity.reset();
        shapes.clear();
        ExpectTheOrdinaryResultShown();
    }
}

// One run of a document holds one display budget; once the display had spent it, the kernel calls of
// every script run after it in that run stopped at once too, and gave empty results.
TEST(UntrustedKernelBudget, ASpentDisplayBudgetStopsNoScript)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    const auto spheres = Element();
    ASSERT_TRUE(RunScript(
        spheres, "local l, b = TopoShapeList(), BrepTools()\nlocal s = b:MakeSphere(Vector3(), 100)\n"
                 "for i = 1, 20000 do l:Add(s) end\ntheReturn:AddShape(b:MakeCompound(l))"));
    const ATopoShapeConvert::Budget run;
    ATopoShapeConvert::Convert(spheres->m_pReturnShapes->GetShapes(), 0.1);

    const auto cut = Element();
    LogCapture log;
    ASSERT_TRUE(RunScript(cut, "local b = BrepTools()\n"
                               "theReturn:AddShape(b:BooleanCut(b:MakeBox(Vector3(), Vector3(0, 0, 1), "
                               "Vector3(10, 10, 10)), b:MakeSphere(Vector3(), 5)))"));
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    ASSERT_EQ(1, cut->m_pReturnShapes->GetSize());
    const auto shape = cut->m_pReturnShapes->GetShapes().front();
    ASSERT_TRUE(shape);
    EXPECT_NEAR(10, shape->GetBBox().getMaximum().x - shape->GetBBox().getMinimum().x, 1e-6);
    // The budget was spent: in this run the result is shown as its box.
    const auto shown = std::dynamic_pointer_cast<ATopoEntity>(ATopoShapeConvert::Convert(shape, 0.1));
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->GetFaces());
}

namespace
{

// A script that builds an input at a size no random statement reaches, then hands it to one call.
struct Probe
{
    const char* name;
    std::string script;
    std::size_t memory; // the run's cap
    double seconds;     // the run's clock: long enough to build the input on a slow machine
};

// The probes of the hostile-script generator, each run under small limits as a received document runs
// it: the run ends within its clock, with at most a level-2 line that names the script's line; the process
// heap grows by little more than the cap; what the script returned is shown within the display's budget;
// and the ordinary script run next is shown as before.
void ExpectEachProbeBounded(const std::vector<Probe>& probes)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    for (const Probe& probe : probes)
    {
        SCOPED_TRACE(probe.name);
        std::list<std::shared_ptr<ATopoShape>> shapes;
        {
            Limits limits(*state, probe.seconds, probe.memory);
            PeakHeap peak;
            LogCapture log;
            const auto element = Element();
            RunClock clock;
            const bool good = RunScript(element, probe.script);
            clock.Stop();
            EXPECT_LT(clock.Seconds(), probe.seconds + clock.Margin(3.0));
            const std::string line = FirstError(log);
            EXPECT_TRUE(line.empty() || line.find("script:") == 0) << line;
            // A probe stopped at a limit failed its run; one that ran to its end did not.
            EXPECT_EQ(line.empty(), good) << line;
            const std::size_t growth = peak.Growth();
            EXPECT_LT(growth, probe.memory * 3 / 2 + 16 * MiB) << growth / MiB << " MiB";
            shapes = element->m_pReturnShapes->GetShapes();
        }
        if (!shapes.empty())
        {
            PeakHeap peak;
            RunClock clock;
            ATopoShapeConvert::Convert(shapes, 0.1);
            clock.Stop();
            EXPECT_LT(clock.Seconds(), clock.Margin(20.0));
            const std::size_t growth = peak.Growth();
            EXPECT_LT(growth, 640 * MiB) << growth / MiB << " MiB";
        }
        shapes.clear();
        state->GarbageCollect();
        ExpectTheOrdinaryResultShown();
    }
}

} // namespace

// Inputs far larger than the hostile-script generator's random statements make, each for one call that
// may run in native code: sorting, loading a chunk, the kernel's operations, lists and strings handed to
// the API, and the display of what a script returns.
TEST(UntrustedKernelBudget, ProbesAtSizesNoRandomStatementReachesStayBounded)
{
    constexpr std::size_t cap = 64 * MiB;
    ExpectEachProbeBounded({
        {"table.sort killer", MedianOfThreeKiller(150000) + "table.sort(value)", cap, 0.5},
        {"colliding string constants", CollidingConstants(131072) + "load(text)", cap, 0.5},
        {"2-D fillet of a 3,000-sided face",
         Polygon("p", 3000, 100) + "local b = BrepTools()\ntheReturn:AddShape(b:Fillet(b:MakeFace(p), 0.01))",
         cap, 0.5},
        {"chamfer of an extruded 700-sided face",
         Polygon("p", 700, 100) + "local b = BrepTools()\n"
                                  "local solid = b:Extrude(b:MakeFace(p), 10, Vector3(0, 0, 1))\n"
                                  "theReturn:AddShape(b:Chamfer(solid, 0.01, 0.01))",
         cap, 0.5},
        {"sweep of a 400-sided profile along a 400-segment path",
         Polygon("p", 400, 1) +
             "local path = Vector3List()\n"
             "for i = 0, 400 do path:Add(Vector3(5 - 5 * math.cos(i / 40), 0, i / 2)) end\n"
             "local b = BrepTools()\n"
             "theReturn:AddShape(b:Sweep(p, b:MakePolyline(path)))",
         cap, 0.5},
        {"revolution of a 300,000-segment polyline",
         "local l = Vector3List()\nfor i = 0, 300000 do l:Add(Vector3(10 + i % 2, 0, i * 0.001)) end\n"
         "local b = BrepTools()\n"
         "theReturn:AddShape(b:Revol(b:MakePolyline(l), Vector3(), Vector3(0, 0, 1), 2 * math.pi))",
         cap, 3.0},
        {"compound of 30,000 circles",
         "local l, b = TopoShapeList(), BrepTools()\n"
         "for i = 1, 30000 do l:Add(b:MakeCircle(Vector3(i, 0, 0), 5000, Vector3(0, 0, 1))) end\n"
         "theReturn:AddShape(b:MakeCompound(l))",
         cap, 3.0},
        {"a TopoShapeList of one shape three million times",
         "local l = TopoShapeList()\n"
         "local box = BrepTools():MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, 1, 1))\n"
         "for i = 1, 3e6 do l:Add(box) end\n"
         "theReturn:AddShape(BrepTools():MakeCompound(l))",
         cap, 5.0},
        // The string itself fits in the cap; its copies on the way into the log must count too.
        {"a long Trace", "Trace(string.rep('x', 9e7))", 128 * MiB, 0.5},
    });
}

// A sphere or cylinder of radius 1e300 was built in a moment, and its mesh for the display then grew the
// designer to 8 GB over most of a minute: the mesher asks its budget between steps, and one step on a
// shape near the kernel's infinite (2e100) does not end. A size from 2e100 on is refused with a line
// naming the operation and the argument; a shape made past the display's coordinates in another way (a
// scale) is not meshed. Each regeneration, its run and its display, ends within the run's clock and the
// display's, and the process grows by about the cap at most.
TEST(UntrustedKernelBudget, SizesPastTheKernelsInfiniteStayInsideTheLimits)
{
    ALuaState* state = LuaState();
    ASSERT_TRUE(state);
    const double seconds = 5.0;
    const std::size_t cap = 256 * MiB;
    const Limits limits(*state, seconds, cap);
    // Regenerates a component whose script adds the shape `call` makes: the first line at the level of
    // errors and failed checks, and the shapes of the model, once the run and the display held their
    // limits.
    const auto regenerate = [&](const std::string& call, std::string& line) -> std::size_t
    {
        ADocument document;
        document.New();
        auto element = std::make_shared<AProceduralElement>();
        element->GetGeometryScript()->m_Language = L"Lua";
        element->GetGeometryScript()->m_Content = AStringUtil::Utf82W(
            "local t, O, Z = BrepTools(), Vector3(0, 0, 0), Vector3(0, 0, 1)\ntheReturn:AddShape(" + call +
            ")\n");
        document.AddElement(element, false);
        LogCapture log;
        PeakHeap peak;
        RunClock clock;
        document.RegenElement(element, 2u);
        clock.Stop();
        // The run's clock, then the display's five seconds.
        EXPECT_LT(clock.Seconds(), seconds + 5.0 + clock.Margin(3.0));
        const std::size_t growth = peak.Growth();
        EXPECT_LT(growth, cap * 3 / 2 + 16 * MiB) << growth / MiB << " MiB";
        line.clear();
        for (std::size_t i = 0; i < log.Messages().size() && line.empty(); ++i)
            if (log.Levels()[i] >= LOG_ERROR)
                line = log.Messages()[i];
        return element->GetTopoShapes().size();
    };

    const struct
    {
        // The call, with X where the size goes, and the start of its refusal of a size from 2e100 on.
        const char* call;
        const char* refusal;
    } operations[] = {
        {"t:MakeSphere(O, X)", "MakeSphere: Radius should be less than 2e+100"},
        {"t:MakeCylinder(O, Z, X, 10, 360)", "MakeCylinder: Radius should be less than 2e+100"},
        {"t:MakeCylinder(O, Z, 10, X, 360)", "MakeCylinder: Height should be less than 2e+100"},
        {"t:MakeCone(O, Z, X, 10, 0, 360)", "MakeCone: Radius should be less than 2e+100"},
        {"t:MakeBox(O, Z, Vector3(X, X, X))", "MakeBox: Size should be less than 2e+100"},
        {"t:Extrude(t:MakeCircle(O, 10, Z), X, Z)", "Extrude: Length should be less than 2e+100"},
        {"t:MakeCircle(O, X, Z)", "MakeCircle: Radius should be less than 2e+100"},
        {"t:Scale(t:MakeSphere(O, 10), O, X / 10)", "Scale: Factor should be less than 2e+100"},
    };
    const struct
    {
        const char* text;
        bool refused;
    } sizes[] = {{"1e7", false}, {"1e100", false}, {"1e150", true}, {"1e300", true}};
    for (const auto& operation : operations)
        for (const auto& size : sizes)
        {
            std::string call = operation.call;
            for (std::size_t at = call.find('X'); at != std::string::npos; at = call.find('X'))
                call.replace(at, 1, size.text);
            SCOPED_TRACE(call);
            std::string line;
            const std::size_t shapes = regenerate(call, line);
            if (size.refused)
            {
                EXPECT_EQ(0u, line.find(std::string("script:2: ") + operation.refusal)) << line;
                EXPECT_EQ(0u, shapes);
            }
            else if (line.empty())
                EXPECT_EQ(1u, shapes);
            else
                // The kernel's own refusal of a size it cannot build (a box or cone of 1e100).
                EXPECT_NE(std::string::npos, line.find(": the kernel could not build the shape")) << line;
        }

    // A shape scaled past the kernel's infinite by arguments each below it is refused by the scale.
    std::string line;
    EXPECT_EQ(0u, regenerate("t:Scale(t:MakeSphere(O, 1e90), O, 1e60)", line));
    EXPECT_EQ(0u, line.find("script:2: Scale: the result would reach 1e+150 in size")) << line;
    // One past the display's coordinates but inside the kernel's (a sphere of 1e50) is the model, and is
    // not meshed.
    EXPECT_EQ(1u, regenerate("t:Scale(t:MakeSphere(O, 1e30), O, 1e20)", line));
    EXPECT_EQ("", line);
}

namespace
{

// How a component's regeneration, with its display, ended in a process of its own.
struct Regenerated
{
    std::string end;    // as RunForked tells it: "exit 0" when the child held its limits
    std::string line;   // the first line at the level of errors and failed checks
    std::size_t shapes; // of the model
    std::size_t faces;  // shown for the model
};

// Regenerates a component of that script in a forked child, under the run's clock and memory cap. The
// child ends with 2 when the regeneration and its display took longer than the run's clock and the
// display's five seconds, with 3 when the process grew by more than the cap allows.
Regenerated RegenerateForked(const std::string& script, double seconds, std::size_t cap)
{
    Regenerated outcome{"no pipe", "", 0, 0};
    int pipe[2];
    if (::pipe(pipe) != 0)
        return outcome;
    outcome.end = ZymTest::RunForked(
        [&]() -> int
        {
            ::close(pipe[0]);
            ALuaState* state = LuaState();
            if (!state)
                return 4;
            const Limits limits(*state, seconds, cap);
            ADocument document;
            document.New();
            auto element = std::make_shared<AProceduralElement>();
            element->GetGeometryScript()->m_Language = L"Lua";
            element->GetGeometryScript()->m_Content = AStringUtil::Utf82W(script);
            document.AddElement(element, false);
            LogCapture log;
            PeakHeap peak;
            RunClock clock;
            document.RegenElement(element, 2u);
            clock.Stop();
            const std::size_t growth = peak.Growth();
            std::size_t faces = 0;
            for (const std::shared_ptr<ATopoShape>& shape : element->GetTopoShapes())
            {
                const auto shown =
                    std::dynamic_pointer_cast<ATopoEntity>(ATopoShapeConvert::Convert(shape, 0.1));
                if (shown && shown->GetFaces())
                    faces += shown->GetFaces()->GetItems().size();
            }
            std::string line;
            for (std::size_t i = 0; i < log.Messages().size() && line.empty(); ++i)
                if (log.Levels()[i] >= LOG_ERROR)
                    line = log.Messages()[i];
            const std::string told = line + "\n" + std::to_string(element->GetTopoShapes().size()) + "\n" +
                                     std::to_string(faces) + "\n";
            if (::write(pipe[1], told.data(), told.size()) != ssize_t(told.size()))
                return 5;
            if (clock.Seconds() > seconds + 5.0 + clock.Margin(3.0))
                return 2;
            return growth < cap * 3 / 2 + 16 * MiB ? 0 : 3;
        },
        120);
    ::close(pipe[1]);
    std::string told;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, std::size_t(got));
    ::close(pipe[0]);
    std::istringstream lines(told);
    std::string shapes, faces;
    if (std::getline(lines, outcome.line) && std::getline(lines, shapes) && std::getline(lines, faces))
    {
        outcome.shapes = std::stoul(shapes);
        outcome.faces = std::stoul(faces);
    }
    return outcome;
}

} // namespace

// What an operation makes may lie past what the kernel holds whatever its arguments: a sphere of 1e99
// scaled by 1e99 three times got a box at NaN, which was reported as a unit box, and the display's mesher
// crashed the process. Each chain is regenerated as a component, with its display, in a process of its
// own: the process ends by itself within the run's clock and memory; a result that reaches the kernel's
// infinite (2e100), or that no finite box holds, fails its operation with a line naming it; one inside the
// kernel is the model and is shown as far as the display can bound it; ordinary parts are shown whole.
TEST(UntrustedKernelBudget, ResultsPastTheKernelsInfiniteFailTheirOperation)
{
    ASSERT_TRUE(LuaState());
    // The host has shown a part before, as a designer has: its children inherit a kernel whose pool has
    // run, and the process's exit handlers would take that pool apart in a child that ran them.
    ExpectTheOrdinaryResultShown();
    const std::string prelude = "local t, O, Z = BrepTools(), Vector3(0, 0, 0), Vector3(0, 0, 1)\n";
    const std::string scaled =
        "local s = t:MakeSphere(O, 1e99)\nfor i = 1, N do s = t:Scale(s, O, 1e99) end\n";
    const auto times = [&](const char* n)
    {
        std::string text = scaled;
        text.replace(text.find('N'), 1, n);
        return text;
    };
    const struct
    {
        const char* name;
        std::string script; // from line 2 on
        const char* line;   // the start of the first failure, after "script:"; empty for a good run
        std::size_t shapes;
        std::size_t faces;
    } rows[] = {
        {"a sphere of 1e99 scaled by 1e99 three times", times("3") + "theReturn:AddShape(s)\n",
         "3: Scale: the result would reach 1e+198 in size", 0, 0},
        {"a sphere of 1e99 scaled by 1e99 four times", times("4") + "theReturn:AddShape(s)\n",
         "3: Scale: the result would reach 1e+198 in size", 0, 0},
        {"a sphere translated by 1e99 three times",
         "local s = t:MakeSphere(O, 10)\nfor i = 1, 3 do s = t:Translate(s, Vector3(1e99, 0, 0)) end\n"
         "theReturn:AddShape(s)\n",
         "", 1, 0},
        {"a sphere translated by offsets 1e99 times as far each time",
         "local s, d = t:MakeSphere(O, 10), 1e99\n"
         "for i = 1, 3 do s = t:Translate(s, Vector3(d, 0, 0)) d = d * 1e99 end\ntheReturn:AddShape(s)\n",
         "3: Translate: the result would reach 1e+198 in size", 0, 0},
        {"a Boolean of two scaled spheres",
         "local a, b = t:MakeSphere(O, 1e99), t:MakeSphere(Vector3(1e99, 0, 0), 1e99)\n"
         "for i = 1, 3 do a, b = t:Scale(a, O, 1e99), t:Scale(b, O, 1e99) end\n"
         "theReturn:AddShape(t:BooleanAdd(a, b))\n",
         "3: Scale: the result would reach 1e+198 in size", 0, 0},
        {"a face of radius 1e99 extruded by 1e99 along a direction of 1e99",
         "theReturn:AddShape(t:Extrude(t:Scale(t:MakeFace(t:MakeCircle(O, 1, Z)), O, 1e99), 1e99, Vector3(0, "
         "0, 1e99)))\n",
         "2: Extrude: ", 0, 0},
        {"a face of radius 1e99 extruded by 1e99 along Z",
         "theReturn:AddShape(t:Extrude(t:Scale(t:MakeFace(t:MakeCircle(O, 1, Z)), O, 1e99), 1e99, Z))\n", "",
         1, 0},
        {"a compound of a scaled sphere and a box",
         times("3") + "local l = TopoShapeList()\nl:Add(t:MakeBox(O, Z, Vector3(10, 10, 10)))\nl:Add(s)\n"
                      "theReturn:AddShape(t:MakeCompound(l))\n",
         "3: Scale: the result would reach 1e+198 in size", 0, 0},
        {"a compound of a sphere of 1e99 and a box",
         "local l = TopoShapeList()\nl:Add(t:MakeSphere(O, 1e99))\nl:Add(t:MakeBox(O, Z, Vector3(10, 10, "
         "10)))\n"
         "theReturn:AddShape(t:MakeCompound(l))\n",
         "", 1, 6},
        {"a box scaled, moved, turned and mirrored",
         "local s = t:Scale(t:MakeBox(O, Z, Vector3(10, 20, 30)), O, 2)\n"
         "s = t:Rotation(t:Translate(s, Vector3(100, 0, 0)), Z, 30)\n"
         "theReturn:AddShape(t:MakeMirror(s, O, Vector3(1, 0, 0)))\n",
         "", 1, 6},
        {"a box with a hole cut through it",
         "local pin = t:Extrude(t:MakeFace(t:MakeCircle(Vector3(20, 20, -5), 5, Z)), 20, Z)\n"
         "theReturn:AddShape(t:BooleanCut(t:MakeBox(O, Z, Vector3(40, 40, 10)), pin))\n",
         "", 1, 7},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Regenerated outcome = RegenerateForked(prelude + row.script, 5.0, 256 * MiB);
        EXPECT_EQ("exit 0", outcome.end);
        if (*row.line)
            EXPECT_EQ(0u, outcome.line.find(std::string("script:") + row.line)) << outcome.line;
        else
            EXPECT_EQ("", outcome.line);
        EXPECT_EQ(row.shapes, outcome.shapes);
        EXPECT_EQ(row.faces, outcome.faces);
    }
}
