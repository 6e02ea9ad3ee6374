// The service "Stl": registration, binary files of a tessellated copy, what such a file leaves out,
// the faces it cannot mesh faithfully or in time, and failed saves that keep the previous file.
#include "ExchangeTestUtil.h"
#include "../StlMesh.h"

#include <ZymTestSupport/ChildPrograms.h>
#include <ZymTestSupport/ForkedChild.h>
#include <ZymTestSupport/RunClock.h>

#include <ZymGeomCore/AKernelBudget.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepTools.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Plane.hxx>
#include <Poly_Triangulation.hxx>
#include <StlAPI_Reader.hxx>
#include <StlAPI_Writer.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iterator>
#include <limits>
#include <numeric>
#include <regex>
#include <set>
#include <thread>

using namespace ExchangeTest;
using namespace ZymCore;

namespace
{

class StlService : public ExchangeService
{
protected:
    StlService() : ExchangeService(L"ZymGeomStl", L"Stl") {}
};

// The triangulation each face of the shape holds, in the shape's face order.
std::vector<Handle(Poly_Triangulation)> Triangulations(const ShapePtr& shape)
{
    std::vector<Handle(Poly_Triangulation)> meshes;
    for (TopExp_Explorer face(Occ(shape), TopAbs_FACE); face.More(); face.Next())
    {
        TopLoc_Location location;
        meshes.push_back(BRep_Tool::Triangulation(TopoDS::Face(face.Current()), location));
    }
    return meshes;
}

// A shape saved as STL: what the save logs of it (after the file's path) when it writes the file,
// or, when it has no face to write, the end of its failure line.
struct LeftOutCase
{
    const char* name;
    std::function<TopoDS_Shape()> make;
    bool written;
    std::string logged;
};

inline std::ostream& operator<<(std::ostream& out, const LeftOutCase& c)
{
    return out << c.name;
}

class StlLeftOut : public StlService, public ::testing::WithParamInterface<LeftOutCase>
{
};

const char kTrianglesOnly[] = "STL holds only the triangles of faces that can be meshed";

// A dome of one cubic B-spline patch over -50,800..50,800 in x and y, 20,000 high, trimmed to a disc
// of radius `radius` at its top: the face's surface spans a thousand times the face.
TopoDS_Face DiscOnHugeSurface(double radius)
{
    const double half = 50800;
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
        {
            const bool inner = (i == 2 || i == 3) && (j == 2 || j == 3);
            poles(i, j) =
                gp_Pnt(-half + (i - 1) * 2 * half / 3, -half + (j - 1) * 2 * half / 3, inner ? 20000 : 0);
        }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities.Init(4);
    const Handle(Geom_BSplineSurface) dome =
        new Geom_BSplineSurface(poles, knots, knots, multiplicities, multiplicities, 3, 3);
    // The patch's parameters run evenly over its 101,600 units.
    const Handle(Geom2d_Circle) circle =
        new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(0.5, 0.5), gp_Dir2d(1, 0)), radius / (2 * half));
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(circle, dome);
    BRepLib::BuildCurves3d(edge);
    return BRepBuilderAPI_MakeFace(dome, BRepBuilderAPI_MakeWire(edge), Standard_True);
}

// A coil spring: a circle of radius 1 swept along turns of a helix of the radius and pitch.
TopoDS_Shape Spring(double turns = 30, double pitch = 3, double radius = 10)
{
    const Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), radius);
    const gp_Lin2d line(gp_Pnt2d(0, 0), gp_Dir2d(2 * M_PI, pitch));
    const Handle(Geom2d_TrimmedCurve) segment =
        GCE2d_MakeSegment(line, 0.0, turns * std::sqrt(4 * M_PI * M_PI + pitch * pitch));
    TopoDS_Edge helix = BRepBuilderAPI_MakeEdge(segment, cylinder);
    BRepLib::BuildCurves3d(helix);
    const gp_Ax2 start(gp_Pnt(radius, 0, 0), gp_Dir(0, 2 * M_PI * radius, pitch));
    const TopoDS_Wire spine = BRepBuilderAPI_MakeWire(helix);
    BRepOffsetAPI_MakePipeShell pipe(spine);
    pipe.SetMode(Standard_False);
    pipe.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(new Geom_Circle(start, 1))));
    pipe.Build();
    pipe.MakeSolid();
    return pipe.Shape();
}

// Sets an environment variable for its life.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : m_Name(name) { ::setenv(name, value, 1); }
    ~ScopedVariable() { ::unsetenv(m_Name); }

private:
    const char* m_Name;
};

// A meshing program this process started, as the system lists it.
typedef ZymTest::ChildProgram MeshingProgram;

// The meshing programs (ZymStlMesh) this process started that the system still lists.
std::vector<MeshingProgram> MeshingPrograms()
{
    return ZymTest::ChildPrograms("ZymStlMesh");
}

// The meshing programs, once the system lists only one and it waits for a request (a program stopped
// is reaped aside as it ends, and the next starts meanwhile); all it lists after 10 s.
std::vector<pid_t> WaitingPrograms()
{
    std::vector<pid_t> listed;
    for (int i = 0; i < 1000; ++i)
    {
        const std::vector<MeshingProgram> programs = MeshingPrograms();
        listed.clear();
        for (const MeshingProgram& program : programs)
            listed.push_back(program.pid);
        if (programs.size() == 1 && programs[0].state == 'S')
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return listed;
}

// Stops (SIGSTOP) every meshing program this process has, or the first `most` it finds, for its own
// life: the program then answers no more than one whose mesher never asks for its progress. The
// programs it stopped and that are still there go on at its end.
class FrozenMeshers
{
public:
    explicit FrozenMeshers(int most = std::numeric_limits<int>::max())
        : m_Watch(
              [this, most]
              {
                  while (!m_Done.load())
                  {
                      for (const MeshingProgram& program : MeshingPrograms())
                          // A program frozen and then killed is listed as running for a moment.
                          if (m_Count.load() < most && program.state != 'T' && program.state != 'Z' &&
                              std::find(m_Frozen.begin(), m_Frozen.end(), program.pid) == m_Frozen.end() &&
                              ::kill(program.pid, SIGSTOP) == 0)
                          {
                              m_Frozen.push_back(program.pid);
                              ++m_Count;
                          }
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
              })
    {
    }
    ~FrozenMeshers()
    {
        m_Done.store(true);
        m_Watch.join();
        for (const pid_t pid : m_Frozen)
            ::kill(pid, SIGCONT);
    }
    int Frozen() const { return m_Count.load(); }

private:
    std::atomic<bool> m_Done{false};
    std::atomic<int> m_Count{0};
    std::vector<pid_t> m_Frozen; // the watch's own until it has ended
    std::thread m_Watch;
};

// Spent once its time has passed, as a script run's budget is at its time limit.
class BudgetOfTime : public AKernelBudget
{
public:
    explicit BudgetOfTime(std::chrono::milliseconds time) : m_End(std::chrono::steady_clock::now() + time) {}
    bool IsSpent() override { return std::chrono::steady_clock::now() >= m_End; }

private:
    const std::chrono::steady_clock::time_point m_End;
};

// Spent from the start, as a script run's budget is once a limit is reached.
class SpentBudget : public AKernelBudget
{
public:
    bool IsSpent() override { return true; }
};

} // namespace

TEST_F(StlService, IsFiledUnderItsNameAndRemovesOnlyItsOwnService)
{
    ExpectRegistration(L"ZymGeomStl", L"Stl", L"Stl Files (*.Stl)|*.Stl||");
}

TEST_F(StlService, ABoxIsWrittenAsTwelveBinaryTrianglesAndReadBackWithItsExtent)
{
    const std::wstring path = FreshPath("stl");
    ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
    EXPECT_EQ(Bytes(path).size(), 84u + 50u * 12u);
    const ShapePtr back = m_Service->LoadFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(CountOf(back, TopAbs_FACE), 12);
    EXPECT_TRUE(HasBox(back, O, AMath::Vector3(10, 20, 30), 1e-5));
}

TEST_F(StlService, TheShapesWrittenKeepTheirOwnTriangulation)
{
    const ShapePtr unmeshed = Box102030();
    const ShapePtr meshed = SixteenHolePlate();
    ASSERT_TRUE(meshed);
    BRepMesh_IncrementalMesh(Occ(meshed), 1.0, Standard_False, 1.0, Standard_False);
    const std::vector<Handle(Poly_Triangulation)> before = Triangulations(meshed);
    ASSERT_FALSE(before.front().IsNull());

    const std::wstring path = FreshPath("stl");
    ASSERT_TRUE(m_Service->SaveFile({unmeshed, meshed}, path));
    for (const Handle(Poly_Triangulation) & mesh : Triangulations(unmeshed))
        EXPECT_TRUE(mesh.IsNull());
    EXPECT_EQ(Triangulations(meshed), before);

    // The file holds the finer tessellation made for it: 0.001 of the diagonal, not the shape's own.
    const size_t size = Bytes(path).size();
    ASSERT_EQ((size - 84) % 50, 0u);
    int64_t own = 0;
    for (const Handle(Poly_Triangulation) & mesh : before)
        own += mesh->NbTriangles();
    EXPECT_GT(static_cast<int64_t>((size - 84) / 50), own + 12);
}

TEST_F(StlService, EmptyPointersAreSkippedWithAnAssertion)
{
    LogCapture log;
    const ShapePtr back = RoundTrip({ShapePtr(), Box102030()}, "stl");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"NULL"});
    ASSERT_TRUE(back);
    EXPECT_EQ(CountOf(back, TopAbs_FACE), 12);
}

