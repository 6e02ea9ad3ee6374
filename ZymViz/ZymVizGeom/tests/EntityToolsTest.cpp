// Tests of the entity tools: each builder's entity, the directly made point and line, and builders
// whose kernel tool fails.
#include "VizGeomTestUtil.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizGeom/AEntityTools.h>

#include <functional>
#include <string>
#include <vector>

using namespace ZymCore;
using namespace VizGeomTest;

namespace
{

// Runs every row of a table through one check: a row holds a callable that makes an entity and the
// face and edge tags expected of it. The separate tests cover what does not fit the table: the
// point and line made without the kernel, arguments the tools refuse, and a box saved to a
// temporary file and read back. The log is captured where silence or a certain message is part of
// the result. The points here are shared by rows and tests.
const AMath::Vector3 kO(0, 0, 0);
const AMath::Vector3 kX(10, 0, 0);
const AMath::Vector3 kY(0, 10, 0);
const AMath::Vector3 kTriangle[] = {kO, kX, kY};

struct BuilderCase
{
    std::string name;
    // A callable, not a ready entity, so that the kernel work runs inside the test body, under its
    // log capture, and not while the cases are registered.
    std::function<std::shared_ptr<AEntity>()> make;
    std::vector<int> faces; // tags of the face list; empty: none
    std::vector<int> edges; // tags of the edge list; empty: none
};

class EntityToolsBuilder : public ::testing::TestWithParam<BuilderCase>
{
};

TEST_P(EntityToolsBuilder, MakesTheConvertedShape)
{
    ZymTest::LogCapture log;
    const std::shared_ptr<ATopoEntity> entity = AsTopo(GetParam().make());
    ASSERT_TRUE(entity);
    // A wire's entity has no face list at all, since the converter attaches a list only when it
    // holds an item; TagsOf has to give an empty vector for that.
    EXPECT_EQ(GetParam().faces, TagsOf(entity->GetFaces()));
    EXPECT_EQ(GetParam().edges, TagsOf(entity->GetEdges()));
    EXPECT_FALSE(entity->GetBBox().isNull());
    EXPECT_TRUE(log.Messages().empty());
}

// Tags are explorer indices, so the sphere's {1} and the cone's {1, 2} skip the edges without a
// curve. Angle 0 asks for a full turn. The third point of MakeArc3Pts is the middle: a half circle
// from (10, 0, 0) over (0, 10, 0) to (-10, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Builders, EntityToolsBuilder,
    ::testing::Values(
        BuilderCase{
            "Circle", [] { return AEntityTools::MakeCircle(kO, 5, AMath::Vector3::UNIT_Z); }, {}, {0}},
        BuilderCase{
            "Ellipse", [] { return AEntityTools::MakeEllipse(kO, 5, 3, AMath::Vector3::UNIT_Z); }, {}, {0}},
        BuilderCase{"Arc", [] { return AEntityTools::MakeArc(kX, kY, kO); }, {}, {0}},
        BuilderCase{
            "Arc3Pts", [] { return AEntityTools::MakeArc3Pts(kX, AMath::Vector3(-10, 0, 0), kY); }, {}, {0}},
        BuilderCase{"Sphere", [] { return AEntityTools::MakeSphere(kO, 5); }, {0}, {1}},
        // The open wire has two edges, the closed one three.
        BuilderCase{"Polyline", [] { return AEntityTools::MakePolyline(kTriangle, 3); }, {}, {0, 1}},
        BuilderCase{"Polygon", [] { return AEntityTools::MakePolygon(kTriangle, 3); }, {}, {0, 1, 2}},
        BuilderCase{"Spline", [] { return AEntityTools::MakeSpline(kTriangle, 3); }, {}, {0}},
        BuilderCase{"Cylinder",
                    [] { return AEntityTools::MakeCylinder(kO, AMath::Vector3::UNIT_Z, 2, 40, 0); },
                    {0, 1, 2},
                    {0, 1, 2}},
        BuilderCase{"Box",
                    [] { return AEntityTools::MakeBox(kO, AMath::Vector3::UNIT_Z, AMath::Vector3(1, 2, 3)); },
                    Range(6), Range(12)},
        BuilderCase{"Cone",
                    [] { return AEntityTools::MakeCone(kO, AMath::Vector3::UNIT_X, 4, 12, 0, 0); },
                    {0, 1},
                    {1, 2}}),
    ZymTest::CaseName());

TEST(EntityTools, PointAndLineAreMadeDirectly)
{
    const std::shared_ptr<ASubVertex> vertex = AEntityTools::MakeVertex(AMath::Vector3(1, 2, 3));
    ASSERT_TRUE(vertex);
    EXPECT_TRUE(vertex->GetVertex() == AMath::Vector3(1, 2, 3));

    const std::shared_ptr<ASubEdge> line = AEntityTools::MakeLine(kO, AMath::Vector3(1, 2, 3));
    ASSERT_TRUE(line);
    // Start and end packed as x, y, z in one float buffer.
    EXPECT_EQ(std::vector<float>({0, 0, 0, 1, 2, 3}), line->VertexBuffer());
    EXPECT_EQ(-1, line->GetTag());
    EXPECT_TRUE(line->GetBBox().isNull());
}

TEST(EntityTools, AFailingKernelToolGivesNoEntity)
{
    {
        ZymTest::LogCapture log;
        // Two messages from two stages: the tool refuses the radius, then the conversion refuses
        // the empty shape it is handed.
        EXPECT_TRUE(ZymTest::FailedWith(!AEntityTools::MakeSphere(kO, -1), log,
                                        {"Invalid Radius!", "Null TopoShape!"}));
    }
    {
        ZymTest::LogCapture log;
        // With a count of 1 there is no second point to make an edge to; here only the conversion
        // reports.
        EXPECT_TRUE(ZymTest::FailedWith(!AEntityTools::MakePolyline(kTriangle, 1), log, {"Null TopoShape!"}));
    }
    {
        ZymTest::LogCapture log;
        EXPECT_FALSE(AEntityTools::ReadBrepFile(ZymTest::TempFolder().WFile("missing.brep")));
        // Last() needs a message to return, so an empty log ends the test here. Messages before
        // the last are left open.
        ASSERT_FALSE(log.Messages().empty());
        EXPECT_EQ("Null TopoShape!", log.Last());
    }
}

TEST(EntityTools, ReadsANativeBrepFile)
{
    ZymTest::TempFolder folder;
    const std::wstring path = folder.WFile("box.brep");
    // Fatal on failure, since the read below would otherwise fail for want of a file.
    ASSERT_TRUE(ABrepTools::SaveBrepFile(
        ABrepTools::MakeBox(kO, AMath::Vector3::UNIT_Z, AMath::Vector3(1, 2, 3)), path, nullptr));
    const std::shared_ptr<ATopoEntity> entity = AsTopo(AEntityTools::ReadBrepFile(path));
    ASSERT_TRUE(entity);
    EXPECT_EQ(Range(6), TagsOf(entity->GetFaces()));
    EXPECT_EQ(Range(12), TagsOf(entity->GetEdges()));
}

} // namespace
