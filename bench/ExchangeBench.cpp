// ExchangeBench: a small B-spline hull, a middle-sized part of several solids, an assembly of 32
// placed solids and the 144-hole filleted plate exported through the service "Stl" (its mesher in a
// program of its own process under a time limit, the shape's and the triangles' round trip, and the
// check of each face's area in triangles, included) next to the mesher and the binary STL writer
// called directly at the same deflection; the large plate, the middle-sized part, a small part and
// an IGES file of many faces read from STEP and IGES files through the services "Step" and "Iges"
// next to the kernel's readers called directly, and the first read of a format in a fresh process
// next to the kernel's first read in one, in the same run; the ratios are printed at the end.
#include "RatioReporter.h"

#include <ZymTestSupport/ChildPrograms.h>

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
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Bnd_Box.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StlAPI_Writer.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern char** environ;

using namespace ZymCore;

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

enum Road
{
    kService = 0,
    kDirect = 1
};

// The parts the STL benchmark saves.
enum Part
{
    kHull = 0,     // small: 18 faces, 16 of them B-spline, some two thousand triangles
    kPlate = 1,    // large: the 144-hole plate, some hundred thousand triangles
    kAssembly = 2, // middle: seven solids side by side, 356 faces, some fifty thousand triangles
    kPlaced = 3    // middle: 32 placed occurrences of four solids in four placed groups, as a STEP
                   // assembly is read, some forty thousand triangles
};

// A closed hull lofted through 12 sections of 16 spline edges each, a rounded rectangle that swells
// and turns along its length: 16 B-spline faces between two planar ends.
ShapePtr Hull()
{
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False);
    for (int section = 0; section < 12; ++section)
    {
        const double z = 10.0 * section, a = 20 + 8 * std::sin(0.5 * section),
                     b = 10 + 3 * std::cos(0.7 * section);
        BRepBuilderAPI_MakeWire wire;
        for (int edge = 0; edge < 16; ++edge)
        {
            TColgp_Array1OfPnt points(1, 9);
            for (int i = 0; i < 9; ++i)
            {
                const double t = 2 * M_PI * (edge + i / 8.0) / 16, c = std::cos(t), d = std::sin(t);
                points(i + 1) =
                    gp_Pnt(a * std::copysign(std::pow(std::fabs(c), 0.6), c),
                           b * std::copysign(std::pow(std::fabs(d), 0.6), d), z + 0.5 * std::sin(3 * t));
            }
            wire.Add(BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve()));
        }
        loft.AddWire(wire.Wire());
    }
    loft.Build();
    if (!loft.IsDone())
        return ShapePtr();
    auto hull = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(hull.get(), loft.Shape());
    return hull;
}

// The plate of side 10 (n + 1) and thickness 5 with n x n holes of radius 3 at a pitch of 10, every
// edge rounded 0.5.
ShapePtr HoledPlate(int n)
{
    std::list<ShapePtr> holes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            auto hole = std::make_shared<ATopoShape>();
            ATopoShapeImpl::SetShape(
                hole.get(),
                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10.0 * (i + 1), 10.0 * (j + 1), -1), gp::DZ()), 3, 7)
                    .Shape());
            holes.push_back(hole);
        }
    const double side = 10.0 * (n + 1);
    const ShapePtr box =
        ABrepTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(side, side, 5));
    const ShapePtr holed = AFeatureTools::Boolean(box, ABrepTools::MakeCompound(holes), BOOLEAN_CUT);
    return holed ? AFeatureTools::Fillet(holed, 0.5) : ShapePtr();
}

// The plate 130 x 130 x 5 with 12 x 12 holes.
const ShapePtr& Plate()
{
    static const ShapePtr plate = HoledPlate(12);
    return plate;
}

// A box of the size with a cylinder standing on its top, fused, every edge rounded 0.5.
ShapePtr Boss(double x, double y, double z, double radius, double height)
{
    const ShapePtr box =
        ABrepTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(x, y, z));
    auto cylinder = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(
        cylinder.get(),
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x / 2, y / 2, z - 1), gp::DZ()), radius, height + 1).Shape());
    const ShapePtr fused = AFeatureTools::Boolean(box, cylinder, BOOLEAN_FUSE);
    return fused ? AFeatureTools::Fillet(fused, 0.5) : ShapePtr();
}