// With nothing to write, the translator would write a file without a triangle over the previous file.
// Nothing is meshed for it: the failure is its one line, and no meshing program is started.
TEST_F(StlService, NothingToWriteIsAFailureThatKeepsThePreviousFileAndStartsNoProgram)
{
    const std::wstring path = FreshPath("stl");
    Write(path, "previous");
    const struct
    {
        const char* name;
        std::list<ShapePtr> shapes;
        std::string reason;
    } cases[] = {
        {"empty list", {}, "nothing to write"},
        {"null shapes only", {std::make_shared<ATopoShape>()}, "nothing to write"},
        {"no faces",
         {ABrepTools::MakeLine(O, X), ABrepTools::MakeVertex(Y)},
         std::string("nothing to write: ") + kTrianglesOnly + ", and 1 edge and 1 vertex would be lost"}};
    // The meshing programs that have not ended.
    const auto programs = []
    {
        std::vector<pid_t> live;
        for (const MeshingProgram& program : MeshingPrograms())
            if (program.state != 'Z')
                live.push_back(program.pid);
        return live;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<pid_t> before = programs();
        LogCapture log;
        EXPECT_TRUE(RefusedToWrite(m_Service->SaveFile(c.shapes, path), log, "STL", path));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Cannot write the STL file " +
                                                           AStringUtil::W2Utf8(path) + ": " + c.reason});
        EXPECT_EQ(Bytes(path), "previous");
        // A save would have taken the program waiting, if any, and started the next.
        EXPECT_EQ(programs(), before);
    }
}

TEST_F(StlService, ATargetThatCannotBeWrittenIsAFailureThatKeepsThePreviousFile)
{
    // A name so long that no temporary name beside it fits: the file itself could still be written.
    const std::wstring path = m_Folder.WFile(std::string(250, 't'));
    Write(path, "previous");
    LogCapture log;
    EXPECT_TRUE(RefusedToWrite(m_Service->SaveFile({Box102030()}, path), log, "STL", path));
    EXPECT_EQ(Bytes(path), "previous");
    EXPECT_EQ(m_Folder.Names().size(), 1u);
}

// A file whose facets hold no area holds nothing: a part far from the origin for its size (a unit box
// at 10^8, where 32-bit numbers are 8 apart) has every corner of a facet rounded onto one point, and
// its save fails as one of nothing to write, keeping the previous file. A part far off but large for
// its distance, and its mesh, are written. A part past the range of the file's 32-bit numbers is told
// as such, not as one whose facets hold no area.
TEST_F(StlService, FacetsThatHoldNoAreaAreNothingToWrite)
{
    const struct
    {
        const char* name;
        double at, size;
        bool written;
        const char* why;
    } cases[] = {{"unit box at 10^8", 1e8, 1, false, "nothing to write: its 12 facets hold no area"},
                 {"box of 1000 at 10^6", 1e6, 1000, true, ""},
                 {"box of 10^39 at 10^39", 1e39, 1e39, false,
                  "its shapes reach past what an STL file holds (numbers up to 3.4e+38 in size)"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::wstring path = FreshPath("stl");
        Write(path, "previous");
        LogCapture log;
        const bool saved =
            m_Service->SaveFile({BoxBetween(AMath::Vector3(c.at, c.at, c.at),
                                            AMath::Vector3(c.at + c.size, c.at + c.size, c.at + c.size))},
                                path);
        if (!c.written)
        {
            ASSERT_TRUE(RefusedToWrite(saved, log, "STL", path));
            EXPECT_EQ(log.Messages(), std::vector<std::string>{"Cannot write the STL file " +
                                                               AStringUtil::W2Utf8(path) + ": " + c.why});
            EXPECT_EQ(Bytes(path), "previous");
            continue;
        }
        ASSERT_TRUE(saved) << log.Last();
        EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
        EXPECT_EQ(Bytes(path).size(), 84u + 50u * 12u);
    }
}

// A file holds the triangles of every face given, read back by the kernel's own reader with the
// faces' area and box; the save says in one line what it leaves out, and fails when that is all.
TEST_P(StlLeftOut, AFileHoldsEveryFaceAndTheLogNamesWhatItLeavesOut)
{
    const LeftOutCase& c = GetParam();
    const TopoDS_Shape given = c.make();
    const std::wstring path = FreshPath("stl");
    Write(path, "previous");
    LogCapture log;
    const bool saved = m_Service->SaveFile({Wrap(given)}, path);
    if (!c.written)
    {
        ASSERT_TRUE(RefusedToWrite(saved, log, "STL", path));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Cannot write the STL file " +
                                                           AStringUtil::W2Utf8(path) + ": " + c.logged});
        EXPECT_EQ(Bytes(path), "previous");
        return;
    }
    ASSERT_TRUE(saved) << log.Last();
    if (c.logged.empty())
        EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
    else
        EXPECT_EQ(log.Messages(),
                  std::vector<std::string>{"The STL file " + AStringUtil::W2Utf8(path) + " leaves out " +
                                           c.logged + ": " + kTrianglesOnly});
    TopoDS_Shape back;
    ASSERT_TRUE(StlAPI_Reader().Read(back, AStringUtil::W2Utf8(path).c_str()));
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    for (TopExp_Explorer face(given, TopAbs_FACE); face.More(); face.Next())
        builder.Add(faces, face.Current());
    const Contents b = ContentsOf(back), g = ContentsOf(faces);
    EXPECT_GE(b.faces, g.faces);
    EXPECT_NEAR(b.area, g.area, 1e-6 * g.area);
    EXPECT_TRUE(SameBox(b.box, g.box, 1e-3)) << b << "\n" << g;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StlLeftOut,
    ::testing::Values(LeftOutCase{"TetrahedronBesideTriangle", TetrahedronBesideTriangle, true, ""},
                      LeftOutCase{"OpenShellAndFreeEdge", OpenShellAndFreeEdge, true, "1 edge"},
                      LeftOutCase{"OneFace", [] { return Occ(Square()); }, true, ""},
                      LeftOutCase{"TriangleBesideEdgeWithoutCurve", TriangleBesideEdgeWithoutCurve, true,
                                  "1 edge"},
                      LeftOutCase{"Wireframe", Wireframe, false,
                                  std::string("nothing to write: ") + kTrianglesOnly +
                                      ", and 4 edges and 1 vertex would be lost"}),
    CaseName());

