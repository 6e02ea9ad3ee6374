// Tests of the shape conversion: face and edge lists, tags and their gaps, boxes, texture
// coordinates, shape lists and groups, and the refusal of an empty shape pointer.
#include "VizGeomTestUtil.h"

#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizGeom/ATopoShapeConvert.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <string>

using namespace ZymCore;
using namespace VizGeomTest;

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

ShapePtr Box(double size = 10)
{
    return ABrepTools::MakeBox(AMath::Vector3(1, 2, 3), AMath::Vector3::UNIT_Z, AMath::Vector3(size, 20, 30));
}

TEST(ShapeConvert, BoxGivesSixTaggedFacesTwelveTaggedEdgesAndTheSolidsBox)
{
    const ShapePtr box = Box();
    ASSERT_TRUE(box);
    const std::shared_ptr<ATopoEntity> entity = AsTopo(ATopoShapeConvert::Convert(box, 0.1));
    ASSERT_TRUE(entity);
    EXPECT_EQ(-1, entity->GetTag());
    EXPECT_EQ(Range(6), TagsOf(entity->GetFaces()));
    EXPECT_EQ(Range(12), TagsOf(entity->GetEdges()));
    // The faces bound the solid exactly; the kernel widens the box of an edge that carries a mesh
    // polygon by the mesh's deflection, so the whole entity may stand out by that much.
    EXPECT_TRUE(entity->GetFaces()->GetBBox() == box->GetBBox());
    EXPECT_TRUE(Encloses(entity->GetBBox(), box->GetBBox(), 0.1 + 1e-6));

    // Each sub-entity carries the box (and an edge the polyline) of its own face or edge, in explorer
    // order, however the edges were shared out among threads.
    std::list<ShapePtr> faces;
    ASSERT_TRUE(ATopoFaceExplor::Explor(box, faces));
    auto face = faces.begin();
    for (const std::shared_ptr<ASubMesh>& mesh : entity->GetFaces()->GetItems())
    {
        EXPECT_TRUE(IsDrawableMesh(*mesh));
        EXPECT_TRUE(mesh->GetBBox() == (*face++)->GetBBox()) << "face " << mesh->GetTag();
    }
    std::list<ShapePtr> edges;
    ASSERT_TRUE(ATopoEdgeExplor::Explor(box, edges));
    auto edge = edges.begin();
    for (const std::shared_ptr<ASubEdge>& polyline : entity->GetEdges()->GetItems())
    {
        EXPECT_GE(polyline->VertexBuffer().size(), 6u);
        EXPECT_EQ(0u, polyline->VertexBuffer().size() % 3);
        std::vector<float> sampled;
        EXPECT_TRUE(ATopoEdgeExplor::Explor(*edge, &sampled, 0.1));
        EXPECT_EQ(sampled, polyline->VertexBuffer()) << "edge " << polyline->GetTag();
        EXPECT_TRUE(polyline->GetBBox() == (*edge++)->GetBBox()) << "edge " << polyline->GetTag();
    }
}

// Which lists each kind of shape gets, and how many items.
struct KindCase
{
    std::string name;
    std::function<ShapePtr()> make;
    int faces;              // -1: no face list
    std::vector<int> edges; // empty: no edge list
};

const AMath::Vector3 kTriangle[] = {AMath::Vector3(0, 0, 0), AMath::Vector3(10, 0, 0),
                                    AMath::Vector3(0, 10, 0)};

