// The display's road for every kind of shape the kernel returns: the finite box, the face list and
// both tessellators, the edge list and polylines, the vertex list and positions, without a raise.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ABrepToolsEx.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/ATopoEdgeExplor.h>
#include <ZymGeomCore/ATopoFaceExplor.h>
#include <ZymGeomCore/ATopoVertexExplor.h>
#include "GeomTestUtil.h"

#include <AMath/Math.h>
#include <AMath/Matrix4.h>
#include <AMath/Quaternion.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>

#include <functional>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

// The corners lie in the plane z = 0 and no point repeats the first, so the polyline case stays
// open at (10, 5, 0). The wire case adds the closing side itself.
const Vector3 kTriangle[] = {O, Vector3(10, 0, 0), Vector3(10, 5, 0)};
// The four points do not share a plane, so the spline through them is a true space curve. The mesh
// shell case passes a count of 3 and so takes only the first three.
const Vector3 kCurve[] = {O, Vector3(1, 2, 0), Vector3(3, 2, 1), Vector3(4, 0, 1)};

ShapePtr Cube()
{
    return ABrepTools::MakeBox(O, Z, Vector3(10, 10, 10));
}

// With its centre at (10, 5, 5) and radius 4, the ball spans x from 6 to 14 and y and z from 1 to
// 9. It thus straddles the plane x = 10, which gives the boolean and section cases a real
// intersection with the cube.
ShapePtr Ball()
{
    return ABrepTools::MakeSphere(Vector3(10, 5, 5), 4);
}

// All the faces come from one call of Cube(), so neighbours share their edges. Faces taken from
// separately built cubes would coincide in space without being joined, and a shell or solid made
// of them would not hold together.
std::list<ShapePtr> BoxFaces()
{
    std::list<ShapePtr> faces;
    for (TopExp_Explorer face(Occ(Cube()), TopAbs_FACE); face.More(); face.Next())
        faces.push_back(Wrap(face.Current()));
    return faces;
}

ShapePtr Pipe()
{
    APipeShellParam param;
    // The profile below must sit on this spine: its circle is centred at (20, 0, 0), one of the
    // points the arc passes through.
    param.m_Spine = ABrepTools::MakeArc3Pts(Vector3(20, 0, 0), Vector3(0, 20, 0), Vector3(14, 14, 0));
    APipeShellParam::SectionProfile profile;
    profile.m_Profile = ABrepTools::MakeCircle(Vector3(20, 0, 0), 2, Y);
    param.AddProfile(profile);
    return AFeatureTools::MakePipeShell(param);
}

struct ShapeCase
{
    const char* name;
    // Builds the shape only when called, so the kernel works inside the running test and not while
    // the table is set up. A tool that raises then fails its own case alone.
    std::function<ShapePtr()> make;
};

// googletest finds this operator by the argument's type and prints the case's name with a failure.
// Without it, it would print the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c)
{
    return out << c.name;
}

