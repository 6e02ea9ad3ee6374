// The service "Stl": registration, binary files of a tessellated copy, what such a file leaves out,
// and failed saves that keep the previous file.
#include "ExchangeTestUtil.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <Poly_Triangulation.hxx>
#include <StlAPI_Reader.hxx>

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
TEST_F(StlService, NothingToWriteIsAFailureThatKeepsThePreviousFile)
{
    const std::wstring path = FreshPath("stl");
    Write(path, "previous");
    const std::vector<std::pair<const char*, std::list<ShapePtr>>> cases = {
        {"empty list", {}},
        {"null shapes only", {std::make_shared<ATopoShape>()}},
        {"no faces", {ABrepTools::MakeLine(O, X), ABrepTools::MakeVertex(Y)}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        LogCapture log;
        EXPECT_TRUE(RefusedToWrite(m_Service->SaveFile(c.second, path), log, "STL", path));
        EXPECT_EQ(Bytes(path), "previous");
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
    ASSERT_TRUE(saved) << log.Messages().back();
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