class ShapeConvertKind : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(ShapeConvertKind, GetsTheListsOfItsKind)
{
    const ShapePtr shape = GetParam().make();
    ASSERT_TRUE(shape);
    ZymTest::LogCapture log;
    const std::shared_ptr<ATopoEntity> entity = AsTopo(ATopoShapeConvert::Convert(shape, 0.1));
    ASSERT_TRUE(entity);
    EXPECT_TRUE(log.Messages().empty());
    if (GetParam().faces < 0)
        EXPECT_FALSE(entity->GetFaces());
    else
    {
        EXPECT_EQ(Range(GetParam().faces), TagsOf(entity->GetFaces()));
        for (const std::shared_ptr<ASubMesh>& mesh : entity->GetFaces()->GetItems())
            EXPECT_TRUE(IsDrawableMesh(*mesh));
    }
    if (GetParam().edges.empty())
        EXPECT_FALSE(entity->GetEdges());
    else
        EXPECT_EQ(GetParam().edges, TagsOf(entity->GetEdges()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapeConvertKind,
    ::testing::Values(
        KindCase{"Edge",
                 [] { return ABrepTools::MakeLine(AMath::Vector3(0, 0, 0), AMath::Vector3(1, 2, 3)); },
                 -1,
                 {0}},
        KindCase{"Vertex", [] { return ABrepTools::MakeVertex(AMath::Vector3(1, 2, 3)); }, -1, {}},
        KindCase{"OpenWire", [] { return ABrepTools::MakePolyline(kTriangle, 3); }, -1, {0, 1}},
        KindCase{"ClosedWire", [] { return ABrepTools::MakePolygon(kTriangle, 3); }, -1, {0, 1, 2}},
        KindCase{
            "Face", [] { return ABrepTools::MakeFace(ABrepTools::MakePolygon(kTriangle, 3)); }, 1, {0, 1, 2}},
        // The degenerate edges at a sphere's poles and a cone's apex have no curve: gaps in the tags.
        KindCase{"Sphere", [] { return ABrepTools::MakeSphere(AMath::Vector3(0, 0, 0), 5); }, 1, {1}},
        KindCase{"CylinderShell",
                 [] {
                     return ABrepTools::MakeCylinder(AMath::Vector3(0, 0, 0), AMath::Vector3::UNIT_Z, 3, 10,
                                                     0);
                 },
                 3,
                 {0, 1, 2}},
        KindCase{
            "PointedCone",
            [] { return ABrepTools::MakeCone(AMath::Vector3(0, 0, 0), AMath::Vector3::UNIT_X, 4, 12, 0, 0); },
            2,
            {1, 2}},
        KindCase{"Compound",
                 []
                 {
                     return ABrepTools::MakeCompound(
                         {Box(), ABrepTools::MakeLine(AMath::Vector3(50, 0, 0), AMath::Vector3(60, 0, 0))});
                 },
                 6, Range(13)},
        KindCase{"NullShape", [] { return std::make_shared<ATopoShape>(); }, -1, {}}),
    ZymTest::CaseName());

TEST(ShapeConvert, TheDeflectionArgumentChangesNothing)
{
    const std::shared_ptr<ATopoEntity> fine = AsTopo(ATopoShapeConvert::Convert(Box(), 0.1));
    const std::shared_ptr<ATopoEntity> coarse = AsTopo(ATopoShapeConvert::Convert(Box(), 1.0));
    ASSERT_TRUE(fine && coarse);
    auto a = fine->GetFaces()->GetItems().begin();
    for (const std::shared_ptr<ASubMesh>& b : coarse->GetFaces()->GetItems())
    {
        EXPECT_EQ((*a)->VertexBuffer(), b->VertexBuffer());
        EXPECT_EQ((*a)->IndexBuffer(), b->IndexBuffer());
        EXPECT_EQ((*a)->NormalBuffer(), b->NormalBuffer());
        EXPECT_EQ((*a)->TexCoordBuffer(), b->TexCoordBuffer());
        ++a;
    }
    auto c = fine->GetEdges()->GetItems().begin();
    for (const std::shared_ptr<ASubEdge>& d : coarse->GetEdges()->GetItems())
        EXPECT_EQ((*c++)->VertexBuffer(), d->VertexBuffer());
}

// A face the mesher cannot mesh (an unbounded plane) is left out and its tag used up; the faces and
// edges after it keep their explorer indices.
TEST(ShapeConvert, AFaceThatCannotBeTessellatedLeavesAGapInTheTags)
{
    auto plane = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(plane.get(), BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ())).Shape());
    const ShapePtr compound = ABrepTools::MakeCompound({Box(), plane, Box(5)});
    ASSERT_TRUE(compound);

    ZymTest::LogCapture log;
    const std::shared_ptr<ATopoEntity> entity = AsTopo(ATopoShapeConvert::Convert(compound, 0.1));
    ASSERT_TRUE(entity);
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}), TagsOf(entity->GetFaces()));
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Triangulation of the face is NULL"}));
}