// A part of several solids side by side, as assemblies are read from files: holed plates of 2 x 2 to
// 5 x 5 holes and bosses, some placed by a turn, one of them placed twice.
const ShapePtr& Assembly()
{
    static const ShapePtr assembly = []
    {
        const ShapePtr made[] = {HoledPlate(2), HoledPlate(3),          HoledPlate(4),
                                 HoledPlate(5), Boss(30, 20, 6, 6, 12), Boss(24, 24, 4, 9, 6)};
        std::list<ShapePtr> solids;
        for (size_t i = 0; i < sizeof made / sizeof made[0] + 1; ++i)
        {
            const ShapePtr& solid = made[std::min(i, sizeof made / sizeof made[0] - 1)];
            if (!solid)
                return ShapePtr();
            gp_Trsf turn, shift;
            turn.SetRotation(gp::OZ(), 0.3 * static_cast<double>(i % 3));
            shift.SetTranslation(
                gp_Vec(65.0 * static_cast<double>(i % 4), 65.0 * static_cast<double>(i / 4), 0));
            auto placed = std::make_shared<ATopoShape>();
            ATopoShapeImpl::SetShape(
                placed.get(), ATopoShapeImpl::GetShape(solid.get()).Moved(TopLoc_Location(shift * turn)));
            solids.push_back(placed);
        }
        return ABrepTools::MakeCompound(solids);
    }();
    return assembly;
}

// An assembly as STEP files give one: a compound of four placed groups, each a compound of eight
// placed occurrences of one solid (plates of 2 x 2 and 3 x 3 holes and two bosses), 32 solids in
// all, each distinct face held once however many times it is placed.
const ShapePtr& PlacedAssembly()
{
    static const ShapePtr assembly = []
    {
        const ShapePtr made[] = {HoledPlate(2), HoledPlate(3), Boss(30, 20, 6, 6, 12), Boss(24, 24, 4, 9, 6)};
        BRep_Builder builder;
        TopoDS_Compound top;
        builder.MakeCompound(top);
        for (size_t group = 0; group < sizeof made / sizeof made[0]; ++group)
        {
            if (!made[group])
                return ShapePtr();
            TopoDS_Compound occurrences;
            builder.MakeCompound(occurrences);
            for (int i = 0; i < 8; ++i)
            {
                gp_Trsf turn, shift;
                turn.SetRotation(gp::OZ(), 0.4 * (i % 3));
                shift.SetTranslation(gp_Vec(60.0 * (i % 4), 60.0 * (i / 4), 0));
                builder.Add(occurrences,
                            ATopoShapeImpl::GetShape(made[group].get()).Moved(TopLoc_Location(shift * turn)));
            }
            gp_Trsf lift;
            lift.SetTranslation(
                gp_Vec(0, 130.0 * static_cast<double>(group), 10.0 * static_cast<double>(group)));
            builder.Add(top, occurrences.Moved(TopLoc_Location(lift)));
        }
        auto placed = std::make_shared<ATopoShape>();
        ATopoShapeImpl::SetShape(placed.get(), top);
        return placed;
    }();
    return assembly;
}

// The service of the plug-in, loaded by its file name.
std::shared_ptr<ABrepFileService> Service(const std::wstring& plugin, const std::wstring& name)
{
    ADllManager& manager = ADllManager::Instance();
    if (!manager.FindDll(plugin))
        manager.RegisterDll(std::make_shared<ADllObject>(plugin + L".dll", plugin));
    if (!manager.LoadDll(plugin))
        return nullptr;
    return ABrepFileServiceManager::Instance().GetObject(name);
}

std::shared_ptr<ABrepFileService> StlService()
{
    return Service(L"ZymGeomStl", L"Stl");
}

double TrianglesOf(const std::string& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error || size < 84 ? 0.0 : static_cast<double>((size - 84) / 50);
}

// The processor time of this process and of the children it has waited for, in milliseconds.
double ProcessorMilliseconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN})
    {
        struct rusage usage;
        if (::getrusage(who, &usage) == 0)
            total += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    return total;
}