namespace
{

// The shape's triangles as the kernel's writer writes them in binary; empty when it fails.
std::string KernelWritten(const TopoDS_Shape& shape, const std::string& path)
{
    StlAPI_Writer writer;
    writer.ASCIIMode() = Standard_False;
    if (!writer.Write(shape, path.c_str()))
        return std::string();
    const std::vector<char> bytes = ZymTest::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The kernel writer's file with the header this program writes in place of the writer's, which names
// the writer's vendor: the program's name padded with zeros to 80 bytes.
std::string WithProgramHeader(std::string kernel)
{
    static const char kProgram[] = "Zymora Component Designer 2012";
    if (kernel.size() >= 80)
    {
        std::fill(kernel.begin(), kernel.begin() + 80, '\0');
        std::copy(kProgram, kProgram + sizeof kProgram - 1, kernel.begin());
    }
    return kernel;
}

// Where two files first differ, for a failure's message.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    const auto at = std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin());
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(at.first - a.begin());
}

// What two binary STL files of one shape's mesh share.
struct FacetsApart
{
    size_t facets[2] = {0, 0}; // the facets of each file
    double area[2] = {0, 0};   // the area of each file's facets
    size_t corners = 0;        // the corners of either file that the other lacks, by their bits
    size_t joined = 0;         // the facets of the first file that the second lacks: its corners joined
                               // otherwise
};

FacetsApart CompareFacets(const std::string& first, const std::string& second)
{
    typedef std::array<uint32_t, 3> Corner; // the bits of its 32-bit coordinates
    typedef std::array<Corner, 3> Facet;    // its corners, sorted
    const std::string* files[2] = {&first, &second};
    std::vector<Facet> facets[2];
    std::set<Corner> corners[2];
    FacetsApart apart;
    for (int side = 0; side < 2; ++side)
    {
        const std::string& file = *files[side];
        for (size_t at = 84; at + 50 <= file.size(); at += 50)
        {
            Facet facet;
            std::memcpy(facet.data(), &file[at + 12], sizeof facet);
            float xyz[3][3];
            std::memcpy(xyz, facet.data(), sizeof xyz);
            const gp_Pnt p(xyz[0][0], xyz[0][1], xyz[0][2]), q(xyz[1][0], xyz[1][1], xyz[1][2]),
                r(xyz[2][0], xyz[2][1], xyz[2][2]);
            apart.area[side] += 0.5 * gp_Vec(p, q).Crossed(gp_Vec(p, r)).Magnitude();
            corners[side].insert(facet.begin(), facet.end());
            std::sort(facet.begin(), facet.end());
            facets[side].push_back(facet);
        }
        std::sort(facets[side].begin(), facets[side].end());
        apart.facets[side] = facets[side].size();
    }
    std::vector<Corner> lacking;
    std::set_symmetric_difference(corners[0].begin(), corners[0].end(), corners[1].begin(), corners[1].end(),
                                  std::back_inserter(lacking));
    apart.corners = lacking.size();
    std::vector<Facet> joined;
    std::set_difference(facets[0].begin(), facets[0].end(), facets[1].begin(), facets[1].end(),
                        std::back_inserter(joined));
    apart.joined = joined.size();
    return apart;
}

// The kernel's file of the shape meshed by the kernel's mesher at the save's deflections (linear and
// angular) times `scale`, with this program's header; the shape is meshed anew.
std::string KernelFileAtTheSavesDeflection(const TopoDS_Shape& shape, const std::string& path,
                                           double scale = 1)
{
    BRepTools::Clean(shape, Standard_True);
    BRepMesh_IncrementalMesh(shape, scale * Exchange::StlDeflection(shape), Standard_False,
                             scale * Exchange::kStlAngularDeflection, Standard_True);
    return WithProgramHeader(KernelWritten(shape, path));
}

// A request that `write` writes, on a thread of its own, into one end of a socket pair as the
// designer sends it; the meshing program's side reads it from Fd().
class SentRequest
{
public:
    explicit SentRequest(std::function<void(std::ostream&)> write)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, m_Ends) != 0)
            m_Ends[0] = m_Ends[1] = -1;
        else
            m_Writer = std::thread(
                [this, write]
                {
                    Exchange::MeshRequestOut buffer(m_Ends[0]);
                    std::ostream out(&buffer);
                    write(out);
                    out.flush();
                    ::close(m_Ends[0]);
                });
    }
    // The reading end goes first: a writer that the test stopped reading from fails and ends.
    ~SentRequest()
    {
        if (m_Ends[1] >= 0)
            ::close(m_Ends[1]);
        if (m_Writer.joinable())
            m_Writer.join();
    }
    int Fd() const { return m_Ends[1]; }

private:
    int m_Ends[2];
    std::thread m_Writer;
};

} // namespace

// The shape goes to the meshing program as it is written, and is read there as it comes: the
// request read is the one written, in pieces far smaller than the shape's B-rep.
TEST(MeshRequest, TheShapeIsReadAsItIsWritten)
{
    const ShapePtr plate = FilletedPlate(130, 8, 14);
    ASSERT_TRUE(plate);
    const SentRequest sent(
        [&](std::ostream& out)
        {
            Exchange::WriteMeshShape(out, Occ(plate));
            Exchange::WriteMeshTail(out, 0.25, std::chrono::milliseconds(1234));
        });
    ASSERT_GE(sent.Fd(), 0);
    Exchange::MeshRequestIn buffer(sent.Fd());
    std::istream in(&buffer);
    TopoDS_Shape shape, faces;
    double deflection = 0;
    std::chrono::milliseconds time(0);
    ASSERT_TRUE(Exchange::ReadMeshRequest(in, shape, faces, deflection, time));
    EXPECT_EQ(deflection, 0.25);
    EXPECT_EQ(time.count(), 1234);
    EXPECT_EQ(CountOf(Wrap(shape), TopAbs_FACE), CountOf(plate, TopAbs_FACE));
    EXPECT_EQ(ContentsOf(shape).area, ContentsOf(Occ(plate)).area);
}

