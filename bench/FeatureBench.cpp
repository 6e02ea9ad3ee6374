// FeatureBench: the kernel's cuts and fillet of a holed plate and its face of an outline of many corners,
// each next to the same OpenCASCADE calls made directly in the same run; the ratios of kernel to direct
// time are printed at the end.
#include "RatioReporter.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ZymCore;

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

const double kHoleRadius = 2.5;
const double kFilletRadius = 0.5;

// The second argument of every benchmark: the kernel's operation, or the same calls made directly.
enum Road
{
    kKernel = 0,
    kDirect = 1
};

ShapePtr Wrap(const TopoDS_Shape& shape)
{
    auto handle = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(handle.get(), shape);
    return handle;
}

const TopoDS_Shape& Occ(const ShapePtr& shape)
{
    return ATopoShapeImpl::GetShape(shape.get());
}

// The plate 100 x 100 x 5 on the XY plane.
ShapePtr Plate()
{
    return ABrepTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(100, 100, 5));
}

// Solid cylinders through the plate at the centres of an n x n grid of cells, n * n = count.
std::vector<ShapePtr> Holes(int count)
{
    const int n = static_cast<int>(std::lround(std::sqrt(count)));
    const double pitch = 100.0 / n;
    std::vector<ShapePtr> holes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            holes.push_back(
                Wrap(BRepPrimAPI_MakeCylinder(
                         gp_Ax2(gp_Pnt(pitch * (i + 0.5), pitch * (j + 0.5), -1), gp::DZ()), kHoleRadius, 7)
                         .Shape()));
    return holes;
}

int FaceCount(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

// The plate with its holes, cut once per hole count and kept for the fillet runs.
const ShapePtr& HoledPlate(int count)
{
    static std::map<int, ShapePtr> plates;
    ShapePtr& plate = plates[count];
    if (!plate)
    {
        const std::vector<ShapePtr> holes = Holes(count);
        plate = AFeatureTools::Boolean(Plate(), ABrepTools::MakeCompound({holes.begin(), holes.end()}),
                                       BOOLEAN_CUT);
    }
    return plate;
}

// The cut the kernel makes of a and b, by the road under test; null when it fails.
TopoDS_Shape Cut(Road road, const ShapePtr& a, const ShapePtr& b)
{
    if (road == kDirect)
        return BRepAlgoAPI_Cut(Occ(a), Occ(b)).Shape();
    const ShapePtr result = AFeatureTools::Boolean(a, b, BOOLEAN_CUT);
    return result ? Occ(result) : TopoDS_Shape();
}

void Report(benchmark::State& state, const TopoDS_Shape& result, const char* failure)
{
    if (result.IsNull())
        state.SkipWithError(failure);
    else
        state.counters["faces"] = FaceCount(result);
}

// All holes in one Boolean: the plate minus the compound of every cylinder.
void BM_CutByCompound(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(1));
    const ShapePtr plate = Plate();
    const std::vector<ShapePtr> holes = Holes(static_cast<int>(state.range(0)));
    const ShapePtr tools = ABrepTools::MakeCompound({holes.begin(), holes.end()});
    TopoDS_Shape result;
    for (auto _ : state)
        result = Cut(road, plate, tools);
    Report(state, result, "the cut failed");
}

// One Boolean per hole, each cutting the previous result, as a script that loops over the holes does.
void BM_CutOneByOne(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(1));
    const std::vector<ShapePtr> holes = Holes(static_cast<int>(state.range(0)));
    TopoDS_Shape result;
    for (auto _ : state)
    {
        ShapePtr plate = Plate();
        for (const ShapePtr& hole : holes)
        {
            result = Cut(road, plate, hole);
            if (result.IsNull())
                break;
            plate = Wrap(result);
        }
    }
    Report(state, result, "a cut failed");
}

// Every edge of the holed plate rounded with one radius: the rims, the seams and the outline.
void BM_FilletEveryEdge(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(1));
    const ShapePtr& plate = HoledPlate(static_cast<int>(state.range(0)));
    if (!plate)
    {
        state.SkipWithError("the plate's holes could not be cut");
        return;
    }
    TopoDS_Shape result;
    for (auto _ : state)
    {
        if (road == kKernel)
        {
            const ShapePtr rounded = AFeatureTools::Fillet(plate, kFilletRadius);
            result = rounded ? Occ(rounded) : TopoDS_Shape();
            continue;
        }
        BRepFilletAPI_MakeFillet fillet(Occ(plate), ChFi3d_Rational);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(Occ(plate), TopAbs_EDGE, edges);
        for (int i = 1; i <= edges.Extent(); ++i)
            fillet.Add(kFilletRadius, TopoDS::Edge(edges(i)));
        fillet.Build();
        result = fillet.IsDone() ? fillet.Shape() : TopoDS_Shape();
    }
    Report(state, result, "the fillet failed");
}

// The wire of a ring of the number of corners, radius 50, on the XY plane; every other corner at `inner`
// per cent of that radius (a star below 100).
const ShapePtr& Ring(int corners, int inner)
{
    static std::map<std::pair<int, int>, ShapePtr> rings;
    ShapePtr& ring = rings[{corners, inner}];
    if (!ring)
    {
        BRepBuilderAPI_MakePolygon polygon;
        for (int i = 0; i < corners; ++i)
        {
            const double radius = i % 2 == 1 ? inner / 2.0 : 50;
            polygon.Add(gp_Pnt(radius * std::cos(i * 2 * M_PI / corners),
                               radius * std::sin(i * 2 * M_PI / corners), 0));
        }
        polygon.Close();
        ring = Wrap(polygon.Wire());
    }
    return ring;
}

// The face of a ring, an outline of many corners: the kernel's face, whose wire is checked for crossing
// itself, against the kernel's builder called directly.
void BM_FaceOfManyCorners(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(2));
    const ShapePtr& ring = Ring(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TopoDS_Shape result;
    for (auto _ : state)
    {
        if (road == kKernel)
        {
            const ShapePtr face = ABrepTools::MakeFace(ring);
            result = face ? Occ(face) : TopoDS_Shape();
            continue;
        }
        BRepBuilderAPI_MakeFace face(TopoDS::Wire(Occ(ring)), Standard_False);
        result = face.IsDone() ? face.Shape() : TopoDS_Shape();
    }
    Report(state, result, "the face failed");
}

} // namespace

// The first argument is the number of holes (an 8 x 8 and a 12 x 12 grid), the second the road.
// Run with --benchmark_repetitions=3 (or more) on a busy machine: the ratios take the medians.
BENCHMARK(BM_CutByCompound)
    ->ArgsProduct({{64, 144}, {kKernel, kDirect}})
    ->ArgNames({"holes", "road"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutOneByOne)
    ->ArgsProduct({{64, 144}, {kKernel, kDirect}})
    ->ArgNames({"holes", "road"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilletEveryEdge)
    ->ArgsProduct({{64, 144}, {kKernel, kDirect}})
    ->ArgNames({"holes", "road"})
    ->Unit(benchmark::kMillisecond);
// A thousand corners, and 20,000, which the kernel makes a step at a time; a ring, and a star whose inner
// corners lie at half the radius, the boxes of its long sides meeting hundreds of others.
BENCHMARK(BM_FaceOfManyCorners)
    ->ArgsProduct({{1000, 20000}, {100, 50}, {kKernel, kDirect}})
    ->ArgNames({"corners", "inner", "road"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The kernel's first Boolean pays for what the toolkits set up once; neither road should.
    HoledPlate(64);
    RatioReporter reporter("kernel / direct");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