// A face that carries a mesh whose triangles name nodes it does not have is meshed afresh by the
// whole-shape run, not copied out or tripped over.
TEST(ShapeConvert, AFaceCarryingAnUnusableMeshIsMeshedAfresh)
{
    const ShapePtr box = Box();
    TopExp_Explorer explorer(ATopoShapeImpl::GetShape(box.get()), TopAbs_FACE);
    explorer.Next();
    Handle(Poly_Triangulation) broken = new Poly_Triangulation(3, 1, Standard_False);
    broken->SetNode(1, gp_Pnt(0, 0, 0));
    broken->SetNode(2, gp_Pnt(1, 0, 0));
    broken->SetNode(3, gp_Pnt(0, 1, 0));
    broken->SetTriangle(1, Poly_Triangle(1, 2, 7));
    BRep_Builder().UpdateFace(TopoDS::Face(explorer.Current()), broken);

    ZymTest::LogCapture log;
    const std::shared_ptr<ATopoEntity> entity = AsTopo(ATopoShapeConvert::Convert(box, 0.1));
    ASSERT_TRUE(entity);
    EXPECT_EQ(Range(6), TagsOf(entity->GetFaces()));
    for (const std::shared_ptr<ASubMesh>& mesh : entity->GetFaces()->GetItems())
        EXPECT_TRUE(IsDrawableMesh(*mesh));
    EXPECT_TRUE(log.Messages().empty());
}

// A cylinder a thousand times the size of one whose box diagonal is past 1,000 units gets no more
// triangles and no more edge points: at a fixed deflection of 0.1 it would get millions of triangles
// and take minutes, and its circles sampled at 0.001 hundreds of thousands of points each.
TEST(ShapeConvert, AVeryLargeShapeGetsABoundedMesh)
{
    struct Counts
    {
        size_t triangles = 0, edgePoints = 0;
    };
    const auto count = [](double radius)
    {
        const ShapePtr cylinder =
            ABrepTools::MakeCylinder(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, radius, radius, 360);
        const std::shared_ptr<ATopoEntity> entity = AsTopo(ATopoShapeConvert::Convert(cylinder, 0.1));
        Counts counts;
        if (entity && entity->GetFaces())
            for (const std::shared_ptr<ASubMesh>& mesh : entity->GetFaces()->GetItems())
                counts.triangles += mesh->IndexBuffer().size() / 3;
        if (entity && entity->GetEdges())
            for (const std::shared_ptr<ASubEdge>& edge : entity->GetEdges()->GetItems())
                counts.edgePoints += edge->VertexBuffer().size() / 3;
        return counts;
    };
    const Counts ordinary = count(10000);
    const Counts huge = count(10000000);
    EXPECT_GT(huge.triangles, 0u);
    EXPECT_LE(huge.triangles, ordinary.triangles);
    EXPECT_GT(huge.edgePoints, 0u);
    EXPECT_LE(huge.edgePoints, ordinary.edgePoints);
}

// The triangles of a sphere's display mesh and how far their centres lie inside the sphere at most;
// the log-file lines the conversion wrote.
struct SphereMesh
{
    std::size_t triangles = 0;
    double sag = 0;
    std::vector<std::string> logged;
};

SphereMesh ConvertSphere(double radius)
{
    const std::string logFile = AStringUtil::W2Utf8(ALog::Instance().GetFileName());
    std::error_code error;
    const std::uintmax_t start = std::filesystem::file_size(logFile, error);
    const std::shared_ptr<ATopoEntity> entity =
        AsTopo(ATopoShapeConvert::Convert(ABrepTools::MakeSphere(AMath::Vector3::ZERO, radius), 0.1));
    SphereMesh result;
    std::ifstream log(logFile, std::ios::binary);
    log.seekg(error ? 0 : static_cast<std::streamoff>(start));
    for (std::string line; std::getline(log, line);)
        result.logged.push_back(line);
    if (!entity || !entity->GetFaces())
        return result;
    for (const std::shared_ptr<ASubMesh>& mesh : entity->GetFaces()->GetItems())
    {
        const std::vector<float>& xyz = mesh->VertexBuffer();
        const std::vector<unsigned int>& index = mesh->IndexBuffer();
        for (std::size_t t = 0; t + 2 < index.size(); t += 3)
        {
            AMath::Vector3 centre = AMath::Vector3::ZERO;
            for (std::size_t k = 0; k < 3; ++k)
                centre += AMath::Vector3(xyz[3 * index[t + k]], xyz[3 * index[t + k] + 1],
                                         xyz[3 * index[t + k] + 2]);
            result.sag = std::max(result.sag, radius - centre.length() / 3);
        }
        result.triangles += index.size() / 3;
    }
    return result;
}

