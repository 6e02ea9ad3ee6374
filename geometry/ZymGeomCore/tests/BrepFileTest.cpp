// Native B-rep files: what is written reads back alike under every locale and file name.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include "BrepFileFixture.h"
#include "GeomTestUtil.h"

#include <ZymCoreStr/AFileUtil.h>

#include <filesystem>
#include <locale>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

namespace fs = std::filesystem;

// Decimal commas and grouped thousands, as some users' locales have them.
struct CommaNumbers : std::numpunct<char>
{
    // With these three settings a stream using this facet writes 1234.25 as "1.234,25", so any
    // number formatted or parsed through the global locale would show up in the file.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One group size, which repeats to the left: a separator after every three digits.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

// Takes the expected kind, counts and box from the shape that was written, so a new entry in the
// list needs no numbers of its own.
TEST_F(BrepFile, ShapesReadBackAsTheyWereWritten)
{
    // A solid, a wire, another solid and the open shell of a quarter cylinder, so kinds with and
    // without faces pass through the file.
    const std::list<ShapePtr> shapes = {
        Box(), ABrepTools::MakeCircle(Vector3(0, 0, 0), 5, Vector3(1, 0, 0)),
        ABrepTools::MakeSphere(Vector3(0, 0, 0), 2),
        ABrepTools::MakeCylinder(Vector3(0, 0, 0), Vector3(0, 1, 0), 2, 3, 90)};
    for (const ShapePtr& shape : shapes)
    {
        // The same name in each pass: from the second shape on, the save has to replace the file
        // of the shape before.
        const std::wstring path = Path("shape.brep");
        ASSERT_TRUE(ABrepTools::SaveBrepFile(shape, path, nullptr));
        const ShapePtr back = ABrepTools::ReadBrepFile(path, nullptr);
        ASSERT_TRUE(IsValidShape(back, shape->GetShapeType()));
        EXPECT_TRUE(HasTopology(back, CountOf(shape, TopAbs_FACE), CountOf(shape, TopAbs_EDGE),
                                CountOf(shape, TopAbs_VERTEX)));
        const AMath::AxisAlignedBox box = shape->GetBBox();
        EXPECT_TRUE(HasBox(back, box.getMinimum(), box.getMaximum(), 1e-9));
        // The folder holds the one file afterwards, so a save may leave no helper file beside its
        // target.
        EXPECT_EQ(Leaves(), std::vector<std::string>{"shape.brep"});
    }
}

// Exploring one face for its triangles leaves the triangulation on the box itself; the save must
// then carry it into the file.
TEST_F(BrepFile, WritesTheCurrentFormatWithTheFacesTriangulations)
{
    const ShapePtr box = Box();
    std::list<ShapePtr> faces;
    ASSERT_TRUE(ATopoFaceExplor::Explor(box, faces));
    std::vector<float> positions, normals, uv;
    std::vector<unsigned int> indices;
    ExplorFaceOptions options;
    // Only the first face is explored with triangles, which is why the text below is expected to
    // count one triangulation.
    ASSERT_TRUE(ATopoFaceExplor::Explor(faces.front(), positions, indices, normals, uv, options));

    const std::wstring path = Path("meshed.brep");
    ASSERT_TRUE(ABrepTools::SaveBrepFile(box, path, nullptr));
    const std::string text = Read(path);
    // A reverse search from position 0 can match only at the start, so this asks whether the text
    // begins with the header.
    EXPECT_EQ(text.rfind("DBRep_DrawableShape\n\nCASCADE Topology V3", 0), 0u) << text.substr(0, 60);
    EXPECT_NE(text.find("Triangulations 1"), std::string::npos);
    const ShapePtr back = ABrepTools::ReadBrepFile(path, nullptr);
    ASSERT_TRUE(IsValidShape(back, TOPO_SOLID));
}

TEST_F(BrepFile, NumbersAreWrittenAlikeUnderEveryLocale)
{
    // One number with a fraction and one above a thousand, so both the decimal sign and the
    // grouping would change the text.
    const ShapePtr box = ABrepTools::MakeBox(Vector3(0.5, 0, 0), Vector3(0, 0, 1), Vector3(1234.25, 1, 1));
    ASSERT_TRUE(ABrepTools::SaveBrepFile(box, Path("classic.brep"), nullptr));
    // The locale takes ownership of the facet and deletes it with its last copy.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    const bool saved = ABrepTools::SaveBrepFile(box, Path("comma.brep"), nullptr);
    const ShapePtr back = ABrepTools::ReadBrepFile(Path("comma.brep"), nullptr);
    // Restored before the first assertion: one that fails returns at once and would leave the
    // comma locale to the tests that follow.
    std::locale::global(previous);

    ASSERT_TRUE(saved);
    EXPECT_EQ(Read(Path("comma.brep")), Read(Path("classic.brep")));
    ASSERT_TRUE(back);
    // The far side lies at 0.5 + 1234.25 = 1234.75; a fraction lost in reading would move it.
    EXPECT_TRUE(HasBox(back, Vector3(0.5, 0, 0), Vector3(1234.75, 1, 1), 1e-6));
}

TEST_F(BrepFile, ListIsWrittenAsOneCompoundWithoutTheMissingShapes)
{
    LogCapture log;
    // The null pointer and the ATopoShape without a shape are both left out, with one message
    // each.
    const std::list<ShapePtr> shapes = {Box(), ShapePtr(), std::make_shared<ATopoShape>(),
                                        ABrepTools::MakeVertex(Vector3(-1, -1, -1))};
    ASSERT_TRUE(ABrepTools::SaveBrepFile(shapes, Path("list.brep"), nullptr));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"NULL TopoShape!", "NULL TopoShape!"}));

    const ShapePtr back = ABrepTools::ReadBrepFile(Path("list.brep"), nullptr);
    ASSERT_TRUE(IsValidShape(back, TOPO_COMPOUND));
    // The box gives 6 faces, 12 edges and 8 vertices, and the single vertex makes the ninth.
    EXPECT_TRUE(HasTopology(back, 6, 12, 9));
    EXPECT_TRUE(HasBox(back, Vector3(-1, -1, -1), Vector3(11, 22, 33), 1e-6));

    // An empty list is no failure: it writes a compound without children, which reads back as a
    // shape that is not null.
    ASSERT_TRUE(ABrepTools::SaveBrepFile(std::list<ShapePtr>(), Path("empty.brep"), nullptr));
    const ShapePtr empty = ABrepTools::ReadBrepFile(Path("empty.brep"), nullptr);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->IsNull());
    EXPECT_EQ(empty->GetShapeType(), TOPO_COMPOUND);
}