// The processor time of the meshing programs this process has started and not yet waited for, in
// milliseconds: a program serves save after save, and the system counts it as a child only once it
// has ended.
double MeshingProgramsMilliseconds()
{
    double total = 0;
    for (const ZymTest::ChildProgram& program : ZymTest::ChildPrograms("ZymStlMesh"))
        total += program.cpuMilliseconds;
    return total;
}

void BM_StlExport(benchmark::State& state)
{
    const Part part = static_cast<Part>(state.range(0));
    const Road road = static_cast<Road>(state.range(1));
    static const ShapePtr hull = Hull();
    const ShapePtr& plate = part == kHull     ? hull
                            : part == kPlate  ? Plate()
                            : part == kPlaced ? PlacedAssembly()
                                              : Assembly();
    const std::shared_ptr<ABrepFileService> service = StlService();
    if (!plate || !service)
    {
        state.SkipWithError(plate ? "the plug-in ZymGeomStl cannot be loaded" : "the part could not be made");
        return;
    }
    const TopoDS_Shape& shape = ATopoShapeImpl::GetShape(plate.get());
    // The box of the faces as trimmed, as tight as the service's: both roads mesh at the same
    // deflection, and write as many triangles.
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    const double deflection = 0.001 * std::sqrt(box.SquareExtent());
    const std::string file = AStringUtil::W2Utf8(AFileUtil::tempDirectory()) + "zym-exchange-bench." +
                             std::to_string(::getpid()) + (road == kService ? ".service.stl" : ".direct.stl");
    const double processorStart = ProcessorMilliseconds() + MeshingProgramsMilliseconds();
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
    // The meshing program's time is the service's too, as the mesher's threads are the floor's.
    state.counters["cpu_ms_all"] =
        (ProcessorMilliseconds() + MeshingProgramsMilliseconds() - processorStart) /
        static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["triangles"] = TrianglesOf(file);
    std::filesystem::remove(file);
}

// The read benchmarks' formats.
enum Format
{
    kStep = 0,
    kIges = 1
};

std::string TempFile(const std::string& leaf)
{
    return AStringUtil::W2Utf8(AFileUtil::tempDirectory()) + "zym-exchange-bench." +
           std::to_string(::getpid()) + "." + leaf;
}

// The plate 170 x 170 x 5 with 16 x 16 holes, 898 faces: a file of some 3 MB in STEP, 4 MB in IGES.
const ShapePtr& ReadPlate()
{
    static const ShapePtr plate = HoledPlate(16);
    return plate;
}

// The plate 100 x 100 x 5 with 9 x 9 holes, 269 faces, many of them small: a file of some 1.4 MB
// in IGES.
const ShapePtr& ManyFacesPlate()
{
    static const ShapePtr plate = HoledPlate(9);
    return plate;
}

// A small part: a box with a cylinder standing on it, every edge rounded, 30 faces (some 70 kB in
// STEP, 120 kB in IGES).
const ShapePtr& SmallPart()
{
    static const ShapePtr part = Boss(30, 20, 6, 6, 12);
    return part;
}

// The parts the read benchmarks read.
enum ReadPart
{
    kReadPlate = 0,  // large: ReadPlate
    kReadMiddle = 1, // middle: the seven solids side by side (Assembly), 356 faces, some 1.7 MB in IGES
    kReadSmall = 2,  // small: SmallPart
    kReadMany = 3    // middle, of many faces: ManyFacesPlate
};

const char* const kReadPartNames[] = {"plate", "middle", "small", "many"};

// The files written, by format and part; empty where none is.
std::string (&PartFiles())[2][4]
{
    static std::string files[2][4];
    return files;
}

// The part written once by the kernel's writer of the format; empty when it cannot be.
const std::string& PartFile(Format format, ReadPart part)
{
    std::string& file = PartFiles()[format][part];
    const ShapePtr& made = part == kReadPlate    ? ReadPlate()
                           : part == kReadMiddle ? Assembly()
                           : part == kReadSmall  ? SmallPart()
                                                 : ManyFacesPlate();
    if (!file.empty() || !made)
        return file;
    const TopoDS_Shape& shape = ATopoShapeImpl::GetShape(made.get());
    const std::string path =
        TempFile(std::string(kReadPartNames[part]) + (format == kStep ? ".step" : ".igs"));
    bool written = false;
    if (format == kStep)
    {
        STEPControl_Writer writer;
        written = writer.Transfer(shape, STEPControl_AsIs) == IFSelect_RetDone &&
                  writer.Write(path.c_str()) == IFSelect_RetDone;
    }
    else
    {
        IGESControl_Controller::Init();
        IGESControl_Writer writer;
        written = writer.AddShape(shape) && (writer.ComputeModel(), writer.Write(path.c_str()));
    }
    if (written)
        file = path;
    return file;
}

