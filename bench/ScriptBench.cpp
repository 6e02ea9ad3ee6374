// ScriptBench: the 64-hole filleted plate built by a Lua component script through the loaded plug-in,
// next to the same calls through our kernel layer and to the toolkit's own calls alone; where the
// script road's time goes; the cost of one API call from Lua next to a bare C function, a constructor
// and the empty loop; ordinary scripts in the sandbox against stock Lua.
#include "HoledPlateKernel.h"
#include "BenchHeap.h"
#include "HoledPlateRaw.h"
#include "src/AScriptServiceLua.h"
#include "tests/StockLua.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymScriptLua/ALuaState.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/ReturnShapes.h>
#include <ZymoraFoundation/ScriptContext.h>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <luabind/luabind.hpp>

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace ZymCore;
using HoledPlate::ShapePtr;

namespace
{

// The component script of the plate: the holes cut at once by their compound, then every edge rounded.
// The plate and each hole pass through MakeSolid, as a script makes a solid of a shell before a cut: the
// script pays for the check of their shells, which the toolkit's road does without.
const char* const kPlateScript = R"(
local b = BrepTools()
local up = Vector3(0,0,1)
local function solid(shape)
  local shells = TopoShapeList()
  shells:Add(shape)
  return b:MakeSolid(shells)
end
local outline = Vector3List()
outline:Add(Vector3(0,0,0)) outline:Add(Vector3(100,0,0)) outline:Add(Vector3(100,100,0)) outline:Add(Vector3(0,100,0))
local plate = solid(b:Extrude(b:MakeFace(b:MakePolygon(outline)), 5, up))
local holes = TopoShapeList()
for i = 0, 7 do for j = 0, 7 do
  local disc = b:MakeFace(b:MakeCircle(Vector3(6.25+12.5*i, 6.25+12.5*j, -1), 2.5, up))
  holes:Add(solid(b:Extrude(disc, 7, up)))
end end
theReturn:AddShape(b:Fillet(b:BooleanCut(plate, b:MakeCompound(holes)), 0.5))
)";

// The same holes cut one at a time, each from the result of the cut before; no fillet.
const char* const kLoopScript = R"(
local b = BrepTools()
local up = Vector3(0,0,1)
local outline = Vector3List()
outline:Add(Vector3(0,0,0)) outline:Add(Vector3(100,0,0)) outline:Add(Vector3(100,100,0)) outline:Add(Vector3(0,100,0))
local plate = b:Extrude(b:MakeFace(b:MakePolygon(outline)), 5, up)
for i = 0, 7 do for j = 0, 7 do
  local disc = b:MakeFace(b:MakeCircle(Vector3(6.25+12.5*i, 6.25+12.5*j, -1), 2.5, up))
  plate = b:BooleanCut(plate, b:Extrude(disc, 7, up))
end end
theReturn:AddShape(plate)
)";

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The plug-in loaded through the plug-in manager, as the application loads it.
bool LoadPlugin()
{
    ADllManager& manager = ADllManager::Instance();
    manager.RegisterDll(std::make_shared<ADllObject>(L"ZymScriptLua.dll", L"ZymScriptLua"));
    return manager.LoadDll(L"ZymScriptLua");
}

// The state of the filed "Lua" service; null unless the plug-in's own service is the one filed. Its
// type information lives in the plug-in, which the bench does not link: the name tells.
ALuaState* ServiceState()
{
    const auto service = AScriptServiceManager::Instance().GetObject(L"Lua");
    if (!service || std::string(typeid(*service).name()) != "N7ZymCore17AScriptServiceLuaE")
        return nullptr;
    return &std::static_pointer_cast<AScriptServiceLua>(service)->GetState();
}

std::shared_ptr<AElementScriptContext> ElementContext(const char* script)
{
    auto context = std::make_shared<AElementScriptContext>();
    context->m_pParameterSet = std::make_shared<AParameterItemSet>();
    context->m_pReturnShapes = std::make_shared<AReturnShapes>();
    context->m_pContent = std::make_shared<AScriptContent>();
    context->m_pContent->m_Language = L"Lua";
    context->m_pContent->m_Content = AStringUtil::Utf82W(script);
    return context;
}

