// Crafted B-rep files (unusable meshes, numbers that are not finite, files over the size cap) and
// the checking program the reader starts: from a busy multi-threaded process, and when it is missing.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include "GeomTestUtil.h"

#include <ZymCoreStr/AFileUtil.h>
#include <ZymTestSupport/TestFiles.h>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Poly_Triangulation.hxx>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <locale>
#include <sstream>
#include <thread>

extern char** environ;

using namespace ZymCore;
using namespace GeomTest;

namespace
{

// The size above which the reader refuses a file without reading it.
const off_t kFileCap = static_cast<off_t>(512) << 20;

std::string Text(const std::vector<char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

bool WriteText(const std::string& path, const std::string& text)
{
    return ZymTest::WriteFileBytes(path, std::vector<char>(text.begin(), text.end()));
}

// The shape as the kernel's own writer puts it, with the normals its meshes carry.
std::string BrepText(const TopoDS_Shape& shape)
{
    std::ostringstream text;
    text << "DBRep_DrawableShape\n";
    BRepTools::Write(shape, text, Standard_True, Standard_True, TopTools_FormatVersion_VERSION_3);
    return text.str();
}

// A face made of its mesh alone: the unit square as two triangles, with a normal on every node.
TopoDS_Face MeshFace(int thirdNode, const gp_Vec3f& normal)
{
    const Handle(Poly_Triangulation) mesh = new Poly_Triangulation(4, 2, false, true);
    mesh->SetNode(1, gp_Pnt(0, 0, 0));
    mesh->SetNode(2, gp_Pnt(1, 0, 0));
    mesh->SetNode(3, gp_Pnt(1, 1, 0));
    mesh->SetNode(4, gp_Pnt(0, 1, 0));
    mesh->SetTriangle(1, Poly_Triangle(1, 2, thirdNode));
    mesh->SetTriangle(2, Poly_Triangle(1, 3, 4));
    for (int i = 1; i <= 4; ++i)
        mesh->SetNormal(i, normal);
    TopoDS_Face face;
    BRep_Builder().MakeFace(face, mesh);
    return face;
}

// A box with its faces meshed, so that the file carries triangulations and the polygons of the
// edges on them.
std::string MeshedBoxText()
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    BRepMesh_IncrementalMesh(box, 0.5);
    return BrepText(box);
}

// The text with the first occurrence of `from` after the section heading replaced.
std::string Replaced(std::string text, const std::string& section, const std::string& from,
                     const std::string& to)
{
    const size_t heading = text.find(section);
    const size_t at = text.find(from, heading);
    if (heading == std::string::npos || at == std::string::npos)
        return std::string();
    return text.replace(at, from.size(), to);
}

// The reader must refuse the file: the empty pointer and one error line naming it.
::testing::AssertionResult RefusesToRead(const std::wstring& path)
{
    LogCapture log;
    const ShapePtr shape = ABrepTools::ReadBrepFile(path, nullptr);
    if (shape)
        return ::testing::AssertionFailure() << "read a shape";
    return ZymTest::LoggedExactly(log, {"Cannot read the B-rep file " + AStringUtil::W2Utf8(path)},
                                  LOG_ERROR);
}

// One crafted file: its text, made from a sound file by changing one thing.
struct CraftedCase
{
    const char* name;
    std::function<std::string()> text;
};

std::ostream& operator<<(std::ostream& out, const CraftedCase& c)
{
    return out << c.name;
}

const gp_Vec3f kUp(0.0f, 0.0f, 1.0f);

const CraftedCase kCraftedCases[] = {
    {"TriangleNamesANodeTheMeshLacks", [] { return BrepText(MeshFace(9, kUp)); }},
    {"TriangleNamesNodeZero", [] { return BrepText(MeshFace(0, kUp)); }},
    {"StoredNormalsOfZeroLength", [] { return BrepText(MeshFace(3, gp_Vec3f(0.0f, 0.0f, 0.0f))); }},
    {"EdgePolygonNamesANodeTheMeshLacks",
     [] { return Replaced(MeshedBoxText(), "\nPolygonOnTriangulations", "\n2 1 2", "\n2 1 99"); }},
    {"VertexCoordinateNaN",
     [] { return Replaced(MeshedBoxText(), "\nTShapes", "\nVe\n1e-07\n0 ", "\nVe\n1e-07\nnan "); }},
    {"VertexCoordinateBeyondTheRangeOfADouble",
     [] { return Replaced(MeshedBoxText(), "\nTShapes", "\nVe\n1e-07\n0 ", "\nVe\n1e-07\n1e999 "); }},
    {"MeshNodeInfinite",
     [] { return Replaced(BrepText(MeshFace(3, kUp)), "\nTriangulations", "\n0 0 0", "\n-inf 0 0"); }},
    {"MeshNodeHexadecimalInfinity",
     [] { return Replaced(BrepText(MeshFace(3, kUp)), "\nTriangulations", " 0 0 1", " 0 0 0x1p9999"); }},
};

class UntrustedBrepCraftedFile : public ::testing::TestWithParam<CraftedCase>
{
};

TEST_P(UntrustedBrepCraftedFile, IsRefused)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string text = GetParam().text();
    ASSERT_FALSE(text.empty()) << "the sound file lacks the text to change";
    ASSERT_TRUE(WriteText(folder.File("crafted.brep"), text));
    EXPECT_TRUE(RefusesToRead(folder.WFile("crafted.brep")));
}

INSTANTIATE_TEST_SUITE_P(Meshes, UntrustedBrepCraftedFile, ::testing::ValuesIn(kCraftedCases), CaseName());

} // namespace