// The kernel's B-rep reader reads a few bytes and steps back over them: it can do so wherever the
// bytes lie, also where they straddle two pieces of what came from the socket.
TEST(MeshRequest, TheReaderStepsBackAcrossThePiecesItReads)
{
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    const SentRequest sent([&](std::ostream& out)
                           { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
    ASSERT_GE(sent.Fd(), 0);
    Exchange::MeshRequestIn buffer(sent.Fd());
    std::istream in(&buffer);
    char step[9];
    size_t wrong = 0;
    for (size_t at = 0; at + sizeof step <= bytes.size(); ++at)
    {
        const std::streampos start = in.tellg();
        in.read(step, sizeof step);
        in.seekg(start);
        const bool same =
            in && static_cast<size_t>(start) == at && bytes.compare(at, sizeof step, step, sizeof step) == 0;
        wrong += same ? 0 : 1;
        in.get();
        if (!in)
            break;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(static_cast<size_t>(in.tellg()), bytes.size() - sizeof step + 1);
}

// The triangles the program sends back are given to the faces they were made on; bytes that do not
// fit the shape change no face.
TEST(MeshReply, TrianglesAreReadOntoTheirFacesOrNotAtAll)
{
    const TopoDS_Shape box = Occ(Box102030());
    const TopoDS_Shape meshed = BRepBuilderAPI_Copy(box, Standard_False, Standard_False).Shape();
    BRepMesh_IncrementalMesh(meshed, 0.5, Standard_False, 0.5, Standard_False);
    std::string bytes;
    Exchange::WriteTriangulations(bytes, meshed);
    const auto bare = [&] { return BRepBuilderAPI_Copy(box, Standard_False, Standard_False).Shape(); };
    const auto triangles = [](const Exchange::FaceMeshes& faces)
    {
        std::vector<int> counts;
        for (const Handle(Poly_Triangulation) & mesh : faces.meshes)
            counts.push_back(mesh.IsNull() ? -1 : mesh->NbTriangles());
        return counts;
    };
    const TopoDS_Shape whole = bare();
    Exchange::FaceMeshes read(whole);
    ASSERT_TRUE(Exchange::ReadTriangulations(bytes.data(), bytes.size(), read));
    EXPECT_EQ(triangles(read), triangles(Exchange::HeldMeshes(meshed)));
    EXPECT_EQ(Exchange::BinaryStl(whole, read), Exchange::BinaryStl(meshed, Exchange::HeldMeshes(meshed)));
    // The triangles are held beside the shape, whose faces keep none.
    EXPECT_EQ(triangles(Exchange::HeldMeshes(whole)), std::vector<int>(6, -1));

    // The first face: its counts after the count of faces, then its nodes and triangles.
    uint32_t nodes = 0;
    std::memcpy(&nodes, &bytes[4], 4);
    const size_t firstTriangle = 12 + 24 * nodes;
    std::string outOfRange = bytes, zero = bytes, otherCount = bytes;
    const int32_t beyond = static_cast<int32_t>(nodes) + 1, none = 0;
    std::memcpy(&outOfRange[firstTriangle + 4], &beyond, 4);
    std::memcpy(&zero[firstTriangle], &none, 4);
    otherCount[0] = 5;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"cut in its counts", bytes.substr(0, 10)},
        {"a byte beyond", bytes + '\0'},
        {"a node beyond the face's", outOfRange},
        {"node 0", zero},
        {"another count of faces", otherCount}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        Exchange::FaceMeshes faces(bare());
        EXPECT_FALSE(Exchange::ReadTriangulations(c.second.data(), c.second.size(), faces));
        EXPECT_EQ(triangles(faces), std::vector<int>(6, -1));
    }
}

// The save writes its file itself, without the kernel's writer's merged copy of the mesh and its
// file: after a header naming this program, the bytes are those of the kernel's writer, for placed,
// turned and mirrored faces, a face met twice, and faces without triangles among those with.
TEST_F(StlService, TheBytesWrittenAreTheKernelWritersOwnAfterAHeaderNamingThisProgram)
{
    const auto meshed = [](TopoDS_Shape shape)
    {
        BRepMesh_IncrementalMesh(shape, 0.5, Standard_False, 0.5, Standard_False);
        return shape;
    };
    const auto compound = [](std::initializer_list<TopoDS_Shape> shapes)
    {
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        for (const TopoDS_Shape& shape : shapes)
            builder.Add(all, shape);
        return TopoDS_Shape(all);
    };
    const TopoDS_Shape box = meshed(Occ(Box102030()));
    gp_Trsf turn, mirror;
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 0.7);
    turn.SetTranslationPart(gp_Vec(100, -50, 7));
    mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 40), gp::DZ()));
    const TopoDS_Face bare = TopoDS::Face(Occ(Square()));
    const std::vector<std::pair<const char*, TopoDS_Shape>> cases = {
        {"box", box},
        {"holed plate", meshed(Occ(SixteenHolePlate()))},
        {"placed, reversed, mirrored and repeated",
         compound({box, box.Moved(TopLoc_Location(turn)), box.Reversed(),
                   box.Moved(TopLoc_Location(mirror), Standard_False), box})},
        {"a face without triangles", compound({box, bare})},
        {"no triangles", Occ(Box102030())}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        const std::string kernel =
            WithProgramHeader(KernelWritten(c.second, AStringUtil::W2Utf8(FreshPath("stl"))));
        const std::string own = Exchange::BinaryStl(c.second, Exchange::HeldMeshes(c.second));
        EXPECT_TRUE(own == kernel) << FirstDifference(own, kernel);
    }
}

// The service meshes as the kernel's mesher does at the save's deflection, on the shapes as given, and
// writes the same file after its header, which names this program: also for a solid placed by a turn,
// and for one solid placed eight times, which the mesher meshes once, where it is first placed. (The
// bytes stay the kernel's only where the shapes the meshing program builds again from the kernel's
// binary form mesh as the shapes given do: see the next test.)
TEST_F(StlService, ASaveWritesWhatTheKernelsMesherAndWriterWriteAtItsDeflection)
{
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp::DZ()), 5, 20).Shape();
    const auto placed = [&](int i)
    {
        gp_Trsf turn, shift;
        turn.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(0.3, 0.1, 1)), 0.7 * (i + 1));
        shift.SetTranslation(gp_Vec(30.1 * (i % 4), 41.7 * (i / 4), 3.3 * i));
        return cylinder.Moved(TopLoc_Location(shift * turn));
    };
    BRep_Builder builder;
    TopoDS_Compound eight;
    builder.MakeCompound(eight);
    for (int i = 0; i < 8; ++i)
        builder.Add(eight, placed(i));
    const std::vector<std::pair<const char*, TopoDS_Shape>> cases = {{"holed plate", Occ(SixteenHolePlate())},
                                                                     {"a turned solid", placed(0)},
                                                                     {"eight placed solids", eight}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        const std::wstring path = FreshPath("stl");
        ASSERT_TRUE(m_Service->SaveFile({Wrap(c.second)}, path));
        // The cases share the cylinder: the mesher would keep what an earlier case made of it.
        const std::string kernel =
            KernelFileAtTheSavesDeflection(c.second, AStringUtil::W2Utf8(FreshPath("stl")));
        const std::string saved = Bytes(path);
        EXPECT_TRUE(saved == kernel) << FirstDifference(saved, kernel);
    }
}

// Where the meshing program builds axes again from the kernel's binary form (surfaces and curves on
// tilted axes; files made elsewhere show it with every axis along x, y or z too), the mesher can join
// corners that lie on one circle otherwise than the kernel's own mesh does: the other diagonal of a
// square of equal angles, another fan over the points around a flat end. The file then holds as many
// facets as the kernel's, on the same corners bit for bit, of the same area.
TEST_F(StlService, OnAxesBuiltAgainASaveHasTheKernelsCountOfFacetsCornersAndArea)
{
    const gp_Ax2 tilted(gp_Pnt(1, 2, 3), gp_Dir(0.3, 0.1, 1), gp_Dir(1, 0, -0.3));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(5, 0, 0), gp_Dir(0.2, 1, 0.4)), 0.9);
    const std::vector<std::pair<const char*, TopoDS_Shape>> cases = {
        {"a cylinder", BRepPrimAPI_MakeCylinder(tilted, 5, 20).Shape()},
        {"a cone", BRepPrimAPI_MakeCone(tilted, 6, 2, 15).Shape()},
        {"a torus", BRepPrimAPI_MakeTorus(tilted, 12, 3).Shape()},
        {"a holed plate turned in its geometry",
         BRepBuilderAPI_Transform(Occ(SixteenHolePlate()), turn, Standard_True).Shape()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        const std::wstring path = FreshPath("stl");
        ASSERT_TRUE(m_Service->SaveFile({Wrap(c.second)}, path));
        const std::string saved = Bytes(path);
        const FacetsApart apart = CompareFacets(
            saved, KernelFileAtTheSavesDeflection(c.second, AStringUtil::W2Utf8(FreshPath("stl"))));
        EXPECT_GT(apart.facets[0], 0u);
        EXPECT_EQ(apart.facets[0], apart.facets[1]);
        EXPECT_EQ(apart.corners, 0u);
        EXPECT_NEAR(apart.area[0], apart.area[1], 1e-9 * apart.area[1])
            << apart.joined << " of " << apart.facets[0] << " facets join their corners otherwise";
        // A finer mesh, of other corners, is told apart.
        const FacetsApart coarser = CompareFacets(
            saved, KernelFileAtTheSavesDeflection(c.second, AStringUtil::W2Utf8(FreshPath("stl")), 0.5));
        EXPECT_TRUE(coarser.facets[0] != coarser.facets[1] || coarser.corners > 0);
    }
}