const ShapeCase kShapes[] = {
    {"NullHandle", [] { return std::make_shared<ATopoShape>(); }},
    {"Vertex", [] { return ABrepTools::MakeVertex(Vector3(1, 2, 3)); }},
    {"Line", [] { return ABrepTools::MakeLine(O, Vector3(10, 0, 0)); }},
    {"Arc", [] { return ABrepTools::MakeArc(Vector3(10, 0, 0), Vector3(0, 10, 0), O); }},
    {"Arc3Pts",
     [] { return ABrepTools::MakeArc3Pts(Vector3(10, 0, 0), Vector3(-10, 0, 0), Vector3(0, 10, 0)); }},
    {"Spline", [] { return ABrepTools::MakeSpline(kCurve, 4); }},
    {"Circle", [] { return ABrepTools::MakeCircle(O, 10, Z); }},
    {"Ellipse", [] { return ABrepTools::MakeEllipse(O, 10, 5, X); }},
    {"Polyline", [] { return ABrepTools::MakePolyline(kTriangle, 3); }},
    {"Polygon", [] { return ABrepTools::MakePolygon(kTriangle, 3); }},
    {"Wire",
     []
     {
         // The line runs from the polyline's last corner back to its start, so the two pieces meet
         // at both ends and the wire is closed.
         return ABrepTools::MakeWire(
             {ABrepTools::MakePolyline(kTriangle, 3), ABrepTools::MakeLine(kTriangle[2], O)});
     }},
    {"FaceOfAPolygon", [] { return ABrepTools::MakeFace(ABrepTools::MakePolygon(kTriangle, 3)); }},
    {"FaceOfACircle", [] { return ABrepTools::MakeFace(ABrepTools::MakeCircle(O, 3, Z)); }},
    {"Sphere", [] { return Ball(); }},
    {"Box", [] { return Cube(); }},
    {"Cylinder", [] { return ABrepTools::MakeCylinder(O, Z, 2, 10, 0); }},
    {"CylinderSector", [] { return ABrepTools::MakeCylinder(O, X, 2, 10, 90); }},
    {"PointedCone", [] { return ABrepTools::MakeCone(O, Z, 4, 12, 0, 0); }},
    {"TruncatedConeSector", [] { return ABrepTools::MakeCone(O, Y, 4, 12, 2, 270); }},
    {"Compound",
     [] {
         // Mixes a solid, a lone edge and a lone vertex, so the explorers also meet parts that
         // belong to no face.
         return ABrepTools::MakeCompound({Cube(), ABrepTools::MakeLine(O, Z), ABrepTools::MakeVertex(X)});
     }},
    {"EmptyCompound", [] { return ABrepTools::MakeCompound({}); }},
    {"Shell", [] { return ABrepTools::MakeShell(BoxFaces()); }},
    {"EmptyShell", [] { return ABrepTools::MakeShell({}); }},
    {"SolidOfFaces", [] { return ABrepTools::MakeSolid(BoxFaces()); }},
    {"PrismOfAFace", [] { return AFeatureTools::Extrude(Square(), 5, Z); }},
    {"PrismOfAWire", [] { return AFeatureTools::Extrude(ABrepTools::MakeCircle(O, 3, Z), 5, Z); }},
    {"PrismOfAnEdge", [] { return AFeatureTools::Extrude(ABrepTools::MakeLine(O, X), 5, Y); }},
    {"FullRevolution", [] { return AFeatureTools::Revol(Square(), Vector3(-1, 0, 0), Y, 0); }},
    {"PartRevolution", [] { return AFeatureTools::Revol(Square(), Vector3(-1, 0, 0), Y, 1); }},
    {"RevolutionNotDone", [] { return AFeatureTools::Revol(Square(), Vector3(5, 0, 0), Y, 0); }},
    {"Fuse", [] { return AFeatureTools::Boolean(Cube(), Ball(), BOOLEAN_FUSE); }},
    {"Common", [] { return AFeatureTools::Boolean(Cube(), Ball(), BOOLEAN_COMMON); }},
    {"Cut", [] { return AFeatureTools::Boolean(Cube(), Ball(), BOOLEAN_CUT); }},
    {"FilletOfAFace", [] { return AFeatureTools::Fillet(Square(), 1); }},
    {"FilletOfASolid", [] { return AFeatureTools::Fillet(Cube(), 1); }},
    {"Chamfer", [] { return AFeatureTools::Chamfer(Cube(), 1, 2); }},
    {"LoftShell",
     []
     {
         return AFeatureTools::MakeLoft(
             {ABrepTools::MakeCircle(O, 5, Z), ABrepTools::MakeCircle(Z * 10, 3, Z)}, false);
     }},
    {"LoftSolid",
     []
     {
         return AFeatureTools::MakeLoft(
             {ABrepTools::MakeCircle(O, 5, Z), ABrepTools::MakeCircle(Z * 10, 3, Z)}, true);
     }},
    {"PipeShell", [] { return Pipe(); }},
    {"SurfaceSection", [] { return AFeatureTools::SurfaceSection(Cube(), Ball()); }},
    {"Mirror", [] { return AFeatureTools::MakeMirror(Ball(), O, Z); }},
    {"MirrorPlane", [] { return AFeatureTools::MakeMirrorPlane(Ball(), O, X); }},
    {"Scale", [] { return AFeatureTools::Scale(Ball(), O, 0.5); }},
    {"RotationByQuaternion",
     [] { return AFeatureTools::Rotation(Ball(), AMath::Quaternion(AMath::Math::HALF_PI, Z)); }},
    {"RotationAboutAnAxis", [] { return AFeatureTools::Rotation(Cube(), O, X, 30); }},
    {"Translate", [] { return AFeatureTools::Translate(Cube(), Vector3(1, 2, 3)); }},
    {"Transform",
     []
     {
         // Read row by row, this is a quarter turn about the z axis followed by a move of (1, 2,
         // 3): the point (10, 0, 0) goes to (1, 12, 3).
         return AFeatureTools::Transform(Cube(),
                                         AMath::Matrix4(0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));
     }},
    {"BoxAlongASegment", [] { return ABrepToolsEx::MakeBox(O, Vector3(10, 5, 0), 2, 3); }},
    {"RoadSolid", [] { return ABrepToolsEx::MakeRoad(O, Vector3(10, 0, 2), 4, 1, 1.5, true); }},
    {"RoadOpen", [] { return ABrepToolsEx::MakeRoad(O, Vector3(10, 0, 0), 4, 1, 1.5, false); }},
    {"MeshShell", [] { return ABrepToolsEx::MakeMeshShell(kCurve, 3); }},
    {"EmptyMeshShell", [] { return ABrepToolsEx::MakeMeshShell(nullptr, 0); }},
    {"ReadFromAFile",
     []
     {
         TempFolder folder;
         const ShapePtr ball = Ball();
         // A failed save gives an empty pointer, which the test's first assertion reports, so the
         // read is not tried on a missing file.
         if (!ABrepTools::SaveBrepFile(ABrepTools::MakeCompound({ball, Cube()}), folder.WFile("read.brep"),
                                       nullptr))
             return ShapePtr();
         return ABrepTools::ReadBrepFile(folder.WFile("read.brep"), nullptr);
     }},
};

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// True for an empty list, so a caller that needs numbers to be there must check that as well, as
// the edge loop does with its size.
bool AllFinite(const std::vector<float>& values)
{
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

class DisplayPath : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(DisplayPath, EveryPartOfTheShapeIsShownWithFiniteNumbers)
{
    const ShapePtr shape = GetParam().make();
    // Stops the case here, since every later step dereferences the pointer. The NullHandle case
    // passes: its pointer is set, and only the shape inside is null.
    ASSERT_TRUE(shape) << "the tool gave no shape";

    // The null and empty shapes are held to this too: a shape without geometry must still give a
    // box with finite corners.
    const AMath::AxisAlignedBox box = shape->GetBBox();
    EXPECT_TRUE(box.isFinite());
    EXPECT_TRUE(IsFinite(box.getMinimum()) && IsFinite(box.getMaximum()));

    std::list<ShapePtr> faces, edges, vertices;
    // The comparison relies on the enumeration running from the compound down to the vertex, so a
    // lone wire, edge or vertex is not asked for faces. IsNull comes first so that the type of a
    // null shape is not consulted.
    if (shape->IsNull() || shape->GetShapeType() <= TOPO_FACE)
    {
        EXPECT_NO_THROW(ATopoFaceExplor::Explor(shape, faces));
    }
    // The same rule one step further down: wires and edges are now included, and only a lone
    // vertex is left out.
    if (shape->IsNull() || shape->GetShapeType() <= TOPO_EDGE)
    {
        EXPECT_NO_THROW(ATopoEdgeExplor::Explor(shape, edges));
    }
    // No condition here: a shape of any kind, a lone vertex or a null one included, must be
    // accepted.
    EXPECT_NO_THROW(ATopoVertexExplor::Explor(shape, vertices));

    for (const ShapePtr& face : faces)
    {
        ExplorFaceOptions options;
        options.m_NormalizeUV = true;
        std::vector<float> positions, normals, uv, soupPositions, soupNormals;
        std::vector<unsigned int> indices;
        EXPECT_TRUE(ATopoFaceExplor::Explor(face, positions, indices, normals, uv, options));
        EXPECT_TRUE(AllFinite(positions) && AllFinite(normals) && AllFinite(uv));
        EXPECT_TRUE(ATopoFaceExplor::Explor(face, &positions, &indices, &normals, &uv, 0.1));
        // Null stands in for the index list. The positions and normals go to vectors of their own,
        // so the check below reads this call's output and not what the indexed calls left behind.
        EXPECT_TRUE(ATopoFaceExplor::Explor(face, &soupPositions, nullptr, &soupNormals, &uv, 0.1));
        EXPECT_TRUE(AllFinite(soupPositions) && AllFinite(soupNormals));
    }
    for (const ShapePtr& edge : edges)
    {
        // Degenerate edges (the poles of a sphere, the tip of a cone) have no curve to sample.
        std::vector<float> points;
        if (ATopoEdgeExplor::Explor(edge, &points, 0.1))
        {
            // Six numbers are two points of x, y and z, the least that can be drawn as a line.
            EXPECT_TRUE(points.size() >= 6 && AllFinite(points));
        }
    }
    for (const ShapePtr& vertex : vertices)
    {
        Vector3 position;
        // Unlike an edge, which may have nothing to sample, each vertex found must give a
        // position.
        EXPECT_TRUE(ATopoVertexExplor::Explor(vertex, position));
        EXPECT_TRUE(IsFinite(position));
    }
}

// googletest requires the generated names to be unique and made of letters, digits and
// underscores, which matters when a row is added to the table.
INSTANTIATE_TEST_SUITE_P(Kinds, DisplayPath, ::testing::ValuesIn(kShapes), CaseName());

} // namespace
