// The service "Stl": registration, binary files of a tessellated copy, and failed saves that keep
// the previous file.
#include "ExchangeTestUtil.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <Poly_Triangulation.hxx>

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