// The kernel's reader of the format: the file read, its roots transferred and given as one shape.
TopoDS_Shape KernelRead(Format format, const std::string& path)
{
    std::unique_ptr<XSControl_Reader> reader;
    if (format == kStep)
        reader.reset(new STEPControl_Reader());
    else
        reader.reset(new IGESControl_Reader());
    if (reader->ReadFile(path.c_str()) != IFSelect_RetDone)
        return TopoDS_Shape();
    reader->TransferRoots();
    return reader->OneShape();
}

int FacesOf(const TopoDS_Shape& shape)
{
    int faces = 0;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
        ++faces;
    return faces;
}

// Waits, for at most 5 s, until a program `name` started by this process waits idle: asleep, its
// processor time the same over 50 ms. The designer reads a file seconds after the one before, which
// finds the program started after that read waiting with its reader built.
void WaitForIdleProgram(const char* name)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::map<pid_t, double> before;
    while (std::chrono::steady_clock::now() < end)
    {
        std::map<pid_t, double> now;
        for (const ZymTest::ChildProgram& program : ZymTest::ChildPrograms(name))
            if (program.state == 'S')
                now[program.pid] = program.cpuMilliseconds;
        for (const auto& program : now)
        {
            const auto earlier = before.find(program.first);
            if (earlier != before.end() && earlier->second == program.second)
                return;
        }
        before = now;
        ::usleep(50000);
    }
}

void BM_Read(benchmark::State& state)
{
    const Format format = static_cast<Format>(state.range(0));
    const ReadPart part = static_cast<ReadPart>(state.range(1));
    const Road road = static_cast<Road>(state.range(2));
    const std::string& file = PartFile(format, part);
    const std::shared_ptr<ABrepFileService> service =
        format == kStep ? Service(L"ZymGeomStep", L"Step") : Service(L"ZymGeomIges", L"Iges");
    if (file.empty() || !service)
    {
        state.SkipWithError(file.empty() ? "the part's file could not be written"
                                         : "the plug-in of the format cannot be loaded");
        return;
    }
    // The service answers a path it has read from its cache: each read takes a new name of the file.
    // Between two reads through the service, untimed, the program started for the next read is
    // waited for until it waits idle.
    static int links = 0;
    int faces = 0;
    const double processorStart = ProcessorMilliseconds();
    for (auto _ : state)
    {
        if (road == kService)
        {
            state.PauseTiming();
            const std::string link = file + ".read" + std::to_string(++links);
            const bool linked = ::link(file.c_str(), link.c_str()) == 0;
            state.ResumeTiming();
            const ShapePtr shape = linked ? service->LoadFile(AStringUtil::Utf82W(link)) : ShapePtr();
            state.PauseTiming();
            ::unlink(link.c_str());
            faces = shape ? FacesOf(ATopoShapeImpl::GetShape(shape.get())) : 0;
            WaitForIdleProgram(format == kStep ? "ZymStepCheck" : "ZymIgesCheck");
            state.ResumeTiming();
        }
        else
        {
            const TopoDS_Shape shape = KernelRead(format, file);
            state.PauseTiming();
            faces = FacesOf(shape);
            state.ResumeTiming();
        }
        if (faces == 0)
            state.SkipWithError("no shape was read");
    }
    // The checking program's time is the service's too: the CPU column leaves it out, this counter
    // does not, and it moves less than real time on a busy machine.
    state.counters["cpu_ms_all"] = (ProcessorMilliseconds() - processorStart) /
                                   static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    std::error_code error;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file, error)) / 1e6;
    state.counters["faces"] = faces;
}

// The argument that makes this program a fresh process that reads one file and ends:
// --first-read=<format>,<road>,<path>. It writes the read's real time in milliseconds on its
// standard output, or nothing when no shape was read.
const char kFirstRead[] = "--first-read=";

