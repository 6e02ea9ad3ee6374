// B-rep files from outside: missing, foreign, damaged and corrupted files never crash the reader.
#include "BrepFileFixture.h"
#include "GeomTestUtil.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax1.hxx>

#include <cctype>
#include <random>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

class UntrustedBrepFile : public BrepFile
{
};

} // namespace

TEST_F(UntrustedBrepFile, MissingEmptyAndForeignFilesAreRefused)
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

TEST_F(UntrustedBrepFile, ARecordThatCrashesTheKernelsReaderIsRefused)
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

TEST_F(UntrustedBrepFile, CorruptFilesNeverCrashTheReader)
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

// The kernel's reader takes "inf", "nan" and numbers beyond the range of double as coordinates; the
// shape it makes of them lies at infinity, with no finite box to show it in.
TEST_F(UntrustedBrepFile, NonFiniteNumbersAreRefused)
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
