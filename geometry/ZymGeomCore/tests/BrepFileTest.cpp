// Native B-rep files: what is written reads back, and files from outside never crash the reader.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include "GeomTestUtil.h"

#include <ZymCoreStr/AFileUtil.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax1.hxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <random>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

namespace fs = std::filesystem;

// Each test writes into a folder of its own, removed afterwards.
class BrepFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = AStringUtil::W2Utf8(AFileUtil::tempDirectory()) + "ZymGeomFile.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::wstring Path(const std::string& leaf) const
    {
        return AStringUtil::Utf82W((m_Folder / leaf).string());
    }

    static std::string Read(const std::wstring& path)
    {
        std::ifstream in(AStringUtil::W2Utf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::wstring& path, const std::string& bytes)
    {
        std::ofstream out(AStringUtil::W2Utf8(path), std::ios::binary);
        out << bytes;
    }
    // The names in the folder, to see that no temporary file is left behind.
    std::vector<std::string> Leaves() const
    {
        std::vector<std::string> leaves;
        for (const auto& entry : fs::directory_iterator(m_Folder))
            leaves.push_back(entry.path().filename().string());
        std::sort(leaves.begin(), leaves.end());
        return leaves;
    }

    fs::path m_Folder;
};

ShapePtr Box()
{
    return ABrepTools::MakeBox(Vector3(1, 2, 3), Vector3(0, 0, 1), Vector3(10, 20, 30));
}

// A reader that must fail: the empty pointer and one error line naming the file.
::testing::AssertionResult RefusesToRead(const std::wstring& path)
{
    LogCapture log;
    const ShapePtr shape = ABrepTools::ReadBrepFile(path, nullptr);
    if (shape)
        return ::testing::AssertionFailure() << "read a shape of kind " << shape->GetShapeType();
    if (log.Messages() !=
            std::vector<std::string>{"Cannot read the B-rep file " + AStringUtil::W2Utf8(path)} ||
        log.Levels() != std::vector<LogLevel>{LOG_ERROR})
        return ::testing::AssertionFailure() << log.Messages().size() << " log lines";
    return ::testing::AssertionSuccess();
}

// Decimal commas and grouped thousands, as some users' locales have them.
struct CommaNumbers : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST_F(BrepFile, ShapesReadBackAsTheyWereWritten)
{
    const std::list<ShapePtr> shapes = {
        Box(), ABrepTools::MakeCircle(Vector3(0, 0, 0), 5, Vector3(1, 0, 0)),
        ABrepTools::MakeSphere(Vector3(0, 0, 0), 2),
        ABrepTools::MakeCylinder(Vector3(0, 0, 0), Vector3(0, 1, 0), 2, 3, 90)};
    for (const ShapePtr& shape : shapes)
    {
        const std::wstring path = Path("shape.brep");
        ASSERT_TRUE(ABrepTools::SaveBrepFile(shape, path, nullptr));
        const ShapePtr back = ABrepTools::ReadBrepFile(path, nullptr);
        ASSERT_TRUE(IsValidShape(back, shape->GetShapeType()));
        EXPECT_TRUE(HasTopology(back, CountOf(shape, TopAbs_FACE), CountOf(shape, TopAbs_EDGE),
                                CountOf(shape, TopAbs_VERTEX)));
        const AMath::AxisAlignedBox box = shape->GetBBox();
        EXPECT_TRUE(HasBox(back, box.getMinimum(), box.getMaximum(), 1e-9));
        EXPECT_EQ(Leaves(), std::vector<std::string>{"shape.brep"});
    }
}

TEST_F(BrepFile, WritesTheCurrentFormatWithTheFacesTriangulations)
{
    const ShapePtr box = Box();
    std::list<ShapePtr> faces;
    ASSERT_TRUE(ATopoFaceExplor::Explor(box, faces));
    std::vector<float> positions, normals, uv;
    std::vector<unsigned int> indices;
    ExplorFaceOptions options;
    ASSERT_TRUE(ATopoFaceExplor::Explor(faces.front(), positions, indices, normals, uv, options));

    const std::wstring path = Path("meshed.brep");
    ASSERT_TRUE(ABrepTools::SaveBrepFile(box, path, nullptr));
    const std::string text = Read(path);
    EXPECT_EQ(text.rfind("DBRep_DrawableShape\n\nCASCADE Topology V3", 0), 0u) << text.substr(0, 60);
    EXPECT_NE(text.find("Triangulations 1"), std::string::npos);
    const ShapePtr back = ABrepTools::ReadBrepFile(path, nullptr);
    ASSERT_TRUE(IsValidShape(back, TOPO_SOLID));
}

