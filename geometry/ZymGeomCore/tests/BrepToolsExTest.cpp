// The extended tools: the box and the road along a segment, and the triangle shell.
#include <ZymGeomCore/ABrepToolsEx.h>
#include <ZymGeomCore/AKernelBudget.h>
#include "GeomTestUtil.h"

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <functional>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

// The points of the vertices that lie in the plane x = 0.
std::vector<Vector3> VerticesAtXZero(const ShapePtr& shape)
{
    std::vector<Vector3> points;
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(Occ(shape), TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i)
    {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
        if (std::fabs(p.X()) < 1e-9)
            points.push_back(Vector3(p.X(), p.Y(), p.Z()));
    }
    return points;
}

bool Contains(const std::vector<Vector3>& points, const Vector3& wanted)
{
    return std::any_of(points.begin(), points.end(), [&](const Vector3& p) { return Near(p, wanted, 1e-9); });
}

struct BuildCase
{
    const char* name;
    std::function<ShapePtr()> make;
    TopoShapeType kind;
    Vector3 min, max;
    double volume; // 0 for an open result
    int faces;
};

std::ostream& operator<<(std::ostream& out, const BuildCase& c)
{
    return out << c.name;
}

const Vector3 kTwoTriangles[] = {
    O, Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
// A good triangle, a collinear triple, a triple of one repeated point and a second good triangle.
const Vector3 kWithDegenerate[] = {O,
                                   Vector3(1, 0, 0),
                                   Vector3(0, 1, 0),
                                   Vector3(0, 0, 5),
                                   Vector3(1, 0, 5),
                                   Vector3(2, 0, 5),
                                   Vector3(3, 3, 3),
                                   Vector3(3, 3, 3),
                                   Vector3(3, 3, 3),
                                   Vector3(0, 0, 1),
                                   Vector3(1, 0, 1),
                                   Vector3(0, 1, 1)};

const BuildCase kBuildCases[] = {
    {"BoxAlongX", [] { return ABrepToolsEx::MakeBox(O, Vector3(10, 0, 0), 2, 3); }, TOPO_SOLID,
     Vector3(0, -1, 0), Vector3(10, 1, 3), 60, 6},
    // The side direction of a segment along +Y is -X.
    {"BoxAlongY", [] { return ABrepToolsEx::MakeBox(Vector3(1, 1, 1), Vector3(1, 5, 1), 2, 1); }, TOPO_SOLID,
     Vector3(0, 1, 1), Vector3(2, 5, 2), 8, 6},
    {"BoxOfTheShortestSegment", [] { return ABrepToolsEx::MakeBox(O, Vector3(0.02, 0, 0), 1, 1); },
     TOPO_SOLID, Vector3(0, -0.5, 0), Vector3(0.02, 0.5, 1), 0.02, 6},
    {"RoadSolid", [] { return ABrepToolsEx::MakeRoad(O, Vector3(10, 0, 0), 4, 1, 1.5, true); }, TOPO_SOLID,
     Vector3(0, -2, 0), Vector3(10, 2, 1.5), 50, 7},
    {"RoadOpen", [] { return ABrepToolsEx::MakeRoad(O, Vector3(10, 0, 0), 4, 1, 1.5, false); }, TOPO_SHELL,
     Vector3(0, -2, 0), Vector3(10, 2, 1.5), 0, 5},
};

class BrepToolsExBuild : public ::testing::TestWithParam<BuildCase>
{
};

TEST_P(BrepToolsExBuild, BuildsAValidShapeOfTheKindAndBox)
{
    const BuildCase& c = GetParam();
    LogCapture log;
    const ShapePtr shape = c.make();
    ASSERT_TRUE(IsValidShape(shape, c.kind));
    EXPECT_TRUE(HasBox(shape, c.min, c.max, 1e-6));
    EXPECT_EQ(CountOf(shape, TopAbs_FACE), c.faces);
    if (c.volume > 0)
    {
        EXPECT_TRUE(HasVolume(shape, c.volume, 1e-6));
    }
    EXPECT_TRUE(log.Messages().empty());
}

// A shape that a spent budget cuts short is no failure of the operation and posts no line: "Failed to
// make polygon" was posted beside a run's stop for a box that had no fault. Whoever put the budget in
// force says it stopped. The failures of the table below still say so.
TEST_P(BrepToolsExBuild, GivesNoShapeAndPostsNothingOnceTheBudgetIsSpent)
{
    struct Spent : AKernelBudget
    {
        bool IsSpent() override { return true; }
    } spent;
    const AKernelBudget::Scope scope(spent);
    LogCapture log;
    EXPECT_FALSE(GetParam().make());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BrepToolsEx, BrepToolsExBuild, ::testing::ValuesIn(kBuildCases), CaseName());

const FailureCase kFailureCases[] = {
    {"BoxOfATooShortSegment", [] { return ABrepToolsEx::MakeBox(O, Vector3(0.005, 0, 0), 1, 1); }, {}},
    {"BoxOfAVerticalSegment",
     [] { return ABrepToolsEx::MakeBox(O, Vector3(0, 0, 10), 2, 3); },
     {"Failed to make face!"}},
    {"BoxOfNoWidth",
     [] { return ABrepToolsEx::MakeBox(O, Vector3(10, 0, 0), 0, 3); },
     {"Failed to make face!"}},
    {"BoxOfNoHeight", [] { return ABrepToolsEx::MakeBox(O, Vector3(10, 0, 0), 2, 0); }, {}},
    {"RoadOfATooShortSegment",
     [] { return ABrepToolsEx::MakeRoad(O, Vector3(0, 0.005, 0), 4, 1, 1, true); },
     {}},
    {"RoadOfAVerticalSegment",
     [] { return ABrepToolsEx::MakeRoad(O, Vector3(0, 0, 10), 4, 1, 1.5, true); },
     {"Failed to create face!"}},
    // Sides below the ground under a crown above it run the outline across its ground line.
    {"RoadWhoseSidesFallBelowItsCrown",
     [] { return ABrepToolsEx::MakeRoad(O, Vector3(10, 0, 0), 4, -1, 2, true); },
     {"the road's outline crosses itself (edges 1 and 3 meet at (0, -1.33333, 0))"}},
    {"MeshShellOfSevenPoints",
     [] { return ABrepToolsEx::MakeMeshShell(kWithDegenerate, 7); },
     {"Invalid vertex count!"}},
};

class BrepToolsExRefusal : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(BrepToolsExRefusal, GivesTheEmptyPointerWithTheListedMessages)
{
    const FailureCase& c = GetParam();
    LogCapture log;
    EXPECT_TRUE(FailedWith(c.make(), log, c.messages));
}

INSTANTIATE_TEST_SUITE_P(BrepToolsEx, BrepToolsExRefusal, ::testing::ValuesIn(kFailureCases), CaseName());

} // namespace

