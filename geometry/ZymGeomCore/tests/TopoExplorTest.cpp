// The explorers: sub-shape lists, face tessellation, edge polylines and vertex positions.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include <ZymGeomCore/ATopoVertexExplor.h>
#include "GeomTestUtil.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

typedef std::list<ShapePtr> ShapeList;

struct Mesh
{
    std::vector<float> positions, normals, uv;
    std::vector<unsigned int> indices;

    size_t Nodes() const { return positions.size() / 3; }
    gp_XYZ Position(size_t i) const
    {
        return gp_XYZ(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    }
    gp_XYZ Normal(size_t i) const { return gp_XYZ(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]); }
};

Mesh Tessellate(const ShapePtr& face, ExplorFaceOptions& options)
{
    Mesh mesh;
    EXPECT_TRUE(ATopoFaceExplor::Explor(face, mesh.positions, mesh.indices, mesh.normals, mesh.uv, options));
    return mesh;
}

Mesh Tessellate(const ShapePtr& face)
{
    ExplorFaceOptions options;
    options.m_NormalizeUV = true;
    return Tessellate(face, options);
}

// Sizes agree, indices address nodes, normals have unit length, and every triangle winds
// counter-clockwise about the normals of its corners.
::testing::AssertionResult IsConsistent(const Mesh& mesh)
{
    const size_t nodes = mesh.Nodes();
    if (nodes == 0 || mesh.positions.size() % 3 != 0 || mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return ::testing::AssertionFailure()
               << mesh.positions.size() << " positions, " << mesh.indices.size() << " indices";
    if (mesh.normals.size() != mesh.positions.size() || mesh.uv.size() != 2 * nodes)
        return ::testing::AssertionFailure() << mesh.normals.size() << " normals, " << mesh.uv.size()
                                             << " texture coordinates for " << nodes << " nodes";
    for (unsigned int index : mesh.indices)
        if (index >= nodes)
            return ::testing::AssertionFailure() << "index " << index << " of " << nodes << " nodes";
    for (size_t i = 0; i < nodes; ++i)
        if (std::fabs(mesh.Normal(i).Modulus() - 1.0) > 1e-5)
            return ::testing::AssertionFailure()
                   << "normal " << i << " has length " << mesh.Normal(i).Modulus();
    for (size_t t = 0; t < mesh.indices.size(); t += 3)
    {
        const unsigned int a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const gp_XYZ area = (mesh.Position(b) - mesh.Position(a)) ^ (mesh.Position(c) - mesh.Position(a));
        const gp_XYZ normal = mesh.Normal(a) + mesh.Normal(b) + mesh.Normal(c);
        if (area.Modulus() > 1e-9 && area.Dot(normal) <= 0.0)
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " winds against its normals";
    }
    return ::testing::AssertionSuccess();
}

ShapeList Faces(const ShapePtr& shape)
{
    ShapeList faces;
    EXPECT_TRUE(ATopoFaceExplor::Explor(shape, faces));
    return faces;
}

ShapePtr Box(double dx, double dy, double dz)
{
    return Wrap(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
}

// The rectangle 0..4 by 0..2 in z = 0, its parameters running with x and y.
ShapePtr Rectangle()
{
    return Wrap(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Shape());
}

gp_XYZ Centre(const Mesh& mesh)
{
    gp_XYZ sum(0, 0, 0);
    for (size_t i = 0; i < mesh.Nodes(); ++i)
        sum += mesh.Position(i);
    return sum / static_cast<double>(mesh.Nodes());
}

std::vector<float> Polyline(const ShapePtr& edge, double deflection)
{
    std::vector<float> points;
    EXPECT_TRUE(ATopoEdgeExplor::Explor(edge, &points, deflection));
    return points;
}

} // namespace

// ---- Sub-shape lists ----

TEST(ShapeLists, BoxGivesSixFacesTwelveEdgesAndEveryVertexOccurrence)
{
    const ShapePtr box = Box(1, 2, 3);
    ShapeList faces, edges, vertices;
    ASSERT_TRUE(ATopoFaceExplor::Explor(box, faces));
    ASSERT_TRUE(ATopoEdgeExplor::Explor(box, edges));
    ASSERT_TRUE(ATopoVertexExplor::Explor(box, vertices));
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(edges.size(), 12u);
    // Each corner once per end of an edge that meets it, in each of that edge's two faces.
    EXPECT_EQ(vertices.size(), 48u);

    const std::pair<const ShapeList*, TopoShapeType> lists[] = {
        {&faces, TOPO_FACE}, {&edges, TOPO_EDGE}, {&vertices, TOPO_VERTEX}};
    for (const auto& list : lists)
        for (const ShapePtr& sub : *list.first)
        {
            ASSERT_TRUE(sub && !sub->IsNull());
            EXPECT_EQ(sub->GetShapeType(), list.second);
            EXPECT_NE(sub, box);
        }

    // Edges are distinct whatever orientation they are met in.
    TopTools_IndexedMapOfShape distinct;
    for (const ShapePtr& edge : edges)
        distinct.Add(Occ(edge));
    EXPECT_EQ(distinct.Extent(), 12);
}

TEST(ShapeLists, AShapeOfTheWantedKindIsAppendedItself)
{
    const ShapePtr face = Rectangle();
    const ShapePtr edge = ABrepTools::MakeLine(Vector3(0, 0, 0), Vector3(1, 0, 0));
    const ShapePtr vertex = ABrepTools::MakeVertex(Vector3(1, 2, 3));
    ShapeList faces, edges, vertices;
    ASSERT_TRUE(ATopoFaceExplor::Explor(face, faces));
    ASSERT_TRUE(ATopoEdgeExplor::Explor(edge, edges));
    ASSERT_TRUE(ATopoVertexExplor::Explor(vertex, vertices));
    EXPECT_EQ(faces, ShapeList{face});
    EXPECT_EQ(edges, ShapeList{edge});
    EXPECT_EQ(vertices, ShapeList{vertex});
}

TEST(ShapeLists, ShapesTooSmallToHoldTheKindGiveFalseSilently)
{
    LogCapture log;
    ShapeList list;
    EXPECT_FALSE(
        ATopoFaceExplor::Explor(ABrepTools::MakeCircle(Vector3(0, 0, 0), 1, Vector3(0, 0, 1)), list));
    EXPECT_FALSE(ATopoFaceExplor::Explor(ABrepTools::MakeLine(Vector3(0, 0, 0), Vector3(1, 0, 0)), list));
    EXPECT_FALSE(ATopoEdgeExplor::Explor(ABrepTools::MakeVertex(Vector3(0, 0, 0)), list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(log.Messages().empty());

    // A wire has edges and vertices, though no faces.
    ASSERT_TRUE(ATopoEdgeExplor::Explor(ABrepTools::MakeCircle(Vector3(0, 0, 0), 1, Vector3(0, 0, 1)), list));
    EXPECT_EQ(list.size(), 1u);
}

TEST(ShapeLists, MissingShapesAreReported)
{
    typedef bool (*ListExplorer)(const ShapePtr&, ShapeList&);
    const ListExplorer explorers[] = {&ATopoFaceExplor::Explor, &ATopoEdgeExplor::Explor,
                                      &ATopoVertexExplor::Explor};
    for (ListExplorer explor : explorers)
    {
        LogCapture log;
        ShapeList list;
        EXPECT_FALSE(explor(ShapePtr(), list));
        EXPECT_FALSE(explor(std::make_shared<ATopoShape>(), list));
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Null TopoShape!", "Null Shape!"}));
        EXPECT_EQ(log.Levels(), (std::vector<LogLevel>{LOG_CRITICAL, LOG_CRITICAL}));
    }
}

TEST(ShapeLists, ListsAreAppendedToAndNeverCleared)
{
    const ShapePtr box = Box(1, 1, 1);
    ShapeList faces;
    ASSERT_TRUE(ATopoFaceExplor::Explor(box, faces));
    ASSERT_TRUE(ATopoFaceExplor::Explor(box, faces));
    EXPECT_EQ(faces.size(), 12u);
    ShapeList vertices;
    ASSERT_TRUE(ATopoVertexExplor::Explor(ABrepTools::MakeVertex(Vector3(0, 0, 0)), vertices));
    ASSERT_TRUE(ATopoVertexExplor::Explor(box, vertices));
    EXPECT_EQ(vertices.size(), 49u);
}

// ---- Face tessellation ----

TEST(FaceTessellation, BoxFacesGiveConsistentOutwardMeshesWithUnitTextureSquares)
{
    const ShapePtr box = Box(10, 20, 30);
    const gp_XYZ boxCentre(5, 10, 15);
    int reversedFaces = 0;
    for (const ShapePtr& face : Faces(box))
    {
        ExplorFaceOptions options;
        options.m_NormalizeUV = true;
        const Mesh mesh = Tessellate(face, options);
        ASSERT_TRUE(IsConsistent(mesh));
        reversedFaces += Occ(face).Orientation() == TopAbs_REVERSED;

        const gp_XYZ outward = Centre(mesh) - boxCentre;
        for (size_t i = 0; i < mesh.Nodes(); ++i)
        {
            EXPECT_GT(mesh.Normal(i).Dot(outward), 0.0);
            const gp_XYZ p = mesh.Position(i);
            EXPECT_TRUE(p.X() >= 0 && p.X() <= 10 && p.Y() >= 0 && p.Y() <= 20 && p.Z() >= 0 && p.Z() <= 30);
        }
        const auto range = std::minmax_element(mesh.uv.begin(), mesh.uv.end());
        EXPECT_EQ(*range.first, 0.0f);
        EXPECT_EQ(*range.second, 1.0f);

        double umin, umax, vmin, vmax;
        BRepTools::UVBounds(TopoDS::Face(Occ(face)), umin, umax, vmin, vmax);
        EXPECT_EQ(options.m_UVMin, AMath::Vector2(umin, vmin));
        EXPECT_EQ(options.m_UVMax, AMath::Vector2(umax, vmax));
    }
    // The box has faces of both orientations, so both windings were checked.
    EXPECT_GT(reversedFaces, 0);
    EXPECT_LT(reversedFaces, 6);
}

TEST(FaceTessellation, ReversedFaceSwapsEveryTrianglesLastTwoIndices)
{
    const ShapePtr face = Rectangle();
    const ShapePtr reversed = Wrap(Occ(face).Reversed());
    const Mesh forward = Tessellate(face);
    const Mesh backward = Tessellate(reversed);
    ASSERT_TRUE(IsConsistent(forward));
    ASSERT_TRUE(IsConsistent(backward));
    EXPECT_EQ(backward.positions, forward.positions);
    EXPECT_EQ(backward.uv, forward.uv);
    ASSERT_EQ(backward.indices.size(), forward.indices.size());
    for (size_t t = 0; t < forward.indices.size(); t += 3)
    {
        EXPECT_EQ(backward.indices[t], forward.indices[t]);
        EXPECT_EQ(backward.indices[t + 1], forward.indices[t + 2]);
        EXPECT_EQ(backward.indices[t + 2], forward.indices[t + 1]);
    }
    for (size_t i = 0; i < forward.Nodes(); ++i)
        EXPECT_TRUE(backward.Normal(i).IsEqual(forward.Normal(i).Reversed(), 1e-6));
}

TEST(FaceTessellation, PlacedFaceComesOutPlacedWithItsNormals)
{
    const ShapePtr face = Rectangle();
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI / 2); // z = 0 plane into y = 0
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 7));
    const ShapePtr placed = Wrap(Occ(face).Moved(TopLoc_Location(shift * turn)));
    const Mesh flat = Tessellate(face);
    const Mesh moved = Tessellate(placed);
    ASSERT_TRUE(IsConsistent(moved));
    ASSERT_EQ(moved.positions.size(), flat.positions.size());
    for (size_t i = 0; i < flat.Nodes(); ++i)
    {
        gp_Pnt p(flat.Position(i));
        p.Transform(shift * turn);
        EXPECT_TRUE(moved.Position(i).IsEqual(p.XYZ(), 1e-5));
        // The plane's normal +Z turns into -Y: the normals are in model space like the positions.
        EXPECT_TRUE(moved.Normal(i).IsEqual(gp_XYZ(0, -1, 0), 1e-6));
    }
}