// The deflection comes from the face as trimmed: a small disc on a dome a thousand times its size
// keeps its area in triangles, and nothing is logged.
TEST_F(StlService, AFaceOnASurfaceFarLargerThanItselfKeepsItsArea)
{
    const TopoDS_Face disc = DiscOnHugeSurface(5);
    const std::wstring path = FreshPath("stl");
    LogCapture log;
    ASSERT_TRUE(m_Service->SaveFile({Wrap(disc)}, path));
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
    TopoDS_Shape back;
    ASSERT_TRUE(StlAPI_Reader().Read(back, AStringUtil::W2Utf8(path).c_str()));
    const Contents b = ContentsOf(back), g = ContentsOf(disc);
    EXPECT_NEAR(b.area, g.area, 0.01 * g.area) << b << "\n" << g;
    Bnd_Box tight;
    BRepBndLib::AddOptimal(disc, tight, Standard_False, Standard_False);
    EXPECT_TRUE(SameBox(b.box, tight, 0.05)) << b;
}

// A face far smaller than the part it is saved with cannot be meshed at the part's precision: the
// file is written, and a line names the face with the share of its area its triangles cover.
TEST_F(StlService, AFaceMeshedShortOfItsAreaIsNamed)
{
    const TopoDS_Face speck = BRepBuilderAPI_MakeFace(
        gp_Pln(), BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 0.05))));
    const std::wstring path = FreshPath("stl");
    LogCapture log;
    ASSERT_TRUE(m_Service->SaveFile(
        {BoxBetween(AMath::Vector3(10, 10, 10), AMath::Vector3(1000, 1000, 1000)), Wrap(speck)}, path));
    ASSERT_EQ(log.Messages().size(), 1u);
    const std::string prefix = "The STL file " + AStringUtil::W2Utf8(path) +
                               " does not cover the area of 1 of its 7 faces in triangles (the share "
                               "covered): face 7 ";
    EXPECT_EQ(log.Messages()[0].substr(0, prefix.size()), prefix) << log.Messages()[0];
    EXPECT_EQ(log.Messages()[0].back(), '%') << log.Messages()[0];
}

// A disc of radius 10 in the plane z = 0 around (x, 0) whose edge lies on a circle of radius `rim` in
// space while its curve on the plane keeps radius 10, as files made elsewhere can hold a face: its
// own area is that of radius 10, and the mesher places its triangles' outer corners on the edge, so
// they cover (rim / 10)^2 of it.
TopoDS_Shape DiscWithItsEdgeAt(double x, double rim)
{
    const Handle(Geom_Plane) plane = new Geom_Plane(gp::XOY());
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(new Geom_Circle(gp::XOY(), rim));
    BRep_Builder().UpdateEdge(edge, new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 10.0), plane,
                              TopLoc_Location(), 1e-7);
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(x, 0, 0));
    return BRepBuilderAPI_MakeFace(plane, BRepBuilderAPI_MakeWire(edge), Standard_True)
        .Shape()
        .Moved(TopLoc_Location(shift));
}

// The faces whose triangles miss their area and those whose triangles go beyond it are named in two
// lists, each face with the share covered; faces within the bound are named in neither, and a save
// of such faces alone logs nothing.
TEST_F(StlService, FacesMeshedShortOfAndBeyondTheirAreaAreNamedApart)
{
    struct Case
    {
        const char* name;
        std::vector<double> rims; // one disc for each, 30 apart
        const char* logged;       // after the path; empty: no line
    };
    const Case cases[] = {
        {"within the bound", {10, 10.1}, ""},
        {"short alone",
         {9.65, 10},
         " does not cover the area of 1 of its 2 faces in triangles \\(the share "
         "covered\\): face 1 9[23] %"},
        {"beyond alone",
         {10, 11.3},
         " goes beyond the area of 1 of its 2 faces in triangles \\(the share "
         "covered\\): face 2 12[78] %"},
        {"short and beyond",
         {10.6, 9.65, 10, 11.3},
         " does not cover the area of 1 of its 4 faces in triangles \\(the share covered\\): face 2 9[23] "
         "%; goes beyond the area of 2 of them: face 1 11[12] %, face 4 12[78] %"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BRep_Builder builder;
        TopoDS_Compound discs;
        builder.MakeCompound(discs);
        for (size_t i = 0; i < c.rims.size(); ++i)
            builder.Add(discs, DiscWithItsEdgeAt(30.0 * static_cast<double>(i), c.rims[i]));
        const std::wstring path = FreshPath("stl");
        LogCapture log;
        ASSERT_TRUE(m_Service->SaveFile({Wrap(discs)}, path));
        if (*c.logged == '\0')
        {
            EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
            continue;
        }
        ASSERT_EQ(log.Messages().size(), 1u);
        const std::string prefix = "The STL file " + AStringUtil::W2Utf8(path);
        ASSERT_EQ(log.Messages()[0].substr(0, prefix.size()), prefix) << log.Messages()[0];
        EXPECT_TRUE(std::regex_match(log.Messages()[0].substr(prefix.size()), std::regex(c.logged)))
            << log.Messages()[0];
    }
}

// A mesh that outlasts its time, at the save's deflection and at every coarser one tried, fails the
// save with a line naming the faces it could not mesh; the previous file stays. The time is cut short
// for the test: a save has 30 s.
TEST_F(StlService, AMeshThatOutlastsItsTimeFailsNamingTheFacesNotMeshed)
{
    const ShapePtr spring = Wrap(Spring());
    const std::wstring path = FreshPath("stl");
    Write(path, "previous");
    const ScopedVariable time("ZYM_STL_MESH_SECONDS", "0.01");
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RefusedToWrite(m_Service->SaveFile({spring}, path), log, "STL", path));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    const std::string prefix =
        "Cannot write the STL file " + AStringUtil::W2Utf8(path) + ": meshing at a deflection of ";
    const std::string line = log.Last();
    EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
    EXPECT_NE(line.find(" takes longer than 0.01 s, even 30 times coarser: face"), std::string::npos) << line;
    const std::string end = " of 3 could not be meshed";
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), end.size())), end) << line;
    EXPECT_EQ(Bytes(path), "previous");
}

// The check of each face's area measures it by a sum of its own, far cheaper than the kernel's
// integration: it stays within 0.5 % of the kernel's most precise integration on planes with holes,
// seams, poles, faces on surfaces far larger than themselves, spline sweeps of many knots, and faces
// placed by a turn or reversed.
TEST(StlFaceAreas, AreWithinAHalfPercentOfTheKernelsPreciseIntegration)
{
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 0.7);
    const TopoDS_Shape cylinder =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0.2, 0.3, 1)), 5, 20);
    const std::vector<std::pair<const char*, TopoDS_Shape>> cases = {
        {"box", Occ(Box102030())},
        {"holed and filleted plate", Occ(SixteenHolePlate())},
        {"cylinder on a tilted axis", cylinder},
        {"sphere", BRepPrimAPI_MakeSphere(gp_Pnt(5, 5, 5), 7).Shape()},
        {"torus", BRepPrimAPI_MakeTorus(20, 3).Shape()},
        {"cone", BRepPrimAPI_MakeCone(5, 1, 10).Shape()},
        {"disc on a dome a thousand times its size", DiscOnHugeSurface(5)},
        {"spring", Spring(3)},
        {"turned and reversed", cylinder.Moved(TopLoc_Location(turn)).Reversed()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(c.second, TopAbs_FACE, faces);
        const std::vector<double> areas = Exchange::FaceAreas(c.second);
        ASSERT_EQ(areas.size(), static_cast<size_t>(faces.Extent()));
        for (int i = 1; i <= faces.Extent(); ++i)
        {
            GProp_GProps precise;
            BRepGProp::SurfaceProperties(faces(i), precise, 1e-7);
            EXPECT_NEAR(areas[static_cast<size_t>(i - 1)], precise.Mass(), 0.005 * precise.Mass())
                << "face " << i;
        }
    }
}

