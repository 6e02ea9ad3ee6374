// BuildManagerBench: the filleted plate with 64 holes built through a build manager and by the same
// kernel calls made directly, a rebuild after one hole's radius changes, and their ratios.
#include "HoledPlateKernel.h"

#include <ZymGeomData/ABuildContext.h>
#include <ZymGeomData/ABuildManager.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include <ZymGeomCore/ATopoShape.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>

#include <AMath/Vector3.h>

#include <ZymTestSupport/RunClock.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <list>
#include <memory>
#include <vector>

using namespace ZymCore;

namespace
{

typedef std::shared_ptr<ABuildSource> BuilderPtr;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
typedef AGenericValueT<std::vector<AMath::Vector3>, AVector3ArrTrait> PointListValue;

using namespace HoledPlate;

const double kOtherRadius = 2.0;

template <class V>
std::shared_ptr<AParameterItem> Item(const std::wstring& id, const typename V::ValueType& value)
{
    return std::make_shared<AParameterItem>(id, std::make_shared<V>(value), AdParamDef());
}

int FaceCount(const ShapePtr& shape)
{
    std::list<ShapePtr> faces;
    ATopoFaceExplor::Explor(shape, faces);
    return static_cast<int>(faces.size());
}

// The plate as a graph: the plate outline and its extrusion, a disc and its extrusion per hole, the
// holes gathered by a multi source, one cut, one fillet.
struct PlateGraph
{
    std::shared_ptr<ABuildManager> manager = std::make_shared<ABuildManager>();
    std::vector<BuilderPtr> discs;

    PlateGraph()
    {
        const BuilderPtr outline = manager->CreateBuilder(L"APolygonSource");
        outline->ModifyParameter(Item<PointListValue>(Polygon::Vertics, Corners()));
        outline->ModifyParameter(Item<BoolValue>(Polygon::Filled, true));
        const BuilderPtr plate = Extrusion(outline, kThickness);
        const BuilderPtr holes = manager->CreateBuilder(L"AMultiSource");
        for (int i = 0; i < kGrid * kGrid; ++i)
        {
            const BuilderPtr disc = manager->CreateBuilder(L"ACircleSource");
            disc->ModifyParameter(Item<Vector3Value>(Circle::Center, HoleBase(i)));
            disc->ModifyParameter(Item<DoubleValue>(Circle::Radius, kHoleRadius));
            disc->ModifyParameter(Item<BoolValue>(Circle::Filled, true));
            discs.push_back(disc);
            holes->AddInput(Extrusion(disc, kThickness + 2.0));
        }
        const BuilderPtr cut = manager->CreateBuilder(L"ABooleanMethod");
        cut->ModifyParameter(Item<IntValue>(Boolean::Method, BOOLEAN_CUT));
        cut->AddInput(plate);
        cut->AddInput(holes);
        const BuilderPtr fillet = manager->CreateBuilder(L"AFilletMethod");
        fillet->ModifyParameter(Item<DoubleValue>(Fillet::Radius, kFilletRadius));
        fillet->AddInput(cut);
    }

    BuilderPtr Extrusion(const BuilderPtr& input, double height)
    {
        const BuilderPtr extrusion = manager->CreateBuilder(L"AExtrudeMethod");
        extrusion->ModifyParameter(Item<DoubleValue>(Extrude::Height, height));
        extrusion->AddInput(input);
        return extrusion;
    }

    ShapePtr Build()
    {
        manager->Build(std::make_shared<ABuildContext>());
        const std::shared_ptr<ABuildResult>& output = manager->GetOutput();
        return output && output->Size() == 1 ? output->GetTopoShapes().front() : ShapePtr();
    }
};

void Finish(benchmark::State& state, const ShapePtr& plate)
{
    if (!plate)
        state.SkipWithError("the plate was not built");
    else
        state.counters["faces"] = FaceCount(plate);
}

// A whole build: the graph made and built, as when an element regenerates from its stored graph.
void BM_FullBuild_Manager(benchmark::State& state)
{
    ShapePtr plate;
    for (auto _ : state)
    {
        PlateGraph graph;
        plate = graph.Build();
    }
    Finish(state, plate);
}

void BM_FullBuild_Direct(benchmark::State& state)
{
    ShapePtr plate;
    for (auto _ : state)
        plate = BuildDirectly();
    Finish(state, plate);
}

// The built graph after one hole's radius changed: that disc and its extrusion, the gathering, the
// cut and the fillet are built again.
void BM_RebuildOneRadius_Manager(benchmark::State& state)
{
    PlateGraph graph;
    ShapePtr plate = graph.Build();
    bool other = false;
    for (auto _ : state)
    {
        other = !other;
        graph.discs.front()->ModifyParameter(
            Item<DoubleValue>(Circle::Radius, other ? kOtherRadius : kHoleRadius));
        plate = graph.Build();
    }
    Finish(state, plate);
}

using ZymTest::ThreadSeconds;

// The builds taken in turn, round after round, each timed by the processor time of this thread (the
// kernel builds on it alone), so that other work on a shared machine stays out of the figures; the
// fastest round of each gives the ratios. The floor is the direct cut and fillet of plate and holes made
// beforehand: no rebuild after a hole changed can cost less.
void BM_Ratios(benchmark::State& state)
{
    const double none = std::numeric_limits<double>::infinity();
    double direct = none, manager = none, rebuild = none, floor = none;
    PlateGraph built;
    built.Build();
    const ShapePtr plate = DirectPlate();
    const std::list<ShapePtr> holes = DirectHoles();
    bool other = false;
    bool complete = true;
    for (auto _ : state)
    {
        const double start = ThreadSeconds();
        complete = BuildDirectly() != nullptr && complete;
        const double directDone = ThreadSeconds();
        {
            PlateGraph graph;
            complete = graph.Build() != nullptr && complete;
        }
        const double managerDone = ThreadSeconds();
        other = !other;
        built.discs.front()->ModifyParameter(
            Item<DoubleValue>(Circle::Radius, other ? kOtherRadius : kHoleRadius));
        complete = built.Build() != nullptr && complete;
        const double rebuildDone = ThreadSeconds();
        complete = CutAndFillet(plate, holes) != nullptr && complete;
        const double floorDone = ThreadSeconds();
        floor = std::min(floor, floorDone - rebuildDone);
        direct = std::min(direct, directDone - start);
        manager = std::min(manager, managerDone - directDone);
        rebuild = std::min(rebuild, rebuildDone - managerDone);
    }
    if (!complete)
        state.SkipWithError("a plate was not built");
    state.counters["direct_ms"] = direct * 1e3;
    state.counters["manager_ms"] = manager * 1e3;
    state.counters["rebuild_ms"] = rebuild * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    // Aims: at most 1.10 and at most 1.00.
    state.counters["manager/direct"] = manager / direct;
    state.counters["rebuild/full"] = rebuild / manager;
    state.counters["rebuild/floor"] = rebuild / floor;
}

BENCHMARK(BM_FullBuild_Direct)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FullBuild_Manager)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RebuildOneRadius_Manager)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Ratios)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