// The script road: one run of the component script by the script front end; the one shape it
// returned, or null when the run or the script failed.
ShapePtr RunScript(const char* script)
{
    const auto context = ElementContext(script);
    if (!AScriptEngine::Run(context) || !context->m_bResult || context->m_pReturnShapes->GetSize() != 1)
        return nullptr;
    return context->m_pReturnShapes->GetShapes().front();
}

// The holes cut from the plate by their compound at once, without the fillet: the one cut that the
// loop's 64 stand against.
ShapePtr CutAtOnce()
{
    return AFeatureTools::Boolean(HoledPlate::DirectPlate(),
                                  ABrepTools::MakeCompound(HoledPlate::DirectHoles()), BOOLEAN_CUT);
}

struct Measures
{
    int faces = 0;
    double volume = 0;
    AMath::Vector3 low, high;
};

Measures Measure(const TopoDS_Shape& shape)
{
    Measures m;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    m.faces = faces.Extent();
    GProp_GProps properties;
    BRepGProp::VolumeProperties(shape, properties);
    m.volume = properties.Mass();
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    box.Get(m.low.x, m.low.y, m.low.z, m.high.x, m.high.y, m.high.z);
    return m;
}

const TopoDS_Shape& ShapeOf(const ShapePtr& shape)
{
    static const TopoDS_Shape none;
    return shape ? ATopoShapeImpl::GetShape(shape.get()) : none;
}

bool Close(double a, double b, double scale)
{
    return std::fabs(a - b) <= 1e-6 * scale;
}