std::shared_ptr<ABrepFileService> ReadService(Format format)
{
    return format == kStep ? Service(L"ZymGeomStep", L"Step") : Service(L"ZymGeomIges", L"Iges");
}

// The fresh process's read: the plug-in is loaded before the clock starts, as the designer loads it
// at its start.
int FirstReadInThisProcess(const char* argument)
{
    int format = 0, road = 0, at = 0;
    if (std::sscanf(argument, "%d,%d,%n", &format, &road, &at) != 2 || at == 0)
        return 2;
    const std::string path = argument + at;
    const std::shared_ptr<ABrepFileService> service =
        road == kService ? ReadService(static_cast<Format>(format)) : nullptr;
    if (road == kService && !service)
        return 1;
    const auto start = std::chrono::steady_clock::now();
    int faces = 0;
    if (road == kService)
    {
        const ShapePtr shape = service->LoadFile(AStringUtil::Utf82W(path));
        faces = shape ? FacesOf(ATopoShapeImpl::GetShape(shape.get())) : 0;
    }
    else
        faces = FacesOf(KernelRead(static_cast<Format>(format), path));
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (faces == 0)
        return 1;
    std::printf("%.3f\n", took);
    std::fflush(stdout);
    // The checking programs end with this process.
    ::_exit(0);
}

