// ShapeConvertBench: the display conversion of filleted holed plates, spheres and many small faces,
// each next to one bare parallel mesher run over the same shape in the same run; the ratios of
// conversion to bare mesh are printed at the end.
#include "BenchHeap.h"
#include "RatioReporter.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/ATopoEntity.h>
#include <ZymVizGeom/ATopoShapeConvert.h>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ZymCore;

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

const double kHoleRadius = 2.5;
const double kFilletRadius = 0.5;

// The second argument of every benchmark: the display conversion, or the bare mesher run.
enum Road
{
    kConvert = 0,
    kBareMesh = 1
};

// The plate 100 x 100 x 5 with count holes on a square grid, every edge rounded; made once per count.
const ShapePtr& FilletedPlate(int count)
{
    static std::map<int, ShapePtr> plates;
    ShapePtr& plate = plates[count];
    if (plate)
        return plate;
    const int n = static_cast<int>(std::lround(std::sqrt(count)));
    const double pitch = 100.0 / n;
    std::list<ShapePtr> solids;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            auto hole = std::make_shared<ATopoShape>();
            ATopoShapeImpl::SetShape(
                hole.get(),
                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(pitch * (i + 0.5), pitch * (j + 0.5), -1), gp::DZ()),
                                         kHoleRadius, 7)
                    .Shape());
            solids.push_back(hole);
        }
    const ShapePtr box =
        ABrepTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(100, 100, 5));
    const ShapePtr holed = AFeatureTools::Boolean(box, ABrepTools::MakeCompound(solids), BOOLEAN_CUT);
    if (holed)
        plate = AFeatureTools::Fillet(holed, kFilletRadius);
    return plate;
}

// A sphere of the radius; made once per radius.
const ShapePtr& Sphere(int radius)
{
    static std::map<int, ShapePtr> spheres;
    ShapePtr& sphere = spheres[radius];
    if (!sphere)
        sphere = ABrepTools::MakeSphere(AMath::Vector3::ZERO, radius);
    return sphere;
}

// A compound of 41 x 41 unit boxes side by side: 10,086 small faces.
const ShapePtr& SmallFaces()
{
    static ShapePtr boxes;
    if (boxes)
        return boxes;
    std::list<ShapePtr> solids;
    for (int i = 0; i < 41; ++i)
        for (int j = 0; j < 41; ++j)
            solids.push_back(ABrepTools::MakeBox(AMath::Vector3(2.0 * i, 2.0 * j, 0), AMath::Vector3::UNIT_Z,
                                                 AMath::Vector3(1, 1, 1)));
    boxes = ABrepTools::MakeCompound(solids);
    return boxes;
}

// A whole cylinder as tall as its radius; made once per radius.
const ShapePtr& Cylinder(int radius)
{
    static std::map<int, ShapePtr> cylinders;
    ShapePtr& cylinder = cylinders[radius];
    if (!cylinder)
        cylinder =
            ABrepTools::MakeCylinder(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, radius, radius, 360);
    return cylinder;
}

// The display's deflection: 0.1, or 1e-4 of the box diagonal past 1,000.
double DisplayDeflection(const ShapePtr& shape)
{
    const double diagonal = shape ? shape->GetBBox().getSize().length() : 0;
    return diagonal > 1000 ? diagonal * 1e-4 : 0.1;
}

// Converts the shape, or meshes it with the bare parallel mesher, once per iteration, from a shape
// without triangulations each time.
void Measure(benchmark::State& state, const ShapePtr& shape, Road road, double bareDeflection = 0.1)
{
    if (!shape)
    {
        state.SkipWithError("the shape could not be made");
        return;
    }
    const TopoDS_Shape& kernelShape = ATopoShapeImpl::GetShape(shape.get());
    std::shared_ptr<AEntity> entity;
    const auto meshOnce = [&]
    {
        if (road == kConvert)
            entity = ATopoShapeConvert::Convert(shape, 0.1);
        else
        {
            BRepMesh_IncrementalMesh mesh(kernelShape, bareDeflection, Standard_False, 0.5, Standard_True);
            benchmark::DoNotOptimize(mesh.IsDone());
        }
    };
    // One untimed run first: the first mesh of a shape in a process also grows the heap for it, and
    // a multi-second shape is timed once, so whichever road came first would carry that alone.
    BRepTools::Clean(kernelShape);
    meshOnce();
    for (auto _ : state)
    {
        state.PauseTiming();
        BRepTools::Clean(kernelShape);
        entity.reset();
        state.ResumeTiming();
        meshOnce();
    }
    if (const auto topo = std::dynamic_pointer_cast<ATopoEntity>(entity))
    {
        double triangles = 0;
        if (topo->GetFaces())
            for (const auto& mesh : topo->GetFaces()->GetItems())
                triangles += static_cast<double>(mesh->IndexBuffer().size() / 3);
        state.counters["faces"] =
            topo->GetFaces() ? static_cast<double>(topo->GetFaces()->GetItems().size()) : 0;
        state.counters["edges"] =
            topo->GetEdges() ? static_cast<double>(topo->GetEdges()->GetItems().size()) : 0;
        state.counters["triangles"] = triangles;
    }
}

void BM_FilletedPlate(benchmark::State& state)
{
    Measure(state, FilletedPlate(static_cast<int>(state.range(0))), static_cast<Road>(state.range(1)));
}

// The bare mesher meshes spheres and cylinders at the display's deflection.
void BM_Sphere(benchmark::State& state)
{
    const ShapePtr& sphere = Sphere(static_cast<int>(state.range(0)));
    Measure(state, sphere, static_cast<Road>(state.range(1)), DisplayDeflection(sphere));
}

void BM_Cylinder(benchmark::State& state)
{
    const ShapePtr& cylinder = Cylinder(static_cast<int>(state.range(0)));
    Measure(state, cylinder, static_cast<Road>(state.range(1)), DisplayDeflection(cylinder));
}

void BM_SmallFaces(benchmark::State& state)
{
    Measure(state, SmallFaces(), static_cast<Road>(state.range(0)));
}

} // namespace

// The first argument is the number of holes (an 8 x 8 and a 12 x 12 grid), the second the road. The
// mesher runs in parallel, so real time is what counts. Run with --benchmark_repetitions=3 (or more)
// on a busy machine: the ratios take the medians.
BENCHMARK(BM_FilletedPlate)
    ->ArgsProduct({{64, 144}, {kConvert, kBareMesh}})
    ->ArgNames({"holes", "road"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// One face of many triangles: radius 288, the largest meshed at 0.1 and so the largest mesh of a
// sphere, and 2,800, past it and meshed as coarsely relative to its size.
BENCHMARK(BM_Sphere)
    ->ArgsProduct({{288, 2800}, {kConvert, kBareMesh}})
    ->ArgNames({"radius", "road"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Few faces and long edges: radius 10,000 and 10,000,000, both past the size meshed at 0.1.
BENCHMARK(BM_Cylinder)
    ->ArgsProduct({{10000, 10000000}, {kConvert, kBareMesh}})
    ->ArgNames({"radius", "road"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Many faces of few triangles.
BENCHMARK(BM_SmallFaces)
    ->ArgsProduct({{kConvert, kBareMesh}})
    ->ArgNames({"road"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    KeepFreedMemoryInHeap();
    RatioReporter reporter("conversion / bare parallel mesh (goal: real at most 1.2)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