// The files the crafted ones are made from read, and their meshes tessellate.
TEST(UntrustedBrepCraftedFileSource, SoundFilesReadAndTessellate)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::pair<const char*, std::string> sources[] = {{"mesh.brep", BrepText(MeshFace(3, kUp))},
                                                           {"box.brep", MeshedBoxText()}};
    for (const auto& source : sources)
    {
        ASSERT_TRUE(WriteText(folder.File(source.first), source.second));
        const ShapePtr shape = ABrepTools::ReadBrepFile(folder.WFile(source.first), nullptr);
        ASSERT_TRUE(shape) << source.first;
        std::list<ShapePtr> faces;
        ASSERT_TRUE(ATopoFaceExplor::Explor(shape, faces));
        for (const ShapePtr& face : faces)
        {
            std::vector<float> positions, normals, uv;
            std::vector<unsigned int> indices;
            ExplorFaceOptions options;
            EXPECT_TRUE(ATopoFaceExplor::Explor(face, positions, indices, normals, uv, options))
                << source.first;
            EXPECT_FALSE(indices.empty()) << source.first;
        }
    }
}

TEST(UntrustedBrepFileSize, AFileAboveTheCapIsRefusedUnread)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    // A sound file padded, without taking disk space, to one byte above the cap.
    const std::string path = folder.File("large.brep");
    ASSERT_TRUE(WriteText(path, MeshedBoxText()));
    ASSERT_EQ(::truncate(path.c_str(), kFileCap + 1), 0);
    EXPECT_TRUE(RefusesToRead(folder.WFile("large.brep")));
}

TEST(UntrustedBrepFileSize, AFifoIsRefusedWithoutWaitingForAWriter)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    ASSERT_EQ(::mkfifo(folder.File("pipe.brep").c_str(), 0600), 0);
    EXPECT_TRUE(RefusesToRead(folder.WFile("pipe.brep")));
}

namespace
{

// Decimal commas: a global locale that is not the classic one makes every stream constructed in
// any thread take the standard library's locale lock.
struct CommaNumbers : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

} // namespace

// A copy of this process made while another thread held a lock would wait for that lock for ever:
// the reader must check files without copying itself.
TEST(UntrustedBrepCheck, ReadsWhileOtherThreadsTakeTheLocaleLock)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    ASSERT_TRUE(WriteText(folder.File("box.brep"), MeshedBoxText()));

    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    std::atomic<bool> stop(false);
    std::vector<std::thread> lockers;
    for (int i = 0; i < 3; ++i)
        lockers.emplace_back(
            [&stop]
            {
                while (!stop)
                    std::locale();
            });
    std::atomic<int> read(0);
    std::vector<std::thread> readers;
    for (int i = 0; i < 2; ++i)
        readers.emplace_back(
            [&]
            {
                for (int n = 0; n < 10; ++n)
                {
                    const ShapePtr box = ABrepTools::ReadBrepFile(folder.WFile("box.brep"), nullptr);
                    if (box && !box->IsNull() && box->GetShapeType() == TOPO_SOLID)
                        ++read;
                }
            });
    for (std::thread& reader : readers)
        reader.join();
    stop = true;
    for (std::thread& locker : lockers)
        locker.join();
    std::locale::global(previous);
    EXPECT_EQ(read, 20);
}

// Run as it is, the test copies this program into a folder without the checking program and runs
// the copy; the copy, told so by the environment, tries to read a sound file there.
TEST(UntrustedBrepCheck, WithoutTheCheckingProgramNoFileIsRead)
{
    const std::string folder = AStringUtil::W2Utf8(AFileUtil::moduleDirectory());
    if (std::getenv("ZYM_TEST_WITHOUT_BREP_CHECK"))
    {
        ASSERT_FALSE(std::filesystem::exists(folder + "/ZymBrepCheck"));
        const std::string path = folder + "/box.brep";
        ASSERT_TRUE(WriteText(path, MeshedBoxText()));
        LogCapture log;
        EXPECT_FALSE(ABrepTools::ReadBrepFile(AStringUtil::Utf82W(path), nullptr));
        EXPECT_TRUE(ZymTest::LoggedExactly(log,
                                           {"The B-rep file checker " + folder + "/ZymBrepCheck is missing",
                                            "Cannot read the B-rep file " + path},
                                           LOG_ERROR));
        return;
    }

    ASSERT_TRUE(std::filesystem::exists(folder + "/ZymBrepCheck"));
    TempFolder copy;
    ASSERT_TRUE(copy.IsMade());
    std::string program = copy.File("GeomTestCopy");
    std::error_code error;
    ASSERT_TRUE(std::filesystem::copy_file("/proc/self/exe", program, error)) << error.message();

    // The copy finds the libraries of the program folder through the search path.
    std::vector<std::string> environment = {"ZYM_TEST_WITHOUT_BREP_CHECK=1", "LD_LIBRARY_PATH=" + folder};
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "LD_LIBRARY_PATH=", 16) != 0)
            environment.push_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=UntrustedBrepCheck.WithoutTheCheckingProgramNoFileIsRead";
    char* argv[] = {&program[0], &filter[0], nullptr};

    const std::string output = copy.File("output.txt");
    posix_spawn_file_actions_t actions;
    ASSERT_EQ(::posix_spawn_file_actions_init(&actions), 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    const std::string report = Text(ZymTest::ReadFileBytes(output));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    EXPECT_NE(report.find("[  PASSED  ] 1 test"), std::string::npos) << report;
}