// Runs this program as a fresh process that reads the file once; the read's time in milliseconds, or
// a negative number when it read nothing.
double FirstReadInFreshProcess(Format format, Road road, const std::string& file)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    std::string self = "/proc/self/exe", argument = std::string(kFirstRead) + std::to_string(format) + "," +
                                                    std::to_string(road) + "," + file;
    char* argv[] = {&self[0], &argument[0], nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char chunk[64];
    ssize_t n;
    while (error == 0 && ((n = ::read(out[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0)
            text.append(chunk, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    while (error == 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (error != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        return -1;
    return std::strtod(text.c_str(), nullptr);
}

// The first read of a format in a process: through the service, which starts the format's checking
// program for it, next to the kernel's reader's first file in a process, which builds its tables.
// Each iteration is a fresh process; the time is the read's alone, without the process's start.
void BM_FirstRead(benchmark::State& state)
{
    const Format format = static_cast<Format>(state.range(0));
    const Road road = static_cast<Road>(state.range(1));
    const std::string& file = PartFile(format, kReadSmall);
    if (file.empty())
    {
        state.SkipWithError("the part's file could not be written");
        return;
    }
    for (auto _ : state)
    {
        const double took = FirstReadInFreshProcess(format, road, file);
        if (took < 0)
        {
            state.SkipWithError("the fresh process read no shape");
            break;
        }
        state.SetIterationTime(took / 1000);
    }
}

} // namespace

// The mesher runs in parallel, so real time is what counts. On a busy machine, run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true: the ratio takes the medians,
// and both roads meet the same load. Both roads write into the temporary folder; the service's save
// syncs its file before it replaces the previous one, the kernel's writer does not.
// The goal is real time at most 1.10 times the floor's and 20 ms: the save's fixed costs (the program,
// the shape's and the triangles' way to it and back) outweigh a small part's mesh.
BENCHMARK(BM_StlExport)
    ->ArgsProduct({{kHull, kAssembly, kPlaced, kPlate}, {kService, kDirect}})
    ->ArgNames({"part", "road"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The checking program starts and reads in a process of its own: real time is what counts. Both
// roads read the same file, written once into the temporary folder. On a busy machine, run with
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true, so that both roads meet
// the same load.
// Parts 0 and 1 are the large plate and the middle-sized part in both formats, part 2 a small part
// in both, part 3 an IGES file of 1.4 MB of many faces.
BENCHMARK(BM_Read)
    ->ArgsProduct({{kStep, kIges}, {kReadPlate, kReadMiddle, kReadSmall}, {kService, kDirect}})
    ->Args({kIges, kReadMany, kService})
    ->Args({kIges, kReadMany, kDirect})
    ->ArgNames({"format", "part", "road"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The small part's file read first in a fresh process; a few iterations, each a process.
BENCHMARK(BM_FirstRead)
    ->ArgsProduct({{kStep, kIges}, {kService, kDirect}})
    ->ArgNames({"format", "road"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

namespace
{

// The ratios, and for the reads that of the processor time with the checking program's included.
class ExchangeReporter : public RatioReporter
{
public:
    using RatioReporter::RatioReporter;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        RatioReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (!run.error_occurred)
            {
                if (run.run_type == Run::RT_Iteration && !m_RealMedians.count(NameOf(run)))
                    m_Real[NameOf(run)] = run.GetAdjustedRealTime();
                else if (run.aggregate_name == "median")
                {
                    m_Real[NameOf(run)] = run.GetAdjustedRealTime();
                    m_RealMedians.insert(NameOf(run));
                }
            }
            const auto counter = run.counters.find("cpu_ms_all");
            if (run.error_occurred || counter == run.counters.end())
                continue;
            if (run.run_type == Run::RT_Iteration && !m_Medians.count(NameOf(run)))
                m_Processor[NameOf(run)] = counter->second;
            else if (run.aggregate_name == "median")
            {
                m_Processor[NameOf(run)] = counter->second;
                m_Medians.insert(NameOf(run));
            }
        }
    }

    void PrintProcessorRatios() const
    {
        for (const auto& entry : m_Processor)
        {
            const size_t at = entry.first.find("/road:0");
            if (at == std::string::npos)
                continue;
            std::string twin = entry.first;
            twin.replace(at, 7, "/road:1");
            const auto floor = m_Processor.find(twin);
            if (floor == m_Processor.end() || floor->second <= 0)
                continue;
            std::string label = entry.first;
            label.erase(at, 7);
            std::printf("%-32s cpu with the checking program %.3f\n", label.c_str(),
                        entry.second / floor->second);
        }
    }

    // The reads' real time over the floor's, from the medians when the runs are repeated (goal: at
    // most 1.25).
    void PrintReadRatios() const
    {
        for (const auto& entry : m_Real)
        {
            const size_t at = entry.first.find("/road:0");
            if (at == std::string::npos ||
                (entry.first.rfind("BM_Read", 0) != 0 && entry.first.rfind("BM_FirstRead", 0) != 0))
                continue;
            std::string twin = entry.first;
            twin.replace(at, 7, "/road:1");
            const auto floor = m_Real.find(twin);
            if (floor == m_Real.end() || floor->second <= 0)
                continue;
            std::string label = entry.first;
            label.erase(at, 7);
            std::printf("%-32s real %.1f ms, floor %.1f ms: %.3f (goal: at most 1.25)\n", label.c_str(),
                        entry.second, floor->second, entry.second / floor->second);
        }
    }

    // The STL saves' real time beyond 1.10 times the floor's, in milliseconds (goal: at most 20).
    void PrintStlExcess() const
    {
        for (const auto& entry : m_Real)
        {
            const size_t at = entry.first.find("/road:0");
            if (at == std::string::npos || entry.first.rfind("BM_StlExport", 0) != 0)
                continue;
            std::string twin = entry.first;
            twin.replace(at, 7, "/road:1");
            const auto floor = m_Real.find(twin);
            if (floor == m_Real.end())
                continue;
            std::string label = entry.first;
            label.erase(at, 7);
            std::printf(
                "%-32s real %.1f ms, floor %.1f ms: %.1f ms beyond 1.10 times the floor (goal: at most "
                "20)\n",
                label.c_str(), entry.second, floor->second, entry.second - 1.10 * floor->second);
        }
    }

private:
    std::map<std::string, double> m_Processor, m_Real;
    std::set<std::string> m_Medians, m_RealMedians;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kFirstRead, sizeof kFirstRead - 1) == 0)
        return FirstReadInThisProcess(argv[1] + sizeof kFirstRead - 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ExchangeReporter reporter(
        "STL export through the service / mesher and writer called directly (goal: real "
        "at most 1.10 and 20 ms); STEP (format:0) and IGES (format:1) read through the service / "
        "the kernel's reader called directly (goal: real at most 1.25)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    reporter.PrintProcessorRatios();
    reporter.PrintReadRatios();
    reporter.PrintStlExcess();
    for (const auto& format : PartFiles())
        for (const std::string& file : format)
            if (!file.empty())
                std::filesystem::remove(file);
    benchmark::Shutdown();
    return 0;
}