TEST_F(BrepFile, NumbersAreWrittenAlikeUnderEveryLocale)
{
    const ShapePtr box = ABrepTools::MakeBox(Vector3(0.5, 0, 0), Vector3(0, 0, 1), Vector3(1234.25, 1, 1));
    ASSERT_TRUE(ABrepTools::SaveBrepFile(box, Path("classic.brep"), nullptr));
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    const bool saved = ABrepTools::SaveBrepFile(box, Path("comma.brep"), nullptr);
    const ShapePtr back = ABrepTools::ReadBrepFile(Path("comma.brep"), nullptr);
    std::locale::global(previous);

    ASSERT_TRUE(saved);
    EXPECT_EQ(Read(Path("comma.brep")), Read(Path("classic.brep")));
    ASSERT_TRUE(back);
    EXPECT_TRUE(HasBox(back, Vector3(0.5, 0, 0), Vector3(1234.75, 1, 1), 1e-6));
}

TEST_F(BrepFile, ListIsWrittenAsOneCompoundWithoutTheMissingShapes)
{
    LogCapture log;
    const std::list<ShapePtr> shapes = {Box(), ShapePtr(), std::make_shared<ATopoShape>(),
                                        ABrepTools::MakeVertex(Vector3(-1, -1, -1))};
    ASSERT_TRUE(ABrepTools::SaveBrepFile(shapes, Path("list.brep"), nullptr));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"NULL TopoShape!", "NULL TopoShape!"}));

    const ShapePtr back = ABrepTools::ReadBrepFile(Path("list.brep"), nullptr);
    ASSERT_TRUE(IsValidShape(back, TOPO_COMPOUND));
    EXPECT_TRUE(HasTopology(back, 6, 12, 9));
    EXPECT_TRUE(HasBox(back, Vector3(-1, -1, -1), Vector3(11, 22, 33), 1e-6));

    ASSERT_TRUE(ABrepTools::SaveBrepFile(std::list<ShapePtr>(), Path("empty.brep"), nullptr));
    const ShapePtr empty = ABrepTools::ReadBrepFile(Path("empty.brep"), nullptr);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->IsNull());
    EXPECT_EQ(empty->GetShapeType(), TOPO_COMPOUND);
}

TEST_F(BrepFile, NamesOutsideAsciiAreUsedAsUtf8)
{
    const std::wstring path = Path("Gr\xc3\xb6\xc3\x9f"
                                   "e \xe5\xbd\xa2\xe7\x8a\xb6.brep");
    ASSERT_TRUE(ABrepTools::SaveBrepFile(Box(), path, nullptr));
    EXPECT_TRUE(fs::exists(m_Folder / "Gr\xc3\xb6\xc3\x9f"
                                      "e \xe5\xbd\xa2\xe7\x8a\xb6.brep"));
    EXPECT_TRUE(IsValidShape(ABrepTools::ReadBrepFile(path, nullptr), TOPO_SOLID));
}

TEST_F(BrepFile, SaveReplacesAFileWholeAndRefusesWhatItCannotWrite)
{
    const std::wstring path = Path("target.brep");
    Write(path, std::string(100000, 'x'));
    ASSERT_TRUE(ABrepTools::SaveBrepFile(ABrepTools::MakeVertex(Vector3(1, 2, 3)), path, nullptr));
    EXPECT_TRUE(IsValidShape(ABrepTools::ReadBrepFile(path, nullptr), TOPO_VERTEX));
    EXPECT_LT(Read(path).size(), 2000u);

    EXPECT_FALSE(ABrepTools::SaveBrepFile(Box(), Path("missing/target.brep"), nullptr));
    fs::create_directory(m_Folder / "folder");
    EXPECT_FALSE(ABrepTools::SaveBrepFile(Box(), Path("folder"), nullptr));
    EXPECT_FALSE(ABrepTools::SaveBrepFile(ShapePtr(), Path("none.brep"), nullptr));
    EXPECT_FALSE(ABrepTools::SaveBrepFile(std::make_shared<ATopoShape>(), Path("none.brep"), nullptr));
    EXPECT_EQ(Leaves(), (std::vector<std::string>{"folder", "target.brep"}));
}

TEST_F(BrepFile, MissingEmptyAndForeignFilesAreRefused)
{
    EXPECT_TRUE(RefusesToRead(Path("missing.brep")));
    EXPECT_TRUE(RefusesToRead(AStringUtil::Utf82W(m_Folder.string())));
    EXPECT_TRUE(RefusesToRead(L"/dev/zero"));
    Write(Path("empty.brep"), "");
    EXPECT_TRUE(RefusesToRead(Path("empty.brep")));
    Write(Path("text.brep"), "solid cube\n  facet normal 0 0 1\nendsolid\n");
    EXPECT_TRUE(RefusesToRead(Path("text.brep")));
    Write(Path("header.brep"), "DBRep_DrawableShape\n\nCASCADE Topology V3, (c) Open Cascade\n");
    EXPECT_TRUE(RefusesToRead(Path("header.brep")));
}