TEST_F(BrepFile, NamesOutsideAsciiAreUsedAsUtf8)
{
    // The literal is split because a hex escape takes in every hex digit after it: the "e" of the
    // name would otherwise join \x9f.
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
    // Far longer than the vertex's file, so the size check below fails if the save only writes
    // over the beginning and leaves the old tail.
    Write(path, std::string(100000, 'x'));
    ASSERT_TRUE(ABrepTools::SaveBrepFile(ABrepTools::MakeVertex(Vector3(1, 2, 3)), path, nullptr));
    EXPECT_TRUE(IsValidShape(ABrepTools::ReadBrepFile(path, nullptr), TOPO_VERTEX));
    EXPECT_LT(Read(path).size(), 2000u);

    EXPECT_FALSE(ABrepTools::SaveBrepFile(Box(), Path("missing/target.brep"), nullptr));
    // A folder already has this name, so no file can be written there.
    fs::create_directory(m_Folder / "folder");
    EXPECT_FALSE(ABrepTools::SaveBrepFile(Box(), Path("folder"), nullptr));
    EXPECT_FALSE(ABrepTools::SaveBrepFile(ShapePtr(), Path("none.brep"), nullptr));
    EXPECT_FALSE(ABrepTools::SaveBrepFile(std::make_shared<ATopoShape>(), Path("none.brep"), nullptr));
    // Only the earlier file and the folder remain: a refused save leaves neither an empty nor a
    // partial file.
    EXPECT_EQ(Leaves(), (std::vector<std::string>{"folder", "target.brep"}));
}

// A script's read waited for the checking program as long as the file could take, whatever the run's
// clock: the wait now ends once the budget in force is spent, and the read gives no shape. A read cut
// short so is no fault of the file and posts no line ("Cannot read the B-rep file" was posted beside
// the run's stop for a sound file); whoever put the budget in force says it stopped. A file that
// cannot be read still says so.
TEST_F(BrepFile, AReadEndsItsWaitOnceTheBudgetInForceIsSpent)
{
    struct Spent : AKernelBudget
    {
        bool IsSpent() override { return true; }
    } spent;
    const std::wstring path = Path("box.brep");
    ASSERT_TRUE(ABrepTools::SaveBrepFile(Box(), path, nullptr));
    {
        // In force until the end of the block; the same file is then read again without it, which
        // shows that the file is sound.
        const AKernelBudget::Scope scope(spent);
        LogCapture log;
        EXPECT_FALSE(ABrepTools::ReadBrepFile(path, nullptr));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{});
    }
    LogCapture log;
    EXPECT_TRUE(IsValidShape(ABrepTools::ReadBrepFile(path, nullptr), TOPO_SOLID));
    const std::wstring missing = Path("missing.brep");
    EXPECT_FALSE(ABrepTools::ReadBrepFile(missing, nullptr));
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"Cannot read the B-rep file " + AStringUtil::W2Utf8(missing)});
}
