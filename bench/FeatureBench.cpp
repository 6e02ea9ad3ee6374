// FeatureBench: a holed plate cut by all holes at once or one by one, and the fillets of its holes.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <vector>

using namespace ZymCore;

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

const double kHoleRadius = 2.5;
const double kFilletRadius = 0.5;

ShapePtr Wrap(const TopoDS_Shape& shape)
{
    auto handle = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(handle.get(), shape);
    return handle;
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

int FaceCount(const ShapePtr& shape)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(ATopoShapeImpl::GetShape(shape.get()), TopAbs_FACE, faces);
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

// All holes in one Boolean: the plate minus the compound of every cylinder.
void BM_CutByCompound(benchmark::State& state)
{
    const ShapePtr plate = Plate();
    const std::vector<ShapePtr> holes = Holes(static_cast<int>(state.range(0)));
    const ShapePtr tools = ABrepTools::MakeCompound({holes.begin(), holes.end()});
    ShapePtr result;
    for (auto _ : state)
        result = AFeatureTools::Boolean(plate, tools, BOOLEAN_CUT);
    if (!result)
        state.SkipWithError("the cut failed");
    else
        state.counters["faces"] = FaceCount(result);
}

// One Boolean per hole, each cutting the previous result, as a script that loops over the holes does.
void BM_CutOneByOne(benchmark::State& state)
{
    const std::vector<ShapePtr> holes = Holes(static_cast<int>(state.range(0)));
    ShapePtr result;
    for (auto _ : state)
    {
        result = Plate();
        for (const ShapePtr& hole : holes)
        {
            result = AFeatureTools::Boolean(result, hole, BOOLEAN_CUT);
            if (!result)
                break;
        }
    }
    if (!result)
        state.SkipWithError("a cut failed");
    else
        state.counters["faces"] = FaceCount(result);
}

// A fillet of every circular edge (the rims of the holes), the plate's straight edges left sharp.
void BM_FilletCircularEdges(benchmark::State& state)
{
    const ShapePtr& plate = HoledPlate(static_cast<int>(state.range(0)));
    if (!plate)
    {
        state.SkipWithError("the plate's holes could not be cut");
        return;
    }
    const TopoDS_Shape& shape = ATopoShapeImpl::GetShape(plate.get());
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    std::vector<TopoDS_Edge> circles;
    for (int i = 1; i <= edges.Extent(); ++i)
        if (BRepAdaptor_Curve(TopoDS::Edge(edges(i))).GetType() == GeomAbs_Circle)
            circles.push_back(TopoDS::Edge(edges(i)));
    bool done = false;
    for (auto _ : state)
    {
        BRepFilletAPI_MakeFillet fillet(shape, ChFi3d_Rational);
        for (const TopoDS_Edge& circle : circles)
            fillet.Add(kFilletRadius, circle);
        fillet.Build();
        done = fillet.IsDone();
        benchmark::DoNotOptimize(done);
    }
    if (!done)
        state.SkipWithError("the fillet failed");
    state.counters["edges"] = static_cast<double>(circles.size());
}

// The kernel's fillet, which rounds every edge of the plate: the rims, the seams and the outline.
void BM_FilletEveryEdge(benchmark::State& state)
{
    const ShapePtr& plate = HoledPlate(static_cast<int>(state.range(0)));
    ShapePtr result;
    for (auto _ : state)
        result = AFeatureTools::Fillet(plate, kFilletRadius);
    if (!result)
        state.SkipWithError("the fillet failed");
    else
        state.counters["faces"] = FaceCount(result);
}

} // namespace

// The argument is the number of holes: an 8 x 8 and a 12 x 12 grid.
BENCHMARK(BM_CutByCompound)->Arg(64)->Arg(144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutOneByOne)->Arg(64)->Arg(144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilletCircularEdges)->Arg(64)->Arg(144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilletEveryEdge)->Arg(64)->Arg(144)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