TEST_F(BrepFile, ARecordThatCrashesTheKernelsReaderIsRefused)
{
    // A surface of revolution whose swept curve has an unknown type: the kernel's reader follows
    // the null curve it makes for it.
    const Handle(Geom_TrimmedCurve) segment = GC_MakeSegment(gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 1)).Value();
    const Handle(Geom_SurfaceOfRevolution) surface = new Geom_SurfaceOfRevolution(segment, gp_Ax1());
    const std::wstring path = Path("revolution.brep");
    ASSERT_TRUE(
        ABrepTools::SaveBrepFile(Wrap(BRepBuilderAPI_MakeFace(surface, 1e-7).Shape()), path, nullptr));
    std::string text = Read(path);
    ASSERT_TRUE(IsValidShape(ABrepTools::ReadBrepFile(path, nullptr), TOPO_FACE));

    // The swept curve is the record that follows the surface's own line "7 <axis>".
    const size_t surfaces = text.find("\nSurfaces ");
    const size_t revolution = text.find("\n7 ", surfaces);
    ASSERT_NE(revolution, std::string::npos);
    const size_t swept = text.find('\n', revolution + 1) + 1;
    ASSERT_EQ(text.compare(swept, 2, "8 "), 0) << text.substr(swept, 20);
    text.replace(swept, 1, "99");
    Write(path, text);
    EXPECT_TRUE(RefusesToRead(path));
}

// The kernel's reader takes "inf", "nan" and numbers beyond the range of double as coordinates; the
// shape it makes of them lies at infinity, with no finite box to show it in.
TEST_F(BrepFile, NonFiniteNumbersAreRefused)
{
    const std::wstring path = Path("vertex.brep");
    ASSERT_TRUE(ABrepTools::SaveBrepFile(ABrepTools::MakeVertex(Vector3(1.5, 2, 3)), path, nullptr));
    const std::string text = Read(path);
    const size_t x = text.find("\n1.5 2 3\n");
    ASSERT_NE(x, std::string::npos) << text;
    const auto withX = [&](const std::string& number)
    {
        std::string changed = text;
        changed.replace(x + 1, 3, number);
        Write(path, changed);
        return path;
    };
    for (const char* number : {"inf", "-inf", "INF", "Infinity", "nan", "-nan", "NaN(7)", "1e999", "-1.5e400",
                               "0x1p2000", "infx", "nan."})
        EXPECT_TRUE(RefusesToRead(withX(number))) << number;
    for (const char* number : {"1e308", "-1e-400", "4.9e-324", "-0"})
        EXPECT_TRUE(IsValidShape(ABrepTools::ReadBrepFile(withX(number), nullptr), TOPO_VERTEX)) << number;

    // Found by fuzzing: an infinite coordinate of a curve, not of a vertex.
    const std::wstring sphere = Path("sphere.brep");
    ASSERT_TRUE(ABrepTools::SaveBrepFile(ABrepTools::MakeSphere(Vector3(0, 0, 0), 3), sphere, nullptr));
    std::string curve = Read(sphere);
    const size_t curves = curve.find("\nCurves ");
    ASSERT_NE(curves, std::string::npos);
    const size_t record = curve.find('\n', curves + 1) + 1;
    const size_t origin = curve.find(' ', record) + 1;
    curve.replace(origin, curve.find(' ', origin) - origin, "inf");
    Write(sphere, curve);
    EXPECT_TRUE(RefusesToRead(sphere));
}

TEST_F(BrepFile, CorruptFilesNeverCrashTheReader)
{
    const std::wstring good = Path("good.brep");
    ASSERT_TRUE(ABrepTools::SaveBrepFile(
        ABrepTools::MakeCompound(
            {Box(), ABrepTools::MakeCylinder(Vector3(0, 0, 0), Vector3(0, 0, 1), 2, 3, 90),
             ABrepTools::MakeSpline(std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}, {3, 1, 1}}.data(), 3)}),
        good, nullptr));
    const std::string text = Read(good);
    const std::wstring bad = Path("bad.brep");

    // Cut short anywhere before the shape's own record, a file holds no shape.
    const size_t lastRecord = text.rfind('\n', text.size() - 2);
    for (size_t length = 0; length < lastRecord; length += 97)
    {
        Write(bad, text.substr(0, length));
        EXPECT_TRUE(RefusesToRead(bad)) << "cut at " << length;
    }

    // Every number replaced by a hostile one: whatever comes back is a shape or nothing.
    std::mt19937 random(7);
    // Counts stay small: one that fits in memory would be allocated in earnest before the data runs out.
    const char* hostile[] = {"-1", "0", "1", "7", "4096", "-2147483648", "1e308", "nan", "x", ""};
    for (int round = 0; round < 200; ++round)
    {
        std::string corrupt = text;
        for (int hit = 0; hit < 3; ++hit)
        {
            size_t at = random() % corrupt.size();
            while (at < corrupt.size() && !std::isdigit(static_cast<unsigned char>(corrupt[at])))
                ++at;
            size_t end = at;
            while (end < corrupt.size() && std::isdigit(static_cast<unsigned char>(corrupt[end])))
                ++end;
            corrupt.replace(at, end - at, hostile[random() % (sizeof(hostile) / sizeof(*hostile))]);
        }
        Write(bad, corrupt);
        LogCapture log;
        const ShapePtr shape = ABrepTools::ReadBrepFile(bad, nullptr);
        EXPECT_EQ(static_cast<bool>(shape), log.Messages().empty()) << "round " << round;
    }
}