namespace
{

// The facets of a binary STL file, read from its bytes: their count, area and box (void when the
// bytes are not a whole file of facets).
struct Facets
{
    size_t count = 0;
    double area = 0;
    Bnd_Box box;
};

Facets FacetsOf(const std::string& bytes)
{
    Facets facets;
    if (bytes.size() < 84 || (bytes.size() - 84) % 50 != 0)
        return facets;
    for (size_t at = 84 + 12; at < bytes.size(); at += 50)
    {
        float corners[9];
        std::memcpy(corners, &bytes[at], sizeof corners);
        const gp_XYZ p(corners[0], corners[1], corners[2]), q(corners[3], corners[4], corners[5]),
            r(corners[6], corners[7], corners[8]);
        facets.area += 0.5 * ((q - p) ^ (r - p)).Modulus();
        for (const gp_XYZ& corner : {p, q, r})
            facets.box.Add(gp_Pnt(corner));
        ++facets.count;
    }
    return facets;
}

// The count of triangles the kernel's mesher makes of each face of the shape at the deflection, as a
// save meshes, in the order of the shape's explorer, as the file holds them.
std::vector<size_t> KernelTrianglesByFace(const TopoDS_Shape& shape, double deflection)
{
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(shape, Standard_False, Standard_False).Shape();
    BRepMesh_IncrementalMesh(copy, deflection, Standard_False, Exchange::kStlAngularDeflection,
                             Standard_True);
    std::vector<size_t> triangles;
    for (TopExp_Explorer face(copy, TopAbs_FACE); face.More(); face.Next())
    {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh =
            BRep_Tool::Triangulation(TopoDS::Face(face.Current()), location);
        triangles.push_back(mesh.IsNull() ? 0 : static_cast<size_t>(mesh->NbTriangles()));
    }
    return triangles;
}

// The file holds the triangles the kernel's mesher makes of the shape at the deflection, within the
// shape's own box, and the facets of each face (the file's facets taken face by face in the counts
// of the kernel's mesh) cover the face's own area within the bound a save names faces beyond.
::testing::AssertionResult HoldsTheMeshAt(const std::string& bytes, const TopoDS_Shape& shape,
                                          double deflection)
{
    const Facets facets = FacetsOf(bytes);
    const std::vector<size_t> byFace = KernelTrianglesByFace(shape, deflection);
    const size_t kernel = std::accumulate(byFace.begin(), byFace.end(), size_t(0));
    if (facets.count != kernel)
        return ::testing::AssertionFailure()
               << facets.count << " facets, where the kernel's mesh has " << kernel;
    Bnd_Box own;
    BRepBndLib::AddOptimal(shape, own, Standard_False, Standard_False);
    // The mesh's corners lie on the faces; its edges and facets are within the deflection of them.
    if (!SameBox(facets.box, own, 2 * deflection))
        return ::testing::AssertionFailure()
               << "the facets' box differs from the shape's by more than " << 2 * deflection;
    size_t first = 0;
    int number = 0;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next(), ++number)
    {
        const size_t count = byFace[static_cast<size_t>(number)];
        const Facets covered = FacetsOf(bytes.substr(0, 84) + bytes.substr(84 + 50 * first, 50 * count));
        first += count;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face.Current(), props);
        if (std::fabs(covered.area - props.Mass()) > Exchange::kStlAreaTolerance * props.Mass())
            return ::testing::AssertionFailure()
                   << "face " << number + 1 << " (" << count << " facets) covers " << covered.area
                   << " of its area " << props.Mass();
    }
    return ::testing::AssertionSuccess();
}

// "The STL file <path> is coarser than asked: ..." as a save logs it.
std::string CoarserLine(const std::wstring& path, double asked, int factor, const char* seconds)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  " is coarser than asked: a deflection of %.3g in place of %.3g (%d times), since a finer "
                  "mesh takes longer than its share of %s s",
                  asked * factor, asked, factor, seconds);
    return "The STL file " + AStringUtil::W2Utf8(path) + text;
}

// How many times longer than on a quiet machine a tenth of a second of this thread's processor time
// takes now, as the load gauge measures it (1 to 3).
double LoadNow()
{
    ZymTest::RunClock clock;
    const double start = ZymTest::ThreadSeconds();
    volatile unsigned spin = 0;
    while (ZymTest::ThreadSeconds() - start < 0.1)
        for (int i = 0; i < 10000; ++i)
            spin = spin + 1;
    clock.Stop();
    return clock.Slowdown();
}

} // namespace

// A spring whose mesh at the save's deflection takes some 3 s, and a third of a second 3 times coarser:
// given 5 s, the save meshes it coarser and writes the file, with a line saying how much coarser than
// asked. The file holds the spring's triangles, covering the area of every face. Only a machine so busy
// that only a mesh missing it fits, as the load gauge shows just before or after the save, fails the
// save, naming the faces.
TEST_F(StlService, AMeshThatOutlastsItsShareOfTheTimeIsMadeCoarserAndWritten)
{
    const TopoDS_Shape spring = Spring(12, 4, 30);
    // The spring's mesh at the asked deflection, timed on this machine with time to spare. The save's
    // time is then set so that the asked deflection's half of it is well short of that, whatever the
    // machine's speed, and the coarser meshes, a few times quicker, fit in the rest.
    double fine = 0;
    {
        const ScopedVariable time("ZYM_STL_MESH_SECONDS", "120");
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(m_Service->SaveFile({Wrap(spring)}, FreshPath("stl"))) << log.Last();
        fine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const std::string& line : log.Messages())
            ASSERT_EQ(line.find("coarser than asked"), std::string::npos) << line;
    }
    // A first mesh slowed by other work makes the share too long, and the asked deflection fits in it:
    // the save is then made again with the share that mesh's own time gives.
    char seconds[32];
    const std::wstring path = FreshPath("stl");
    LogCapture log;
    bool saved = false;
    double load = 1;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        Write(path, "previous");
        std::snprintf(seconds, sizeof seconds, "%g", std::round(1.2 * fine * 1000) / 1000);
        const ScopedVariable time("ZYM_STL_MESH_SECONDS", seconds);
        log.Clear();
        const double before = LoadNow();
        const auto start = std::chrono::steady_clock::now();
        saved = m_Service->SaveFile({Wrap(spring)}, path);
        load = std::max(before, LoadNow());
        if (!saved || !log.Messages().empty())
            break;
        fine =
            std::min(fine, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // On a busy machine only a far coarser mesh may fit, which misses the area of the thin tube: that
    // try fails as one out of time, and when no coarser one covers the faces the save fails naming
    // them and keeps the previous file. The coarser meshes take a ninth of the fine one's time or
    // less, and have two fifths of it: a machine that makes them miss it is one the gauge shows
    // loaded, here taken as a thread's work taking half as long again.
    if (!saved)
    {
        ASSERT_GE(load, 1.5) << "the save failed on a machine the load gauge shows at " << load << ": "
                             << log.Last();
        ASSERT_TRUE(RefusedToWrite(saved, log, "STL", path));
        const std::string line = log.Last();
        EXPECT_NE(line.find(" times coarser made within it does not cover the area of "), std::string::npos)
            << line;
        EXPECT_EQ(Bytes(path), "previous");
        return;
    }
    ASSERT_EQ(log.Messages().size(), 1u) << log.Last();
    const std::string& line = log.Messages()[0];
    const std::string prefix =
        "The STL file " + AStringUtil::W2Utf8(path) + " is coarser than asked: a deflection of ";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
    const std::string end =
        std::string("), since a finer mesh takes longer than its share of ") + seconds + " s";
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), end.size())), end) << line;
    const size_t times = line.find(" times)");
    ASSERT_NE(times, std::string::npos) << line;
    const std::string factor = line.substr(line.rfind('(', times) + 1, times - line.rfind('(', times) - 1);
    EXPECT_TRUE(factor == "3" || factor == "10" || factor == "30") << line;
    // The file holds the kernel's mesh at the deflection its line names, however busy the machine,
    // and covers the area of every face.
    const std::string bytes = Bytes(path);
    ASSERT_GT(bytes.size(), 84u);
    ASSERT_EQ((bytes.size() - 84) % 50, 0u);
    EXPECT_TRUE(HoldsTheMeshAt(bytes, spring, Exchange::StlDeflection(spring) * std::stoi(factor)));
}