TEST(FaceTessellation, CurvedFacesHaveOutwardSurfaceNormals)
{
    const ShapePtr cylinder = Wrap(BRepPrimAPI_MakeCylinder(3, 5).Shape());
    const ShapePtr sphere = Wrap(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 4).Shape());
    const std::pair<ShapePtr, gp_XYZ> solids[] = {{cylinder, gp_XYZ(0, 0, 2.5)}, {sphere, gp_XYZ(1, 2, 3)}};
    for (const auto& solid : solids)
        for (const ShapePtr& face : Faces(solid.first))
        {
            const Mesh mesh = Tessellate(face);
            ASSERT_TRUE(IsConsistent(mesh));
            for (size_t i = 0; i < mesh.Nodes(); ++i)
                EXPECT_GT(mesh.Normal(i).Dot(mesh.Position(i) - solid.second), 0.0);
        }
}

TEST(FaceTessellation, NormalsStoredWithTheTriangulationAreTakenAsTheyAre)
{
    const ShapePtr face = Rectangle();
    const Mesh computed = Tessellate(face);
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation =
        BRep_Tool::Triangulation(TopoDS::Face(Occ(face)), location);
    ASSERT_FALSE(triangulation.IsNull());
    triangulation->AddNormals();
    for (int i = 1; i <= triangulation->NbNodes(); ++i)
        triangulation->SetNormal(i, gp_Dir(1, 0, 0));
    const Mesh stored = Tessellate(face);
    EXPECT_EQ(stored.positions, computed.positions);
    for (size_t i = 0; i < stored.Nodes(); ++i)
        EXPECT_TRUE(stored.Normal(i).IsEqual(gp_XYZ(1, 0, 0), 0.0));
    const Mesh reversed = Tessellate(Wrap(Occ(face).Reversed()));
    for (size_t i = 0; i < reversed.Nodes(); ++i)
        EXPECT_TRUE(reversed.Normal(i).IsEqual(gp_XYZ(-1, 0, 0), 0.0));
}

