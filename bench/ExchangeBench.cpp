// ExchangeBench: the 144-hole filleted plate exported through the service "Stl" next to the mesher
// and the binary STL writer called directly in the same run; the ratio is printed at the end.
#include "RatioReporter.h"

#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <StlAPI_Writer.hxx>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>
#include <string>

using namespace ZymCore;

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

enum Road
{
    kService = 0,
    kDirect = 1
};

// The plate 130 x 130 x 5 with 12 x 12 holes of radius 3 at a pitch of 10, every edge rounded 0.5.
const ShapePtr& Plate()
{
    static const ShapePtr plate = []
    {
        std::list<ShapePtr> holes;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
            {
                auto hole = std::make_shared<ATopoShape>();
                ATopoShapeImpl::SetShape(
                    hole.get(), BRepPrimAPI_MakeCylinder(
                                    gp_Ax2(gp_Pnt(10.0 * (i + 1), 10.0 * (j + 1), -1), gp::DZ()), 3, 7)
                                    .Shape());
                holes.push_back(hole);
            }
        const ShapePtr box =
            ABrepTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(130, 130, 5));
        const ShapePtr holed = AFeatureTools::Boolean(box, ABrepTools::MakeCompound(holes), BOOLEAN_CUT);
        return holed ? AFeatureTools::Fillet(holed, 0.5) : ShapePtr();
    }();
    return plate;
}

std::shared_ptr<ABrepFileService> StlService()
{
    ADllManager& manager = ADllManager::Instance();
    if (!manager.FindDll(L"ZymGeomStl"))
        manager.RegisterDll(std::make_shared<ADllObject>(L"ZymGeomStl.dll", L"ZymGeomStl"));
    if (!manager.LoadDll(L"ZymGeomStl"))
        return nullptr;
    return ABrepFileServiceManager::Instance().GetObject(L"Stl");
}

double TrianglesOf(const std::string& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error || size < 84 ? 0.0 : static_cast<double>((size - 84) / 50);
}

void BM_StlExport(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(0));
    const ShapePtr& plate = Plate();
    const std::shared_ptr<ABrepFileService> service = StlService();
    if (!plate || !service)
    {
        state.SkipWithError(plate ? "the plug-in ZymGeomStl cannot be loaded"
                                  : "the plate could not be made");
        return;
    }
    const TopoDS_Shape& shape = ATopoShapeImpl::GetShape(plate.get());
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    const double deflection = 0.001 * std::sqrt(box.SquareExtent());
    const std::string file = AStringUtil::W2Utf8(AFileUtil::tempDirectory()) + "zym-exchange-bench." +
                             std::to_string(::getpid()) + (road == kService ? ".service.stl" : ".direct.stl");
    for (auto _ : state)
    {
        state.PauseTiming();
        BRepTools::Clean(shape);
        state.ResumeTiming();
        if (road == kService)
        {
            if (!service->SaveFile({plate}, AStringUtil::Utf82W(file)))
                state.SkipWithError("the service did not write the file");
        }
        else
        {
            BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, 0.5, Standard_True);
            StlAPI_Writer writer;
            writer.ASCIIMode() = Standard_False;
            if (!writer.Write(shape, file.c_str()))
                state.SkipWithError("the writer did not write the file");
        }
    }
    state.counters["triangles"] = TrianglesOf(file);
    std::filesystem::remove(file);
}

} // namespace

// The mesher runs in parallel, so real time is what counts. Run with --benchmark_repetitions=3 (or
// more) on a busy machine: the ratio takes the medians. Both roads write into the temporary folder.
BENCHMARK(BM_StlExport)
    ->Arg(kService)
    ->Arg(kDirect)
    ->ArgName("road")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(
        "STL export through the service / mesher and writer called directly (goal: real at most 1.10)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