// A save in a run meshes within the run's budget too: once that is spent, the save fails, naming
// the faces it could not mesh.
TEST_F(StlService, ASaveInARunWhoseBudgetIsSpentFailsNamingTheFaces)
{
    std::list<ShapePtr> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(BoxBetween(AMath::Vector3(20 * i, 0, 0), AMath::Vector3(20 * i + 1, 1, 1)));
    const std::vector<std::pair<std::list<ShapePtr>, std::string>> cases = {
        {{Square()}, "face 1 of 1"},
        {{Box102030()}, "faces 1, 2, 3, 4, 5 and 6 of 6"},
        {twelve, "faces 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 62 more of 72"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        const std::wstring path = FreshPath("stl");
        SpentBudget budget;
        const AKernelBudget::Scope inForce(budget);
        LogCapture log;
        ASSERT_TRUE(RefusedToWrite(m_Service->SaveFile(c.first, path), log, "STL", path));
        EXPECT_EQ(log.Last(), "Cannot write the STL file " + AStringUtil::W2Utf8(path) +
                                  ": the run's limit was reached while meshing: " + c.second +
                                  " could not be meshed");
    }
}

// The kernel's mesher asks for its progress only between its steps, and some faces hold it in one
// step far beyond the save's time. Whatever it does, the save waits no longer than its time (and a
// second for the answer) or the run's budget, fails with a line that names what was met, and keeps
// the previous file. The meshing program is frozen for the test, as such a mesher holds it.
TEST_F(StlService, ASaveWaitsNoLongerThanTheTimeItsFailureNamesWhateverTheMesherDoes)
{
    const ShapePtr spring = Wrap(Spring());
    struct Case
    {
        const char* time;       // ZYM_STL_MESH_SECONDS
        int budgetMilliseconds; // a run's budget spent after this long; 0 for none
        std::chrono::milliseconds met;
        std::string end;
    };
    const Case cases[] = {
        {"2", 0, std::chrono::milliseconds(2000), " takes longer than 2 s"},
        {"30", 500, std::chrono::milliseconds(500), ": the run's limit was reached while meshing"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.end);
        const std::wstring path = FreshPath("stl");
        Write(path, "previous");
        const ScopedVariable time("ZYM_STL_MESH_SECONDS", c.time);
        BudgetOfTime budget(std::chrono::milliseconds(c.budgetMilliseconds ? c.budgetMilliseconds : 3600000));
        const AKernelBudget::Scope inForce(budget);
        FrozenMeshers frozen;
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(RefusedToWrite(m_Service->SaveFile({spring}, path), log, "STL", path));
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(frozen.Frozen(), 1);
        EXPECT_GE(waited, c.met);
        // The answer's second, and room for a loaded machine.
        EXPECT_LT(waited, c.met + std::chrono::seconds(3));
        const std::string line = log.Last();
        const std::string prefix = "Cannot write the STL file " + AStringUtil::W2Utf8(path) + ": ";
        EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), c.end.size())), c.end) << line;
        EXPECT_EQ(Bytes(path), "previous");
    }
}

// Saves in a row hand their requests to one meshing program, which stays for the next while it waits:
// only the first save of a session waits for a program to start, and the program kept writes what a
// new one writes, whatever it meshed before. A save of another time leaves a new program waiting, the
// limit of whose CPU time follows from that time, and the old one gone.
TEST_F(StlService, SavesInARowHandTheirRequestsToOneProgram)
{
    const std::wstring path = FreshPath("stl");
    ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
    const std::vector<pid_t> first = WaitingPrograms();
    ASSERT_EQ(first.size(), 1u);
    // The program kept carries its limit of CPU time, the save's time and more on each processor,
    // given once for all its saves.
    const auto limit = [](pid_t pid)
    {
        struct rlimit cpu = {0, 0};
        EXPECT_EQ(::prlimit(pid, RLIMIT_CPU, nullptr, &cpu), 0);
        EXPECT_EQ(cpu.rlim_cur, cpu.rlim_max);
        return cpu.rlim_max;
    };
    cpu_set_t usable;
    ASSERT_EQ(::sched_getaffinity(0, sizeof usable, &usable), 0);
    const rlim_t given = limit(first[0]);
    EXPECT_GE(given, 30u * static_cast<rlim_t>(CPU_COUNT(&usable)));
    EXPECT_LT(given, 60u * static_cast<rlim_t>(CPU_COUNT(&usable)));
    const std::string box = Bytes(path);
    ASSERT_TRUE(m_Service->SaveFile({SixteenHolePlate()}, FreshPath("stl")));
    LogCapture log;
    ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
    EXPECT_EQ(Bytes(path), box);
    EXPECT_EQ(WaitingPrograms(), first);
    EXPECT_EQ(limit(first[0]), given);
    {
        const ScopedVariable time("ZYM_STL_MESH_SECONDS", "20");
        ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
    }
    const std::vector<pid_t> other = WaitingPrograms();
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(other[0], first[0]);
    EXPECT_EQ(Bytes(path), box);
}

