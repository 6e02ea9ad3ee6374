// ScriptBench: the 64-hole filleted plate built by a Lua component script through the loaded plug-in,
// next to the same kernel calls made in C++; where the script road's time goes; the cost of one API
// call from Lua next to a bare C function, a constructor and the empty loop.
#include "HoledPlateKernel.h"
#include "RatioReporter.h"
#include "src/AScriptServiceLua.h"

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
#include <ZymGeomCore/ATopoFaceExplor.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymScriptLua/ALuaState.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/ReturnShapes.h>
#include <ZymoraFoundation/ScriptContext.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <luabind/luabind.hpp>

#include <lua.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Set when a timed build failed: the program then ends with an error instead of ratios.
bool g_Failed = false;

void Fail(benchmark::State& state, const char* message)
{
    g_Failed = true;
    state.SkipWithError(message);
}

enum Road
{
    kScript = 0,
    kDirect = 1
};

// The component script of the plate: the holes cut at once by their compound, then every edge rounded.
const char* const kPlateScript = R"(
local b = BrepTools()
local up = Vector3(0,0,1)
local outline = Vector3List()
outline:Add(Vector3(0,0,0)) outline:Add(Vector3(100,0,0)) outline:Add(Vector3(100,100,0)) outline:Add(Vector3(0,100,0))
local plate = b:Extrude(b:MakeFace(b:MakePolygon(outline)), 5, up)
local holes = TopoShapeList()
for i = 0, 7 do for j = 0, 7 do
  local disc = b:MakeFace(b:MakeCircle(Vector3(6.25+12.5*i, 6.25+12.5*j, -1), 2.5, up))
  holes:Add(b:Extrude(disc, 7, up))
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

ShapePtr Build(const char* script, Road road)
{
    if (road == kScript)
        return RunScript(script);
    return script == kPlateScript ? HoledPlate::BuildDirectly() : HoledPlate::CutOneByOne();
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

Measures Measure(const ShapePtr& shape)
{
    Measures m;
    std::list<ShapePtr> faces;
    ATopoFaceExplor::Explor(shape, faces);
    m.faces = static_cast<int>(faces.size());
    GProp_GProps properties;
    BRepGProp::VolumeProperties(ATopoShapeImpl::GetShape(shape.get()), properties);
    m.volume = properties.Mass();
    const AMath::AxisAlignedBox box = shape->GetBBox();
    m.low = box.getMinimum();
    m.high = box.getMaximum();
    return m;
}

bool Close(double a, double b, double scale)
{
    return std::fabs(a - b) <= 1e-6 * scale;
}

// Both roads give the same shape: face count, and volume and box within 1e-6 relative.
bool SameShape(const char* name, const ShapePtr& script, const ShapePtr& direct)
{
    if (!script || !direct)
    {
        std::fprintf(stderr, "%s: the %s road gave no shape\n", name, script ? "direct" : "script");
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
        std::fprintf(
            stderr, "%s: the script road gave %d faces, volume %.9g, box (%.9g %.9g %.9g)-(%.9g %.9g %.9g)\n",
            name, a.faces, a.volume, a.low.x, a.low.y, a.low.z, a.high.x, a.high.y, a.high.z);
    return same;
}

void BM_Plate(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(0));
    ShapePtr shape;
    for (auto _ : state)
        shape = Build(kPlateScript, road);
    if (!shape)
        Fail(state, "the plate was not built");
}

void BM_CutLoop(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(0));
    ShapePtr shape;
    for (auto _ : state)
        shape = Build(kLoopScript, road);
    if (!shape)
        Fail(state, "the plate was not cut");
}

// Road 0 the 64 single cuts, road 1 the one cut by the compound, both made directly.
void BM_LoopOverOneCut(benchmark::State& state)
{
    ShapePtr shape;
    for (auto _ : state)
        shape = state.range(0) == 0 ? HoledPlate::CutOneByOne() : CutAtOnce();
    if (!shape)
        Fail(state, "the plate was not cut");
}

BENCHMARK(BM_Plate)
    ->Arg(kScript)
    ->Arg(kDirect)
    ->ArgName("road")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
BENCHMARK(BM_CutLoop)
    ->Arg(kScript)
    ->Arg(kDirect)
    ->ArgName("road")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
BENCHMARK(BM_LoopOverOneCut)->Arg(0)->Arg(1)->ArgName("road")->Unit(benchmark::kMillisecond)->Repetitions(7);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The roads taken in turn, round after round, each timed by the processor time of this thread (the
// kernel builds on it alone): on a shared machine the fastest round of each is the steadier figure.
bool PrintFastestRounds(int rounds)
{
    const struct
    {
        const char* name;
        std::function<ShapePtr()> build;
    } roads[] = {{"plate, script", [] { return RunScript(kPlateScript); }},
                 {"plate, direct", HoledPlate::BuildDirectly},
                 {"cut loop, script", [] { return RunScript(kLoopScript); }},
                 {"cut loop, direct", HoledPlate::CutOneByOne},
                 {"one cut, direct", CutAtOnce}};
    const int count = static_cast<int>(sizeof roads / sizeof roads[0]);
    std::vector<std::vector<double>> times(count);
    for (int round = 0; round < rounds; ++round)
    {
        for (int i = 0; i < count; ++i)
        {
            const double start = ThreadSeconds();
            const bool built = roads[i].build() != nullptr;
            times[i].push_back(ThreadSeconds() - start);
            if (!built)
            {
                std::fprintf(stderr, "%s: no shape\n", roads[i].name);
                return false;
            }
        }
    }
    std::printf("\ninterleaved rounds (%d), thread processor time: fastest, median\n", rounds);
    std::vector<double> fastest(count);
    for (int i = 0; i < count; ++i)
    {
        fastest[i] = *std::min_element(times[i].begin(), times[i].end());
        std::printf("  %-18s %9.1f ms %9.1f ms\n", roads[i].name, fastest[i] * 1e3, Median(times[i]) * 1e3);
    }
    std::printf("  plate script / direct      %.3f (medians %.3f)\n", fastest[0] / fastest[1],
                Median(times[0]) / Median(times[1]));
    std::printf("  cut loop script / direct   %.3f (medians %.3f)\n", fastest[2] / fastest[3],
                Median(times[2]) / Median(times[3]));
    std::printf("  cut loop / one cut, direct %.3f (medians %.3f)\n", fastest[3] / fastest[4],
                Median(times[3]) / Median(times[4]));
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
    if (empty < 0 || method < 0 || bare < 0 || constructor < 0 || unhooked < 0)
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
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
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
    // The roads give the same shapes before they are timed; the first builds also pay for what the
    // toolkits set up once, which neither timed road should.
    if (!SameShape("plate", RunScript(kPlateScript), HoledPlate::BuildDirectly()) ||
        !SameShape("cut loop", RunScript(kLoopScript), HoledPlate::CutOneByOne()))
        return 1;

    RatioReporter reporter("script / direct (goal: at most 1.10); loop over one cut");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_Failed)
    {
        std::fprintf(stderr, "a timed build failed\n");
        return 1;
    }
    reporter.PrintRatios();
    benchmark::Shutdown();
    if (!PrintFastestRounds(7) || !PrintSplit(*state) || !PrintPerCall())
        return 1;
    return 0;
}