// A sphere a script may return keeps its display mesh, and so its conversion time and memory, to that
// of a part of ordinary size: at 0.1 units a radius of 2,800 took a minute and 1.2 GB. Parts up to a
// few hundred units keep the fine mesh; a coarsened one is logged once.
TEST(ShapeConvert, AShapeLargerThanAnOrdinaryPartGetsAMeshOfBoundedSize)
{
    const double diagonal = 2800 * 2 * std::sqrt(3.0);
    const SphereMesh large = ConvertSphere(2800);
    EXPECT_GT(large.triangles, 1000u);
    EXPECT_LE(large.triangles, 50000u);
    // Still a faithful picture: a triangle's centre lies inside by about twice the deflection at
    // most, here a ten-thousandth of the shape's size.
    EXPECT_LE(large.sag, 2e-4 * diagonal);
    ASSERT_EQ(large.logged.size(), 1u);
    EXPECT_EQ(large.logged[0].rfind("A shape of box diagonal 9699.48 is shown with the display deflection "
                                    "0.969948 instead of 0.1",
                                    0),
              0u)
        << large.logged[0];

    for (double radius : {50.0, 250.0})
    {
        SCOPED_TRACE(radius);
        const SphereMesh ordinary = ConvertSphere(radius);
        EXPECT_LE(ordinary.sag, 0.2);
        EXPECT_GT(ordinary.sag, 0.05);
        EXPECT_TRUE(ordinary.logged.empty());
    }
}

TEST(ShapeConvert, EmptyShapePointerIsRefused)
{
    ZymTest::LogCapture log;
    EXPECT_TRUE(ZymTest::FailedWith(!ATopoShapeConvert::Convert(ShapePtr(), 0.1), log, {"Null TopoShape!"}));
}

TEST(ShapeConvertList, EmptyListGivesNothingAndOneShapeItsOwnEntity)
{
    ZymTest::LogCapture log;
    EXPECT_FALSE(ATopoShapeConvert::Convert(std::list<ShapePtr>(), 0.1));
    const std::shared_ptr<ATopoEntity> one =
        AsTopo(ATopoShapeConvert::Convert(std::list<ShapePtr>{Box()}, 0.1));
    ASSERT_TRUE(one);
    EXPECT_EQ(-1, one->GetTag());
    EXPECT_EQ(Range(6), TagsOf(one->GetFaces()));
    EXPECT_TRUE(log.Messages().empty());
}

TEST(ShapeConvertList, SeveralShapesGiveAGroupTaggedByListIndex)
{
    const std::list<ShapePtr> shapes{Box(),
                                     ABrepTools::MakeLine(AMath::Vector3(0, 0, 0), AMath::Vector3(1, 2, 3)),
                                     ABrepTools::MakeVertex(AMath::Vector3(1, 2, 3))};
    const auto group = std::dynamic_pointer_cast<AGroupEntity>(ATopoShapeConvert::Convert(shapes, 0.1));
    ASSERT_TRUE(group);
    std::vector<int> tags;
    for (const std::shared_ptr<AEntity>& child : group->GetAll())
    {
        EXPECT_TRUE(AsTopo(child));
        tags.push_back(child->GetTag());
    }
    EXPECT_EQ(Range(3), tags);
}

TEST(ShapeConvertList, AnEmptyEntryIsReportedAndLeftOutKeepingTheOthersTags)
{
    ZymTest::LogCapture log;
    const std::list<ShapePtr> shapes{Box(), ShapePtr(), Box(5)};
    const auto group = std::dynamic_pointer_cast<AGroupEntity>(ATopoShapeConvert::Convert(shapes, 0.1));
    ASSERT_TRUE(group);
    std::vector<int> tags;
    for (const std::shared_ptr<AEntity>& child : group->GetAll())
        tags.push_back(child->GetTag());
    EXPECT_EQ(std::vector<int>({0, 2}), tags);
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Null TopoShape!"}));
}

} // namespace