TEST(FaceTessellation, FaceOfATriangulationAloneHasTriangleNormalsAndNoTextureCoordinates)
{
    const Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(4, 2, false);
    triangulation->SetNode(1, gp_Pnt(0, 0, 0));
    triangulation->SetNode(2, gp_Pnt(1, 0, 0));
    triangulation->SetNode(3, gp_Pnt(1, 1, 0));
    triangulation->SetNode(4, gp_Pnt(0, 1, 0));
    triangulation->SetTriangle(1, Poly_Triangle(1, 2, 3));
    triangulation->SetTriangle(2, Poly_Triangle(1, 3, 4));
    TopoDS_Face face;
    BRep_Builder().MakeFace(face, triangulation);
    Mesh mesh;
    ExplorFaceOptions options;
    ASSERT_TRUE(
        ATopoFaceExplor::Explor(Wrap(face), mesh.positions, mesh.indices, mesh.normals, mesh.uv, options));
    EXPECT_EQ(mesh.indices, (std::vector<unsigned int>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(mesh.Nodes(), 4u);
    for (size_t i = 0; i < mesh.Nodes(); ++i)
        EXPECT_TRUE(mesh.Normal(i).IsEqual(gp_XYZ(0, 0, 1), 1e-12));
    EXPECT_TRUE(mesh.uv.empty());
}

TEST(FaceTessellation, AMeshTheTessellatorsCannotUseFailsThatFaceAlone)
{
    // The unit square of two triangles, one naming a node the mesh lacks, or with normals of no length.
    const auto meshFace = [](int thirdNode, const gp_Vec3f& normal)
    {
        const Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(4, 2, true, true);
        const gp_Pnt2d corners[] = {gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(1, 1), gp_Pnt2d(0, 1)};
        for (int i = 1; i <= 4; ++i)
        {
            triangulation->SetNode(i, gp_Pnt(corners[i - 1].X(), corners[i - 1].Y(), 0));
            triangulation->SetUVNode(i, corners[i - 1]);
        }
        triangulation->SetTriangle(1, Poly_Triangle(1, 2, thirdNode));
        triangulation->SetTriangle(2, Poly_Triangle(1, 3, 4));
        for (int i = 1; i <= 4; ++i)
            triangulation->SetNormal(i, normal);
        TopoDS_Face face;
        BRep_Builder().MakeFace(face, triangulation);
        return Wrap(face);
    };
    const gp_Vec3f up(0, 0, 1), none(0, 0, 0);
    Mesh sound;
    ExplorFaceOptions options;
    ASSERT_TRUE(ATopoFaceExplor::Explor(meshFace(3, up), sound.positions, sound.indices, sound.normals,
                                        sound.uv, options));
    EXPECT_EQ(sound.indices, (std::vector<unsigned int>{0, 1, 2, 0, 2, 3}));
    // The older form takes normals from the surface, which a face of a mesh alone lacks.
    Mesh older;
    ASSERT_TRUE(ATopoFaceExplor::Explor(meshFace(3, up), &older.positions, &older.indices, &older.normals,
                                        &older.uv, 0.1));
    EXPECT_EQ(older.indices, sound.indices);
    EXPECT_EQ(older.normals, (std::vector<float>{0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0}));

    for (const ShapePtr& face : {meshFace(5, up), meshFace(0, up), meshFace(3, none)})
    {
        Mesh mesh;
        mesh.positions = {1};
        mesh.indices = {2};
        mesh.normals = {3};
        mesh.uv = {4};
        LogCapture log;
        EXPECT_FALSE(
            ATopoFaceExplor::Explor(face, mesh.positions, mesh.indices, mesh.normals, mesh.uv, options));
        EXPECT_FALSE(
            ATopoFaceExplor::Explor(face, &mesh.positions, &mesh.indices, &mesh.normals, &mesh.uv, 0.1));
        EXPECT_FALSE(ATopoFaceExplor::Explor(face, &mesh.positions, nullptr, &mesh.normals, &mesh.uv, 0.1));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Triangulation of the face is NULL"});
        EXPECT_EQ(mesh.positions, std::vector<float>{1});
        EXPECT_EQ(mesh.indices, std::vector<unsigned int>{2});
        EXPECT_EQ(mesh.normals, std::vector<float>{3});
        EXPECT_EQ(mesh.uv, std::vector<float>{4});
    }
}

TEST(FaceTessellation, TextureCoordinatesFollowScaleOffsetAndDivisor)
{
    const ShapePtr face = Rectangle();
    ExplorFaceOptions raw;
    const Mesh plain = Tessellate(face, raw);
    ExplorFaceOptions mapped;
    mapped.m_NormalizeUV = true;
    mapped.m_UVScale = AMath::Vector2(2, 3);
    mapped.m_UVOffset = AMath::Vector2(0.5, 1);
    mapped.m_UVDivisor = AMath::Vector2(4, 2);
    const Mesh scaled = Tessellate(face, mapped);
    ASSERT_EQ(plain.uv.size(), scaled.uv.size());
    EXPECT_EQ(raw.m_UVMin, AMath::Vector2(0, 0));
    EXPECT_EQ(raw.m_UVMax, AMath::Vector2(4, 2));
    for (size_t i = 0; i < plain.uv.size(); i += 2)
    {
        EXPECT_FLOAT_EQ(scaled.uv[i], static_cast<float>((plain.uv[i] / 4.0 * 2 - 0.5) / 4));
        EXPECT_FLOAT_EQ(scaled.uv[i + 1], static_cast<float>((plain.uv[i + 1] / 2.0 * 3 - 1) / 2));
    }
    // Without normalisation the coordinates are the raw parameters.
    const auto u = std::minmax_element(plain.uv.begin(), plain.uv.end());
    EXPECT_EQ(*u.first, 0.0f);
    EXPECT_EQ(*u.second, 4.0f);
}

TEST(FaceTessellation, AFinerDeflectionGivesAFinerMeshAndBuffersAreReplaced)
{
    const ShapePtr lateral = Faces(Wrap(BRepPrimAPI_MakeCylinder(10, 5).Shape())).front();
    ExplorFaceOptions coarse;
    coarse.m_Deflection = 1.0;
    ExplorFaceOptions fine;
    fine.m_Deflection = 0.01;
    Mesh mesh;
    ASSERT_TRUE(
        ATopoFaceExplor::Explor(lateral, mesh.positions, mesh.indices, mesh.normals, mesh.uv, coarse));
    const size_t coarseNodes = mesh.Nodes();
    ASSERT_TRUE(ATopoFaceExplor::Explor(lateral, mesh.positions, mesh.indices, mesh.normals, mesh.uv, fine));
    EXPECT_GT(mesh.Nodes(), 2 * coarseNodes);
    ASSERT_TRUE(IsConsistent(mesh));

    ASSERT_TRUE(
        ATopoFaceExplor::Explor(Rectangle(), mesh.positions, mesh.indices, mesh.normals, mesh.uv, coarse));
    EXPECT_TRUE(IsConsistent(mesh));
    EXPECT_EQ(mesh.Nodes(), 4u);
    EXPECT_EQ(*std::min_element(mesh.indices.begin(), mesh.indices.end()), 0u);
}

TEST(FaceTessellation, NoShapeIsReportedAndLeavesBuffersAndOptionsAsTheyWere)
{
    ExplorFaceOptions options;
    options.m_UVMin = AMath::Vector2(-7, -7);
    Mesh mesh;
    mesh.positions = {1, 2, 3};
    mesh.indices = {9};
    mesh.normals = {4};
    mesh.uv = {5};
    const Mesh before = mesh;
    LogCapture log;
    for (const ShapePtr& none : {ShapePtr(), std::make_shared<ATopoShape>()})
    {
        EXPECT_FALSE(
            ATopoFaceExplor::Explor(none, mesh.positions, mesh.indices, mesh.normals, mesh.uv, options));
        EXPECT_FALSE(
            ATopoFaceExplor::Explor(none, &mesh.positions, &mesh.indices, &mesh.normals, &mesh.uv, 0.1));
    }
    EXPECT_EQ(log.Messages(), std::vector<std::string>(4, "This is not Face"));
    EXPECT_EQ(mesh.positions, before.positions);
    EXPECT_EQ(mesh.indices, before.indices);
    EXPECT_EQ(mesh.normals, before.normals);
    EXPECT_EQ(mesh.uv, before.uv);
    EXPECT_EQ(options.m_UVMin, AMath::Vector2(-7, -7));
}

// A mesh that a spent budget cuts short gives no mesh and posts no line of its own: the display that
// reached its budget under a loaded machine posted "Triangulation of the face is NULL" for the sphere it
// was meshing, a failure the face never had, beside its own line. A face that cannot be meshed still
// says so, and the face meshes once no budget stops it.
TEST(FaceTessellation, AMeshCutShortByASpentBudgetIsNoFailureOfTheFace)
{
    struct Spent : AKernelBudget
    {
        bool IsSpent() override { return true; }
    } spent;
    const ShapePtr face = Faces(Wrap(BRepPrimAPI_MakeSphere(2).Shape())).front();
    {
        const AKernelBudget::Scope scope(spent);
        LogCapture log;
        Mesh mesh;
        ExplorFaceOptions options;
        options.m_Deflection = 0.01;
        EXPECT_FALSE(
            ATopoFaceExplor::Explor(face, mesh.positions, mesh.indices, mesh.normals, mesh.uv, options));
        EXPECT_TRUE(mesh.positions.empty());
        EXPECT_EQ(log.Messages(), std::vector<std::string>{});
        // A deflection that is no number is the caller's fault, spent budget or not.
        options.m_Deflection = std::nan("");
        EXPECT_FALSE(
            ATopoFaceExplor::Explor(face, mesh.positions, mesh.indices, mesh.normals, mesh.uv, options));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Triangulation of the face is NULL"});
    }
    LogCapture log;
    Mesh mesh;
    ExplorFaceOptions options;
    options.m_Deflection = 0.01;
    EXPECT_TRUE(ATopoFaceExplor::Explor(face, mesh.positions, mesh.indices, mesh.normals, mesh.uv, options));
    EXPECT_FALSE(mesh.indices.empty());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{});
}

TEST(FaceTessellation, ADeflectionThatIsNotAPositiveNumberIsRefused)
{
    const ShapePtr face = Rectangle();
    for (double deflection : {0.0, -0.1, std::nan("")})
    {
        LogCapture log;
        Mesh mesh;
        mesh.positions = {1};
        ExplorFaceOptions options;
        options.m_Deflection = deflection;
        EXPECT_FALSE(
            ATopoFaceExplor::Explor(face, mesh.positions, mesh.indices, mesh.normals, mesh.uv, options));
        EXPECT_FALSE(ATopoFaceExplor::Explor(face, &mesh.positions, &mesh.indices, &mesh.normals, &mesh.uv,
                                             deflection));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Triangulation of the face is NULL"});
        EXPECT_EQ(mesh.positions, std::vector<float>{1});
    }
}

TEST(FaceTessellation, AnotherKindOfShapeRaisesTheKernelsTypeMismatch)
{
    Mesh mesh;
    ExplorFaceOptions options;
    const ShapePtr box = Box(1, 1, 1);
    EXPECT_THROW(ATopoFaceExplor::Explor(box, mesh.positions, mesh.indices, mesh.normals, mesh.uv, options),
                 Standard_Failure);
    EXPECT_THROW(ATopoFaceExplor::Explor(box, &mesh.positions, &mesh.indices, &mesh.normals, &mesh.uv, 0.1),
                 Standard_Failure);
}

TEST(FaceTessellation, OlderFormGivesSurfaceNormalsRawParametersAndTheSurfaceWinding)
{
    for (const ShapePtr& face : Faces(Box(1, 2, 3)))
    {
        Mesh mesh;
        ASSERT_TRUE(
            ATopoFaceExplor::Explor(face, &mesh.positions, &mesh.indices, &mesh.normals, &mesh.uv, 0.1));
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uv.size(), 2 * mesh.Nodes());
        ExplorFaceOptions options;
        const Mesh current = Tessellate(face, options);
        EXPECT_EQ(mesh.positions, current.positions);
        EXPECT_EQ(mesh.uv, current.uv);
        const bool reversed = Occ(face).Orientation() == TopAbs_REVERSED;
        for (size_t i = 0; i < mesh.Nodes(); ++i)
            EXPECT_TRUE(
                mesh.Normal(i).IsEqual(reversed ? current.Normal(i).Reversed() : current.Normal(i), 1e-6));
        // The winding is the surface's, whatever the face's orientation: unswapped.
        EXPECT_EQ(mesh.indices, Tessellate(Wrap(Occ(face).Oriented(TopAbs_FORWARD)), options).indices);
    }
}