TEST(BrepToolsExRoad, HasThePentagonAsItsSectionAtTheStart)
{
    for (bool solid : {true, false})
    {
        const ShapePtr road = ABrepToolsEx::MakeRoad(O, Vector3(10, 0, 0), 4, 1, 1.5, solid);
        ASSERT_TRUE(road) << solid;
        const std::vector<Vector3> section = VerticesAtXZero(road);
        EXPECT_EQ(section.size(), 5u) << solid;
        for (const Vector3& corner :
             {Vector3(0, 2, 0), Vector3(0, -2, 0), Vector3(0, -2, 1), Vector3(0, 0, 1.5), Vector3(0, 2, 1)})
            EXPECT_TRUE(Contains(section, corner)) << Str(corner) << (solid ? " solid" : " open");
    }
}

TEST(BrepToolsExRoad, TiltsItsSideDirectionAlongASlope)
{
    // The side direction keeps the slope's Z component: for a 45 degree slope it is (0, 1, 1) / sqrt 2,
    // so the section, still in the vertical plane x = 0, is narrowed and tilted.
    const ShapePtr road = ABrepToolsEx::MakeRoad(O, Vector3(10, 0, 10), 4, 1, 1.5, true);
    ASSERT_TRUE(IsValidShape(road, TOPO_SOLID));
    const double h = std::sqrt(2.0);
    EXPECT_EQ(VerticesAtXZero(road).size(), 5u);
    EXPECT_TRUE(HasBox(road, Vector3(0, -h, -h), Vector3(10, h, 10 + h + 1), 1e-6));
    // The pentagon's area 5 shrinks by the sine between side direction and Z, and the sweep of length
    // 10 sqrt 2 rises only 10 along the plane's normal.
    EXPECT_TRUE(HasVolume(road, 5 / h * 10, 1e-6));
}

TEST(BrepToolsExMeshShell, ANonPositiveMultipleOfThreeGivesAShellWithoutFaces)
{
    for (int count : {0, -3})
    {
        LogCapture log;
        const ShapePtr shell = ABrepToolsEx::MakeMeshShell(nullptr, count);
        ASSERT_TRUE(shell) << count;
        EXPECT_FALSE(shell->IsNull()) << count;
        EXPECT_EQ(shell->GetShapeType(), TOPO_SHELL) << count;
        EXPECT_EQ(CountOf(shell, TopAbs_FACE), 0) << count;
        EXPECT_TRUE(log.Messages().empty()) << count;
    }
}

TEST(BrepToolsExMeshShell, MakesOneFacePerTriangleLeavingOutThoseSpanningNoPlane)
{
    struct Case
    {
        const char* name;
        const Vector3* points;
        int count;
        int faces;
        Vector3 max;
    };
    const Case cases[] = {
        {"TwoTriangles", kTwoTriangles, 6, 2, Vector3(1, 1, 0)},
        {"WithDegenerateTriples", kWithDegenerate, 12, 2, Vector3(1, 1, 1)},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        const ShapePtr shell = ABrepToolsEx::MakeMeshShell(c.points, c.count);
        ASSERT_TRUE(shell) << c.name;
        ASSERT_EQ(shell->GetShapeType(), TOPO_SHELL) << c.name;
        EXPECT_TRUE(HasBox(shell, O, c.max, 1e-6)) << c.name;
        EXPECT_TRUE(log.Messages().empty()) << c.name;
        // Not sewn: every triangle has three edges of its own, even where two share their points.
        EXPECT_EQ(CountOf(shell, TopAbs_FACE), c.faces) << c.name;
        EXPECT_EQ(CountOf(shell, TopAbs_EDGE), 3 * c.faces) << c.name;
        for (TopExp_Explorer face(Occ(shell), TopAbs_FACE); face.More(); face.Next())
        {
            EXPECT_TRUE(IsValidShape(Wrap(face.Current()), TOPO_FACE)) << c.name;
            EXPECT_NEAR(AreaOf(Wrap(face.Current())), 0.5, 1e-9) << c.name;
        }
    }
}