// A program kept waiting that has ended (killed, or gone of itself) takes no request, whether it
// ended before the save or as the save hands it the request: the save asks another and writes its
// file, and says nothing of it.
TEST_F(StlService, AProgramKeptWaitingThatHasEndedIsReplacedBySaves)
{
    const std::wstring path = FreshPath("stl");
    // Killed after a delay from the start of the save: as the save takes it, while the request is
    // written and while it meshes, or after it answered; first of all, killed and gone before.
    std::vector<std::chrono::microseconds> delays = {std::chrono::microseconds(-1)};
    for (int i = 0; i < 12; ++i)
        delays.push_back(std::chrono::microseconds(250 * i));
    for (const std::chrono::microseconds delay : delays)
    {
        SCOPED_TRACE(delay.count());
        // A program killed after it answered waits, gone, until this save replaces it.
        ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
        const std::vector<pid_t> waiting = WaitingPrograms();
        ASSERT_EQ(waiting.size(), 1u);
        std::thread killer;
        if (delay.count() < 0)
        {
            ASSERT_EQ(::kill(waiting[0], SIGKILL), 0);
            for (int i = 0; i < 1000; ++i)
            {
                const std::vector<MeshingProgram> programs = MeshingPrograms();
                if (programs.size() == 1 && programs[0].state == 'Z')
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        else
            killer = std::thread(
                [delay, pid = waiting[0]]
                {
                    std::this_thread::sleep_for(delay);
                    ::kill(pid, SIGKILL);
                });
        std::remove(AStringUtil::W2Utf8(path).c_str());
        LogCapture log;
        const bool saved = m_Service->SaveFile({Box102030()}, path);
        if (killer.joinable())
            killer.join();
        ASSERT_TRUE(saved) << (log.Messages().empty() ? "no line" : log.Messages()[0]);
        EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
        EXPECT_EQ(Bytes(path).size(), 84u + 50u * 12u);
    }
}

// The kernel's mesher can hold its program in one step far beyond the save's time (on a real spring
// its fine mesh never ends, in a step that asks for no progress); here the programs are frozen from
// outside, as such a step holds them. The save stops the program held at the end of its share of the
// time and asks the program started ahead for the mesh 3 times coarser within the time left, then 10
// times, and so on: the file of the first whole mesh that covers every face is written with its line,
// within the save's time and its answer's second, whatever the machine. (A real spring of 6 faces
// saved in 10 s is written 3 times coarser after some 7 s.) The spring's tube, of radius 1, keeps 9 %
// of its area in the mesh 30 times coarser (a deflection of 2.9): that mesh is a failed try too, and
// the save, with no coarser mesh left, fails with one line naming the face and keeps the previous
// file.
TEST_F(StlService, AProgramHeldPastItsShareIsStoppedAndTheNextAskedForACoarserMesh)
{
    const TopoDS_Shape spring = Spring();
    const double asked = Exchange::StlDeflection(spring);
    // The mesh 10 times coarser has some 2 s of a save of 20 s (two thirds of the tenth left), room
    // enough on a busy machine for a program to start and make it; the mesh 30 times coarser has
    // some 1 s of a save of 24 s, five times what it takes.
    const struct
    {
        int held; // the programs frozen, the first asked first
        int factor;
        const char* seconds; // the save's time
        bool written;
    } cases[] = {{1, 3, "10", true}, {2, 10, "20", true}, {3, 30, "24", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.held);
        const std::wstring path = FreshPath("stl");
        Write(path, "previous");
        // The program that waits for the save (kept from a save of the same time) is frozen before
        // it is asked.
        const ScopedVariable time("ZYM_STL_MESH_SECONDS", c.seconds);
        ASSERT_TRUE(m_Service->SaveFile({Box102030()}, FreshPath("stl")));
        ASSERT_EQ(WaitingPrograms().size(), 1u);
        FrozenMeshers frozen(c.held);
        for (int i = 0; i < 1000 && frozen.Frozen() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(frozen.Frozen(), 1);
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        const bool saved = m_Service->SaveFile({Wrap(spring)}, path);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(frozen.Frozen(), c.held);
        // The time and the answer's second, and room for a loaded machine.
        EXPECT_LT(took, std::chrono::seconds(std::atoi(c.seconds) + 1 + 2));
        if (!c.written)
        {
            ASSERT_TRUE(RefusedToWrite(saved, log, "STL", path));
            EXPECT_EQ(log.Messages().size(), 1u);
            const std::string prefix =
                "Cannot write the STL file " + AStringUtil::W2Utf8(path) + ": meshing at a deflection of ";
            const std::string line = log.Last();
            EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
            const std::string end = " takes longer than " + std::string(c.seconds) + " s, and the mesh " +
                                    std::to_string(c.factor) +
                                    " times coarser made within it does not cover the area of 1 of its 3 "
                                    "faces (the share covered): face 1 ";
            EXPECT_NE(line.find(end), std::string::npos) << line;
            EXPECT_EQ(line.back(), '%') << line;
            EXPECT_EQ(Bytes(path), "previous");
            continue;
        }
        ASSERT_TRUE(saved) << log.Last();
        ASSERT_GE(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], CoarserLine(path, asked, c.factor, c.seconds));
        EXPECT_TRUE(HoldsTheMeshAt(Bytes(path), spring, asked * c.factor));
    }
}

namespace
{

// Spent never, but raises once its time has passed: a reading of the reply that fails.
class RaisingBudget : public AKernelBudget
{
public:
    explicit RaisingBudget(std::chrono::milliseconds time) : m_End(std::chrono::steady_clock::now() + time) {}
    bool IsSpent() override
    {
        if (std::chrono::steady_clock::now() >= m_End)
            throw std::runtime_error("the reply cannot be read");
        return false;
    }

private:
    const std::chrono::steady_clock::time_point m_End;
};

} // namespace

// A save whose reading of the reply fails while its program, alive, reads no more of a request too
// large for the socket to hold (stopped from outside here; a stuck program alike) fails at once: the
// program is stopped before the request's writer, which it holds, is waited for. The previous file
// stays, and the program is gone.
TEST_F(StlService, ASaveWhoseReplyCannotBeReadStopsItsProgramBeforeItWaitsForTheRequest)
{
    std::list<ShapePtr> boxes;
    for (int i = 0; i < 2000; ++i)
        boxes.push_back(BoxBetween(AMath::Vector3(2 * i, 0, 0), AMath::Vector3(2 * i + 1, 1, 1)));
    const std::wstring path = FreshPath("stl");
    Write(path, "previous");
    ASSERT_TRUE(m_Service->SaveFile({Box102030()}, FreshPath("stl")));
    const std::vector<pid_t> waiting = WaitingPrograms();
    ASSERT_EQ(waiting.size(), 1u);
    auto frozen = std::make_unique<FrozenMeshers>(1);
    for (int i = 0; i < 1000 && frozen->Frozen() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(frozen->Frozen(), 1);
    LogCapture log;
    std::future<bool> saved = std::async(std::launch::async,
                                         [&]
                                         {
                                             RaisingBudget budget(std::chrono::milliseconds(500));
                                             const AKernelBudget::Scope inForce(budget);
                                             return m_Service->SaveFile(boxes, path);
                                         });
    const bool ended = saved.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // A save that waits for ever goes on once its program does.
    frozen.reset();
    EXPECT_TRUE(ended) << "the save waited for its stopped program";
    EXPECT_FALSE(saved.get());
    ASSERT_GE(log.Messages().size(), 1u);
    const std::string prefix = "Cannot write the STL file " + AStringUtil::W2Utf8(path) + ": ";
    EXPECT_EQ(log.Last().substr(0, prefix.size()), prefix) << log.Last();
    EXPECT_EQ(Bytes(path), "previous");
    for (const MeshingProgram& program : MeshingPrograms())
        EXPECT_TRUE(program.pid != waiting[0] || program.state == 'Z') << program.state;
}

namespace
{

// True once no thread of this process but the calling one has run for a while: each is asleep (in a
// wait, a read, a poll), none runnable or in the middle of a step of the system's.
bool OtherThreadsAsleep()
{
    const pid_t self = static_cast<pid_t>(::gettid());
    for (int quiet = 0, sample = 0; sample < 2000; ++sample)
    {
        bool asleep = true;
        for (const ZymTest::ChildProgram& thread : ZymTest::ListedPrograms("/proc/self/task"))
            if (thread.pid != self && thread.state != 'S')
                asleep = false;
        quiet = asleep ? quiet + 1 : 0;
        if (quiet == 20)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

// A host that used the services and then forks: the child saves and reads as its parent does, with a
// launcher and meshing programs of its own, whether a save of the parent was under way on another
// thread when it forked or not; the parent's save goes on. The save under way waits for its meshing
// program, stopped from outside meanwhile: a host forks while no other thread works in the kernel
// (README), whose locks a thread inside it at the fork would leave held in the child.
TEST_F(StlService, AForkedHostSavesAndReadsInTheChild)
{
    ASSERT_TRUE(m_Service->SaveFile({Box102030()}, FreshPath("stl")));
    struct Case
    {
        const char* name;
        bool busy;
        int forks;
    };
    const Case cases[] = {{"nothing else saving", false, 3},
                          {"a save under way on another thread", true, 12}};
    const ShapePtr plate = SixteenHolePlate();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int fork = 0; fork < c.forks; ++fork)
        {
            const std::wstring busyPath = FreshPath("stl");
            std::future<bool> busy;
            pid_t stopped = 0;
            if (c.busy)
            {
                // The program kept from the save before is the one this save takes.
                const std::vector<pid_t> waiting = WaitingPrograms();
                ASSERT_EQ(waiting.size(), 1u);
                stopped = waiting[0];
                ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
                busy = std::async(std::launch::async, [&] { return m_Service->SaveFile({plate}, busyPath); });
                EXPECT_TRUE(OtherThreadsAsleep()) << "fork " << fork;
                EXPECT_EQ(busy.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
            }
            const std::wstring paths[] = {FreshPath("stl"), FreshPath("stl")};
            const std::string end = ZymTest::RunForked(
                [&]
                {
                    for (const std::wstring& path : paths)
                    {
                        if (!m_Service->SaveFile({Box102030()}, path))
                            return 1;
                        const ShapePtr back = m_Service->LoadFile(path);
                        if (!back || CountOf(back, TopAbs_FACE) != 12)
                            return 2;
                    }
                    return 0;
                },
                60);
            EXPECT_EQ("exit 0", end) << "fork " << fork;
            if (c.busy)
            {
                ::kill(stopped, SIGCONT);
                EXPECT_TRUE(busy.get()) << "fork " << fork;
                EXPECT_GT(Bytes(busyPath).size(), 84u);
            }
        }
        const std::wstring after = FreshPath("stl");
        ASSERT_TRUE(m_Service->SaveFile({Box102030()}, after));
        EXPECT_EQ(Bytes(after).size(), 84u + 50u * 12u);
    }
}