TEST(FaceTessellation, OlderFormWithoutIndicesGivesATriangleSoup)
{
    const ShapePtr face = Faces(Wrap(BRepPrimAPI_MakeSphere(2).Shape())).front();
    Mesh indexed;
    ASSERT_TRUE(ATopoFaceExplor::Explor(face, &indexed.positions, &indexed.indices, &indexed.normals,
                                        &indexed.uv, 0.1));
    Mesh soup;
    soup.uv = {42};
    ASSERT_TRUE(ATopoFaceExplor::Explor(face, &soup.positions, nullptr, &soup.normals, &soup.uv, 0.1));
    const size_t triangles = indexed.indices.size() / 3;
    ASSERT_EQ(soup.positions.size(), 9 * triangles);
    ASSERT_EQ(soup.normals.size(), 9 * triangles);
    EXPECT_EQ(soup.uv, std::vector<float>{42});
    for (size_t corner = 0; corner < 3 * triangles; ++corner)
    {
        const unsigned int node = indexed.indices[corner];
        EXPECT_TRUE(soup.Position(corner).IsEqual(indexed.Position(node), 0.0));
        EXPECT_TRUE(soup.Normal(corner).IsEqual(indexed.Normal(node), 0.0));
    }
}

// ---- Edge polylines ----

