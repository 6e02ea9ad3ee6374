// TessellationBench: the display's per-face tessellation path against one mesher run over the whole shape.
#include <ZymGeomCore/ATopoFaceExplor.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace ZymCore;

namespace
{

// A plate 100 x 100 x 5 with an 8 x 8 grid of through-holes of radius 3.
const TopoDS_Shape& Plate()
{
    static const TopoDS_Shape plate = []
    {
        TopTools_ListOfShape arguments, tools;
        arguments.Append(BRepPrimAPI_MakeBox(100, 100, 5).Shape());
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                tools.Append(BRepPrimAPI_MakeCylinder(
                                 gp_Ax2(gp_Pnt(6.25 + 12.5 * i, 6.25 + 12.5 * j, -1), gp::DZ()), 3, 7)
                                 .Shape());
        BRepAlgoAPI_Cut cut;
        cut.SetArguments(arguments);
        cut.SetTools(tools);
        cut.Build();
        if (!cut.IsDone())
            throw std::runtime_error("the plate's holes could not be cut");
        return cut.Shape();
    }();
    return plate;
}

std::shared_ptr<ATopoShape> PlateHandle()
{
    auto handle = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(handle.get(), Plate());
    return handle;
}

int64_t TriangleCount(const TopoDS_Shape& shape)
{
    int64_t triangles = 0;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
    {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh =
            BRep_Tool::Triangulation(TopoDS::Face(face.Current()), location);
        if (!mesh.IsNull())
            triangles += mesh->NbTriangles();
    }
    return triangles;
}

// The display's road: list the faces, then mesh and copy out each face with the display's options.
int64_t TessellateFaceByFace(const std::shared_ptr<ATopoShape>& shape, double deflection)
{
    std::list<std::shared_ptr<ATopoShape>> faces;
    ATopoFaceExplor::Explor(shape, faces);
    ExplorFaceOptions options;
    options.m_Deflection = deflection;
    options.m_NormalizeUV = true;
    options.m_UVDivisor = AMath::Vector2(1, 1);
    int64_t triangles = 0;
    for (const auto& face : faces)
    {
        std::vector<float> positions, normals, texCoords;
        std::vector<unsigned int> indices;
        if (ATopoFaceExplor::Explor(face, positions, indices, normals, texCoords, options))
            triangles += static_cast<int64_t>(indices.size() / 3);
        benchmark::DoNotOptimize(positions.data());
    }
    return triangles;
}

// Meshing and copying out, face by face, from a shape without a mesh.
void BM_PerFaceExplorers(benchmark::State& state)
{
    const double deflection = state.range(0) / 1000.0;
    const auto plate = PlateHandle();
    int64_t triangles = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        BRepTools::Clean(Plate());
        state.ResumeTiming();
        triangles = TessellateFaceByFace(plate, deflection);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

// Copying out only: the whole plate is meshed beforehand, so the per-face mesher finds its work done.
void BM_PerFaceCopyOfAMeshedPlate(benchmark::State& state)
{
    const double deflection = state.range(0) / 1000.0;
    const auto plate = PlateHandle();
    BRepTools::Clean(Plate());
    BRepMesh_IncrementalMesh(Plate(), deflection, Standard_False, 0.5, Standard_True);
    int64_t triangles = 0;
    for (auto _ : state)
        triangles = TessellateFaceByFace(plate, deflection);
    state.counters["triangles"] = static_cast<double>(triangles);
}

// One mesher run over the whole plate, sequential (0) or parallel (1), without copying anything out.
void BM_WholePlateMesh(benchmark::State& state)
{
    const double deflection = state.range(0) / 1000.0;
    const bool parallel = state.range(1) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        BRepTools::Clean(Plate());
        state.ResumeTiming();
        BRepMesh_IncrementalMesh mesh(Plate(), deflection, Standard_False, 0.5, parallel);
        benchmark::DoNotOptimize(mesh.IsDone());
    }
    state.counters["triangles"] = static_cast<double>(TriangleCount(Plate()));
}

} // namespace

// Deflections in thousandths of a model unit: 100 is the display's 0.1.
BENCHMARK(BM_PerFaceExplorers)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerFaceCopyOfAMeshedPlate)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePlateMesh)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->ArgNames({"deflection", "parallel"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