// Two roads give the same shape: face count, and volume and box within 1e-6 relative.
bool SameShape(const char* name, const TopoDS_Shape& script, const TopoDS_Shape& direct)
{
    if (script.IsNull() || direct.IsNull())
    {
        std::fprintf(stderr, "%s: the %s road gave no shape\n", name, script.IsNull() ? "first" : "second");
        return false;
    }
    const Measures a = Measure(script), b = Measure(direct);
    const double diagonal = (b.high - b.low).length();
    bool same =
        a.faces == b.faces && a.faces > 0 && Close(a.volume, b.volume, std::fabs(b.volume)) && diagonal > 0;
    for (int i = 0; i < 3; ++i)
        same = same && Close(a.low[i], b.low[i], diagonal) && Close(a.high[i], b.high[i], diagonal);
    std::printf("%s: %d faces, volume %.6f, box (%g %g %g)-(%g %g %g)\n", name, b.faces, b.volume, b.low.x,
                b.low.y, b.low.z, b.high.x, b.high.y, b.high.z);
    if (!same)
        std::fprintf(stderr,
                     "%s: the first road gave %d faces, volume %.9g, box (%.9g %.9g %.9g)-(%.9g %.9g %.9g)\n",
                     name, a.faces, a.volume, a.low.x, a.low.y, a.low.z, a.high.x, a.high.y, a.high.z);
    return same;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using ZymTest::ThreadSeconds;

// One road of one form: how it builds, and its times of every round (wall clock, thread processor).
struct TimedRoad
{
    const char* name;
    std::function<bool()> build;
    std::vector<double> wall, cpu;
};

// The ratio of two roads' medians, with the range of the per-round ratios (rounds pair up: both ran
// in the same round, one right after the other).
void PrintRatio(const char* label, const TimedRoad& a, const TimedRoad& b, const char* goal)
{
    std::vector<double> perRound;
    for (size_t i = 0; i < a.wall.size(); ++i)
        perRound.push_back(a.wall[i] / b.wall[i]);
    std::printf("  %-34s %.3f (rounds %.3f-%.3f; cpu %.3f)%s\n", label, Median(a.wall) / Median(b.wall),
                *std::min_element(perRound.begin(), perRound.end()),
                *std::max_element(perRound.begin(), perRound.end()), Median(a.cpu) / Median(b.cpu), goal);
}

// The three roads of both forms taken in turn, round after round, each road starting a round in turn
// so that none always runs first or always follows the same one: the script run by the engine as F5
// runs it, the same calls through our kernel layer, and the toolkit's calls alone.
bool PrintInterleavedRounds(int rounds, const std::string& only)
{
    std::vector<TimedRoad> roads = {
        {"plate, script", [] { return RunScript(kPlateScript) != nullptr; }, {}, {}},
        {"plate, kernel layer", [] { return HoledPlate::BuildDirectly() != nullptr; }, {}, {}},
        {"plate, raw toolkit", [] { return !HoledPlateRaw::Build().IsNull(); }, {}, {}},
        {"cut loop, script", [] { return RunScript(kLoopScript) != nullptr; }, {}, {}},
        {"cut loop, kernel layer", [] { return HoledPlate::CutOneByOne() != nullptr; }, {}, {}},
        {"cut loop, raw toolkit", [] { return !HoledPlateRaw::CutOneByOne().IsNull(); }, {}, {}},
        {"one cut, kernel layer", [] { return CutAtOnce() != nullptr; }, {}, {}}};
    if (!only.empty())
    {
        // One road alone, for a profiler: no table, no ratios.
        for (TimedRoad& road : roads)
            if (road.name == only)
            {
                for (int round = 0; round < rounds; ++round)
                    if (!road.build())
                        return false;
                return true;
            }
        std::fprintf(stderr, "no road named \"%s\"\n", only.c_str());
        return false;
    }
    const int count = static_cast<int>(roads.size());
    for (int round = 0; round < rounds; ++round)
    {
        for (int k = 0; k < count; ++k)
        {
            TimedRoad& road = roads[(round + k) % count];
            const double wallStart = Seconds(), cpuStart = ThreadSeconds();
            const bool built = road.build();
            road.cpu.push_back(ThreadSeconds() - cpuStart);
            road.wall.push_back(Seconds() - wallStart);
            if (!built)
            {
                std::fprintf(stderr, "%s: no shape\n", road.name);
                return false;
            }
        }
    }
    std::printf("\ninterleaved rounds (%d): wall clock median (fastest-slowest), thread processor median\n",
                rounds);
    for (const TimedRoad& road : roads)
        std::printf("  %-24s %9.1f ms (%.1f-%.1f) %9.1f ms\n", road.name, Median(road.wall) * 1e3,
                    *std::min_element(road.wall.begin(), road.wall.end()) * 1e3,
                    *std::max_element(road.wall.begin(), road.wall.end()) * 1e3, Median(road.cpu) * 1e3);
    std::printf("\nratios of the medians (wall clock)\n");
    PrintRatio("plate: script / raw", roads[0], roads[2], "   goal <= 1.10");
    PrintRatio("plate: kernel layer / raw", roads[1], roads[2], "   goal <= 1.03");
    PrintRatio("plate: script / kernel layer", roads[0], roads[1], "");
    PrintRatio("cut loop: script / raw", roads[3], roads[5], "   goal <= 1.10");
    PrintRatio("cut loop: kernel layer / raw", roads[4], roads[5], "   goal <= 1.03");
    PrintRatio("cut loop: script / kernel layer", roads[3], roads[4], "");
    PrintRatio("cut loop / one cut, kernel layer", roads[4], roads[6], "");
    return true;
}

// The engine's steps, taken one by one on the service's state as the engine takes them for an element
// script: the globals published, the run, the returned shape read back with the globals cleared, the
// full collection.
bool PrintSplit(ALuaState& state)
{
    namespace API = Zymora::API;
    const int rounds = 7;
    std::vector<double> publish, run, readBack, collect;
    for (int round = 0; round < rounds; ++round)
    {
        const auto context = ElementContext(kPlateScript);
        const double start = Seconds();
        luabind::object globals = state.Global();
        globals["theContext"] = API::ScriptContext(context);
        globals["theReturn"] = API::ReturnShapes(context->m_pReturnShapes);
        globals["theParameterSet"] = API::ParameterItemSet(context->m_pParameterSet);
        const double published = Seconds();
        const bool ran = state.RunString(kPlateScript);
        const double done = Seconds();
        for (const char* name : {"theContext", "theReturn", "theParameterSet"})
            globals[name] = luabind::nil;
        const ShapePtr shape = context->m_pReturnShapes->GetSize() == 1
                                   ? context->m_pReturnShapes->GetShapes().front()
                                   : nullptr;
        const double read = Seconds();
        state.GarbageCollect();
        const double collected = Seconds();
        if (!ran || !shape)
        {
            std::fprintf(stderr, "the script failed while its road was split\n");
            return false;
        }
        publish.push_back(published - start);
        run.push_back(done - published);
        readBack.push_back(read - done);
        collect.push_back(collected - read);
    }
    const double total = Median(publish) + Median(run) + Median(readBack) + Median(collect);
    std::printf("\nscript road split (medians of %d runs)\n", rounds);
    const struct
    {
        const char* name;
        double seconds;
    } parts[] = {{"publishing", Median(publish)},
                 {"the run", Median(run)},
                 {"reading back", Median(readBack)},
                 {"the collection", Median(collect)}};
    for (const auto& part : parts)
        std::printf("  %-16s %10.3f ms  %5.1f%%\n", part.name, part.seconds * 1e3,
                    100 * part.seconds / total);
    return true;
}

// A bare C function of two userdata that returns a number: what any call from Lua costs at least.
int BareCall(lua_State* L)
{
    if (!lua_touserdata(L, 1) || !lua_touserdata(L, 2))
        return luaL_error(L, "two userdata expected");
    lua_pushnumber(L, 1.0);
    return 1;
}

const int kCalls = 1000000;

// The fastest of a few runs of the loop, in seconds; negative when it failed.
double TimeLoop(ALuaState& state, const std::string& body, bool hook)
{
    const std::string script = "local v, w = Vector3(1, 2, 3), Vector3(4, 5, 6)\nlocal bare = BareCall\n"
                               "for i = 1, " +
                               std::to_string(kCalls) + " do " + body + " end";
    double best = -1;
    for (int round = 0; round < 5; ++round)
    {
        lua_State* L = state.GetState();
        const double start = Seconds();
        bool done;
        if (hook)
            done = state.RunString(script);
        else
        {
            // The state's runs always set the hook; this one goes round them.
            lua_sethook(L, nullptr, 0, 0);
            done = luaL_loadstring(L, script.c_str()) == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK;
            lua_settop(L, 0);
        }
        const double elapsed = Seconds() - start;
        state.GarbageCollect();
        if (!done)
            return -1;
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

// The cost of one call from Lua in the engine's own sandboxed state with the binding loaded and the
// hook on, as scripts run.
bool PrintPerCall()
{
    ALuaState state;
    const std::string module = ADllObject::ResolvePath(L"ZymoraFoundationLua.dll");
    if (!state.RunString("local load = package.loadlib('" + module + "', 'LoadFoundation'); load()"))
        return false;
    state.CloseNativeLoading();
    lua_register(state.GetState(), "BareCall", &BareCall);

    const double empty = TimeLoop(state, "", true);
    const double method = TimeLoop(state, "local d = v:dotProduct(w)", true);
    const double bare = TimeLoop(state, "local d = bare(v, w)", true);
    const double constructor = TimeLoop(state, "local c = Vector3(1, 2, 3)", true);
    const double unhooked = TimeLoop(state, "", false);
    // Ordinary code pays nothing for long strings the state holds.
    const double held = state.RunString("held = ('x'):rep(2 ^ 20):rep(32)") ? TimeLoop(state, "", true) : -1;
    state.RunString("held = nil");
    if (empty < 0 || method < 0 || bare < 0 || constructor < 0 || unhooked < 0 || held < 0)
    {
        std::fprintf(stderr, "a per-call loop failed\n");
        return false;
    }
    const double ns = 1e9 / kCalls;
    std::printf("\nper call from Lua (%d calls, fastest of 5, net of the empty loop)\n", kCalls);
    std::printf("  API method v:dotProduct(w)  %7.1f ns\n", (method - empty) * ns);
    std::printf("  bare lua_CFunction          %7.1f ns\n", (bare - empty) * ns);
    std::printf("  constructor Vector3(1,2,3)  %7.1f ns\n", (constructor - empty) * ns);
    std::printf("  empty loop, per turn        %7.1f ns\n", empty * ns);
    std::printf("  method / bare               %7.2f\n", (method - empty) / (bare - empty));
    std::printf("  hook: empty loop %.1f ns per turn with it, %.1f ns without (%.2f)\n", empty * ns,
                unhooked * ns, empty / unhooked);
    std::printf("  long strings: empty loop %.1f ns per turn with 32 MiB held, %.1f ns without (%.2f)   "
                "goal <= 1.20\n",
                held * ns, empty * ns, held / empty);
    return true;
}

// A script that makes a chunk `return {...}` of `count` entries, each what the Lua expression `entry`
// gives for i, then loads and runs it five times.
std::string LoadedFiveTimes(const char* count, const char* entry)
{
    const std::string made = std::string("local parts = {}\nfor i = 1, ") + count +
                             " do parts[i] = " + entry +
                             " end\nlocal text = 'return {' .. table.concat(parts) .. '}'\n";
    return made + "for k = 1, 5 do assert(#load(text)() == " + count + ") end";
}

// Ordinary scripts that call much or make much garbage, timed and metered in the sandbox against a
// state of the runtime's own (its standard allocator and collector, no hook), in turn, round after
// round: the script thread's processor time and the most the Lua heap grew by. Only the rows whose
// names hold `only`, when it is not empty.
bool PrintAgainstStock(int rounds, const std::string& only)
{
    struct Row
    {
        const char* name;
        std::string script;
    };
    const Row rows[] = {
        {"calls of a Lua function",
         "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
         "assert(fib(32) == 2178309)"},
        {"calls of library functions", "local floor, abs, x = math.floor, math.abs, 0\n"
                                       "for i = 1, 1e7 do x = x + floor(abs(-i) / 3) end"},
        {"method calls on tables", "local P = {} P.__index = P\n"
                                   "function P:add(o) return self.x + o.x end\n"
                                   "local a, b, x = setmetatable({x = 1}, P), setmetatable({x = 2}, P), 0\n"
                                   "for i = 1, 5e6 do x = x + a:add(b) end"},
        {"small tables beside a held MiB", "local held = {} for i = 1, 2 ^ 16 do held[i] = i end\n"
                                           "for i = 1, 5e6 do local t = {i, i} end"},
        {"strings made beside a held MiB", "local held = {} for i = 1, 2 ^ 16 do held[i] = i end\n"
                                           "for i = 1, 2e6 do local s = 'k' .. i end"},
        {"a held MiB of text joined per pass", "local s = ('x'):rep(2 ^ 20)\n"
                                               "for i = 1, 500 do local t = s .. i end"},
        {"a table rebuilt per pass", "for k = 1, 50 do local t = {} for i = 1, 2e4 do t[i] = {i} end end"},
        {"2 * 10^5 loads of a line", "for i = 1, 2e5 do local f = load('return ' .. i .. ' * 2') end"},
        {"a data chunk of 10^5 numbers loaded",
         LoadedFiveTimes("1e5", "('%.17g,'):format(math.sin(i) * 1e3)")},
        {"a point list in inches loaded", LoadedFiveTimes("4e4", "('{%d*25.4, %d*2*25.4},'):format(i, i)")},
        {"40,000 thirds loaded", LoadedFiveTimes("4e4", "i .. '/3,'")},
        {"30,000 cosines doubled loaded", LoadedFiveTimes("3e4", "'math.cos(' .. i .. ')*2,'")},
        {"40,000 named points loaded",
         LoadedFiveTimes("4e4", "('{x = %d + 0.5, y = %d * 2, name = \"p\" .. %d},'):format(i, i, i)")},
        {"a sum of 60,000 terms loaded",
         "local text = 'return 0' .. ('+1'):rep(6e4)\nfor k = 1, 5 do assert(load(text)() == 6e4) end"},
        {"a sum of 60,000 terms loaded 40 times",
         "local text = 'return 0' .. ('+1'):rep(6e4)\nfor k = 1, 40 do assert(load(text)() == 6e4) end"},
        {"loads through one-byte pieces",
         "local function pieces(s) local i = 0 return function() i = i + 1 return s:sub(i, i) end end\n"
         "local short, long = 'local a, b = 1, 2 return a + b', ('local x = 1 '):rep(200) .. 'return x'\n"
         "for k = 1, 2e3 do assert(load(pieces(short))() == 3) end\n"
         "for k = 1, 40 do assert(load(pieces(long))() == 1) end"},
        {"4,000 loads of 700-byte made chunks",
         "for i = 1, 4e3 do\n"
         "  local text = ('local x = ' .. i .. ' if x > 1 then y = x * 2 end\\n'):rep(16)\n"
         "  load(text)()\nend"},
        {"400 loads of 2.4 KB made chunks",
         "for i = 1, 400 do local text = ('local x=' .. i .. '\\n'):rep(200) load(text)() end"},
        {"10^7 closures made and called",
         "local x = 0\nfor i = 1, 1e7 do local f = function() return i end x = x + f() end"},
        {"short strings sorted",
         "local t = {} for i = 1, 2e5 do t[i] = ('%08d'):format(i * 7919 % 200003) end\n"
         "table.sort(t)"},
        {"strings of a 4 KB prefix sorted",
         "local t, p = {}, ('x'):rep(4096)\n"
         "for i = 1, 5000 do t[i] = p .. ('%08d'):format(i * 7919 % 5003) end\n"
         "for k = 1, 8 do local u = {} for i = 1, #t do u[i] = t[i] end table.sort(u) end"},
        {"strings of a 100-byte prefix sorted",
         "local t, p = {}, ('x'):rep(100)\n"
         "for i = 1, 1e5 do t[i] = p .. ('%08d'):format(i * 7919 % 100003) end\n"
         "table.sort(t)"},
        {"formats of four conversions",
         "local n = 0\n"
         "for i = 1, 2e6 do n = n + #('%d %5.2f %s %x'):format(i, i / 7, 'part', i) end"},
        {"formats and two gsubs", "local n = 0\n"
                                  "for i = 1, 3e5 do\n"
                                  "  local s = ('row %d: %.3f, %.3f'):format(i, i / 3, i / 7)\n"
                                  "  n = n + #s:gsub('%.', ','):gsub('%s+', ' ')\n"
                                  "end"},
        {"points and formatted labels",
         "local pts, labels = {}, {}\n"
         "for i = 1, 3e5 do\n"
         "  local a = i * 0.001\n"
         "  local p = {x = 10 * math.cos(a), y = 10 * math.sin(a), z = i / 100}\n"
         "  pts[i % 1000 + 1] = p\n"
         "  labels[i % 1000 + 1] = ('P%d (%.2f, %.2f, %.2f)'):format(i, p.x, p.y, p.z)\n"
         "end"},
        {"a rotating cache of long strings", "local cache, p = {}, ('x'):rep(2 ^ 17)\n"
                                             "for i = 1, 2e4 do cache[i % 8] = p .. i end"},
    };
    std::printf("\nagainst stock Lua 5.2 (%d rounds in turn): thread processor median, Lua heap peak\n",
                rounds);
    std::printf("  %-36s %10s %10s %7s %10s %10s %7s\n", "", "sandbox", "stock", "time", "sandbox", "stock",
                "peak");
    for (const Row& row : rows)
    {
        if (std::string(row.name).find(only) == std::string::npos)
            continue;
        std::vector<double> sandbox, stock;
        std::size_t sandboxPeak = 0, stockPeak = 0;
        for (int round = 0; round < rounds; ++round)
        {
            ScriptLuaTest::RunCost a, b;
            if (round % 2)
            {
                b = ScriptLuaTest::CostInStock(row.script);
                a = ScriptLuaTest::CostInSandbox(row.script);
            }
            else
            {
                a = ScriptLuaTest::CostInSandbox(row.script);
                b = ScriptLuaTest::CostInStock(row.script);
            }
            if (!a.done || !b.done)
            {
                std::fprintf(stderr, "%s: the script failed in %s\n", row.name,
                             a.done ? "stock Lua" : "the sandbox");
                return false;
            }
            sandbox.push_back(a.seconds);
            stock.push_back(b.seconds);
            sandboxPeak = std::max(sandboxPeak, a.peak);
            stockPeak = std::max(stockPeak, b.peak);
        }
        std::printf("  %-36s %8.1f ms %8.1f ms %7.2f %7.0f KiB %6.0f KiB %7.2f\n", row.name,
                    Median(sandbox) * 1e3, Median(stock) * 1e3, Median(sandbox) / Median(stock),
                    sandboxPeak / 1024.0, stockPeak / 1024.0,
                    double(sandboxPeak) / double(std::max<std::size_t>(stockPeak, 1)));
    }
    std::printf("  goal: time <= 1.20, peak <= 2.00\n");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 9;
    std::string only;
    bool stockOnly = false;
    std::string stockRows;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0 && std::atoi(arg.c_str() + 9) >= 1)
            rounds = std::atoi(arg.c_str() + 9);
        else if (arg.rfind("--road=", 0) == 0)
            only = arg.substr(7);
        else if (arg == "--against-stock" || arg.rfind("--against-stock=", 0) == 0)
        {
            stockOnly = true;
            stockRows = arg.size() > 15 ? arg.substr(16) : std::string();
        }
        else
        {
            std::fprintf(
                stderr,
                "usage: %s [--rounds=N] [--road=NAME | --against-stock[=TEXT]]\n  N interleaved rounds "
                "(default 9); with a road's name (\"plate, script\" ...), that road alone N times, for "
                "a profiler; --against-stock: only the scripts against stock Lua, those whose names "
                "hold TEXT when given\n",
                argv[0]);
            return 1;
        }
    }
    // A failing script or kernel call says why on the way out.
    ALogEvent::RegisterObserver(
        [](ALogEvent& event)
        {
            if (event.GetLogLevel() >= LOG_ERROR)
                std::fprintf(stderr, "%s\n", AStringUtil::W2Utf8(event.GetMessage()).c_str());
        });
    ALuaState* state = LoadPlugin() ? ServiceState() : nullptr;
    if (!state)
    {
        std::fprintf(stderr, "the Lua plug-in did not file its script service\n");
        return 1;
    }
    // Scripts against stock Lua run first, with the C library's own heap settings, which script users
    // have; the roads after them keep freed memory.
    if (only.empty() && !PrintAgainstStock(rounds, stockRows))
        return 1;
    if (stockOnly)
        return 0;
    KeepFreedMemoryInHeap();
    if (!only.empty())
        return PrintInterleavedRounds(rounds, only) ? 0 : 1;
    // The roads give the same shapes before they are timed; the first builds also pay for what the
    // toolkits set up once, which no timed road should.
    const TopoDS_Shape rawPlate = HoledPlateRaw::Build(), rawLoop = HoledPlateRaw::CutOneByOne();
    if (!SameShape("plate, script and raw", ShapeOf(RunScript(kPlateScript)), rawPlate) ||
        !SameShape("plate, kernel layer and raw", ShapeOf(HoledPlate::BuildDirectly()), rawPlate) ||
        !SameShape("cut loop, script and raw", ShapeOf(RunScript(kLoopScript)), rawLoop) ||
        !SameShape("cut loop, kernel layer and raw", ShapeOf(HoledPlate::CutOneByOne()), rawLoop))
        return 1;
    if (!PrintInterleavedRounds(rounds, only) || !PrintSplit(*state) || !PrintPerCall())
        return 1;
    return 0;
}