TEST(EdgePolyline, StraightEdgeRunsFromStartToEndWhateverTheDeflection)
{
    const ShapePtr edge = ABrepTools::MakeLine(Vector3(0, 0, 0), Vector3(10, 0, 0));
    const std::vector<float> points = Polyline(edge, 0.1);
    ASSERT_GE(points.size(), 6u);
    EXPECT_EQ(std::vector<float>(points.begin(), points.begin() + 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(std::vector<float>(points.end() - 3, points.end()), (std::vector<float>{10, 0, 0}));
    EXPECT_EQ(Polyline(edge, 5), points);
    EXPECT_EQ(Polyline(edge, 0), points);
}

TEST(EdgePolyline, CircleIsSampledWithinTheFixedDeflection)
{
    const ShapePtr circle = Wrap(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(), 10)).Shape());
    const std::vector<float> points = Polyline(circle, 5);
    ASSERT_GT(points.size(), 3 * 100u);
    for (size_t i = 0; i < points.size(); i += 3)
    {
        EXPECT_NEAR(std::hypot(points[i], points[i + 1]), 10.0, 1e-5);
        EXPECT_EQ(points[i + 2], 0.0f);
    }
    // Each chord stays within the deflection of the arc it cuts off.
    for (size_t i = 3; i < points.size(); i += 3)
    {
        const double chord = std::hypot(points[i] - points[i - 3], points[i + 1] - points[i - 2]);
        EXPECT_LE(10.0 - std::sqrt(100.0 - chord * chord / 4), 0.0011);
    }
    EXPECT_NEAR(points[0], points[points.size() - 3], 1e-5);
    EXPECT_NEAR(points[1], points[points.size() - 2], 1e-5);
}

// Past an extent of 10,000 units the deflection grows with the edge: a circle of radius 10,000,000
// gets no more points than one of 10,000 (at 0.001 it would get about 450,000), and each chord still
// stays within a millionth of the radius of its arc.
TEST(EdgePolyline, AVeryLargeCircleGetsABoundedPolyline)
{
    const auto circle = [](double radius)
    { return Wrap(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(), radius)).Shape()); };
    const size_t ordinary = Polyline(circle(10000), 0.1).size();
    const double radius = 1e7;
    const std::vector<float> points = Polyline(circle(radius), 0.1);
    ASSERT_GT(points.size(), 3 * 100u);
    EXPECT_LE(points.size(), ordinary);
    for (size_t i = 3; i < points.size(); i += 3)
    {
        const double chord =
            std::hypot(double(points[i]) - points[i - 3], double(points[i + 1]) - points[i - 2]);
        EXPECT_LE(radius - std::sqrt(radius * radius - chord * chord / 4), 1e-6 * radius);
    }
}

TEST(EdgePolyline, PointsFollowTheCurveNotTheEdgeOrientationAndTheEdgePlacement)
{
    const ShapePtr edge = ABrepTools::MakeLine(Vector3(1, 2, 3), Vector3(4, 6, 3));
    const std::vector<float> forward = Polyline(edge, 1);
    EXPECT_EQ(Polyline(Wrap(Occ(edge).Reversed()), 1), forward);

    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, -3));
    const std::vector<float> moved = Polyline(Wrap(Occ(edge).Moved(TopLoc_Location(shift))), 1);
    ASSERT_EQ(moved.size(), forward.size());
    for (size_t i = 0; i < forward.size(); ++i)
        EXPECT_FLOAT_EQ(moved[i], i % 3 == 2 ? forward[i] - 3 : forward[i]);
}

TEST(EdgePolyline, EdgesWithoutACurveOrShapeGiveFalseSilently)
{
    const ShapePtr sphere = Wrap(BRepPrimAPI_MakeSphere(2).Shape());
    ShapeList edges;
    ASSERT_TRUE(ATopoEdgeExplor::Explor(sphere, edges));
    LogCapture log;
    int degenerated = 0;
    for (const ShapePtr& edge : edges)
    {
        std::vector<float> points = {7};
        const bool sampled = ATopoEdgeExplor::Explor(edge, &points, 0.1);
        EXPECT_EQ(sampled, !BRep_Tool::Degenerated(TopoDS::Edge(Occ(edge))));
        if (!sampled)
        {
            ++degenerated;
            EXPECT_EQ(points, std::vector<float>{7});
        }
    }
    EXPECT_EQ(degenerated, 2);
    std::vector<float> points;
    EXPECT_FALSE(ATopoEdgeExplor::Explor(ShapePtr(), &points, 0.1));
    EXPECT_FALSE(ATopoEdgeExplor::Explor(std::make_shared<ATopoShape>(), &points, 0.1));
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_THROW(ATopoEdgeExplor::Explor(sphere, &points, 0.1), Standard_Failure);
}

// ---- Vertex positions ----

TEST(VertexPosition, IsThePlacedPointOfTheVertex)
{
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(100, 0, 0));
    const ShapePtr box = Wrap(BRepPrimAPI_MakeBox(1, 2, 3).Shape().Moved(TopLoc_Location(shift)));
    ShapeList vertices;
    ASSERT_TRUE(ATopoVertexExplor::Explor(box, vertices));
    for (const ShapePtr& vertex : vertices)
    {
        Vector3 p;
        ASSERT_TRUE(ATopoVertexExplor::Explor(vertex, p));
        EXPECT_TRUE(p.x == 100 || p.x == 101) << Str(p);
        EXPECT_TRUE(p.y == 0 || p.y == 2) << Str(p);
        EXPECT_TRUE(p.z == 0 || p.z == 3) << Str(p);
    }
    Vector3 untouched(7, 7, 7);
    EXPECT_FALSE(ATopoVertexExplor::Explor(ShapePtr(), untouched));
    EXPECT_FALSE(ATopoVertexExplor::Explor(std::make_shared<ATopoShape>(), untouched));
    EXPECT_EQ(untouched, Vector3(7, 7, 7));
    EXPECT_THROW(ATopoVertexExplor::Explor(box, untouched), Standard_Failure);
}
