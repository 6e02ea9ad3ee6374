// Shape and transform methods: graphs of methods built through the manager, their parameters, their
// failures and their XML form.
#include "BuildTestUtil.h"

#include <ZymGeomData/ABooleanMethod.h>
#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuilderCreator.h>
#include <ZymGeomData/ABuilderFactory.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/AExtrudeMethod.h>
#include <ZymGeomData/ARevolMethod.h>
#include <ZymGeomData/ATransformMethod.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>

#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <limits>

using namespace ZymCore;
using namespace BuildTest;

namespace
{

// Used for the expected volumes of round shapes, which are worked out here instead of being copied
// from a run.
const double kPi = 3.14159265358979323846;
// For the refusal table. Every ordered comparison with NaN is false, so a check that only turns
// away values at or below zero would let it in.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A graph built up in a manager the way its owner builds one: each builder made by name, its
// parameters set with ModifyParameter, its inputs added after it.
struct Graph
{
    // Each Graph has its own manager, so a test can hold two graphs, or make one per loop pass,
    // without their builders mixing.
    std::shared_ptr<ABuildManager> manager = std::make_shared<ABuildManager>();

    // Creates the builder, then sets its parameters, then links its inputs. Since inputs must
    // already exist, a graph is written from its sources towards its result. The checks are EXPECT
    // and not ASSERT because a function that returns a value cannot use the fatal gtest macros.
    BuilderPtr Add(const std::wstring& className, const std::vector<ItemPtr>& items = {},
                   const std::vector<BuilderPtr>& inputs = {})
    {
        BuilderPtr builder = manager->CreateBuilder(className);
        // The wide name is narrowed one character at a time, which is enough for the plain ASCII
        // class names used here.
        EXPECT_TRUE(builder) << std::string(className.begin(), className.end());
        if (!builder)
            return builder;
        // A refused parameter is recorded as a failure, but the builder is still completed and
        // returned, so the later checks of the test run as well.
        for (const ItemPtr& item : items)
            EXPECT_TRUE(builder->ModifyParameter(item))
                << "refused " << std::string(item->GetId().begin(), item->GetId().end());
        // The order of the inputs has meaning: a cut takes the second from the first, and a sweep
        // reads its last input as the path.
        for (const BuilderPtr& input : inputs)
            builder->AddInput(input);
        return builder;
    }

    // A filled rectangle with its corner at min and the size's x and y, extruded by the size's z.
    BuilderPtr Box(const AMath::Vector3& min, const AMath::Vector3& size)
    {
        // The corners go round the rectangle at the height min.z. For min (5, 5, 5) and size (10,
        // 10, 10) they are (5, 5), (15, 5), (15, 15) and (5, 15), all at z 5.
        const Points corners = {min,
                                {min.x + size.x, min.y, min.z},
                                {min.x + size.x, min.y + size.y, min.z},
                                {min.x, min.y + size.y, min.z}};
        // The polygon has to be filled: extruding a face gives a solid with a volume, while
        // extruding a bare outline gives only its side walls.
        const BuilderPtr base = Add(L"APolygonSource", {Item<PointListValue>(Polygon::Vertics, corners),
                                                        Item<BoolValue>(Polygon::Filled, true)});
        // No direction is given, so the extrusion runs along the default (0, 0, 1), and the box
        // reaches from min.z to min.z + size.z.
        return Add(L"AExtrudeMethod", {Number(Extrude::Height, size.z)}, {base});
    }

    // A disc about the base centre in the XY plane, extruded along Z.
    BuilderPtr Cylinder(const AMath::Vector3& base, double radius, double height)
    {
        // Filled for the same reason as the polygon in Box, so that the cylinder is a solid and
        // can take part in boolean operations.
        const BuilderPtr disc =
            Add(L"ACircleSource", {V3(Circle::Center, base.x, base.y, base.z), Number(Circle::Radius, radius),
                                   Item<BoolValue>(Circle::Filled, true)});
        return Add(L"AExtrudeMethod", {Number(Extrude::Height, height)}, {disc});
    }

    BuilderPtr Line(const AMath::Vector3& start, const AMath::Vector3& end)
    {
        return Add(L"ALineSource", {V3(Line::StartPoint, start.x, start.y, start.z),
                                    V3(Line::EndPoint, end.x, end.y, end.z)});
    }
};

// The box 100 x 100 x 100 at the origin and the cylinder of radius 20 through it along Z, from
// z = -25 to 125, combined by the operation.
void BoxAndCylinder(Graph& g, int op)
{
    // The box goes in first and the cylinder second, which makes a cut remove the cylinder from
    // the box. The boolean is added last, and the tests read its result as the output of the
    // manager.
    const BuilderPtr box = g.Box({0, 0, 0}, {100, 100, 100});
    const BuilderPtr cylinder = g.Cylinder({50, 50, -25}, 20, 150);
    g.Add(L"ABooleanMethod", {Item<IntValue>(Boolean::Method, op)}, {box, cylinder});
}

// The three volumes from which the boolean rows are put together. The cylinder has 100 of its 150
// length inside the box, about 125,664, and 25 sticking out at each end, about 62,832 together.
// The fuse is therefore about 1,062,832 and the cut about 874,336.
const double kBox = 1e6;
const double kCylinderInBox = kPi * 20 * 20 * 100;
const double kCylinderOutside = kPi * 20 * 20 * 50;

// One row of the graph table: how to make the graph, and what the single shape it yields must look
// like. The graph is given as a function so that each run starts from a fresh manager.
struct GraphCase
{
    std::string name;
    std::function<void(Graph&)> make;
    TopoShapeType kind;
    // Opposite corners of the expected bounding box, compared within boxTolerance.
    AMath::Vector3 min, max;
    // The enclosed volume lies in [low, high]; not checked when high is negative (an open shell).
    double low, high;
    double boxTolerance = 1e-3;
};

// Lets gtest print a failing row by its name; without it gtest would dump the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const GraphCase& c)
{
    return out << c.name;
}

double Below(double v)
{
    return v * (1 - 1e-4);
}

double Above(double v)
{
    return v * (1 + 1e-4);
}

// The cube of side 100 with every edge rounded by 5: the cube of side 90 grown by a ball of radius 5.
const double kRoundedBox = 90.0 * 90 * 90 + 6 * 90.0 * 90 * 5 + 3 * kPi * 90 * 5 * 5 + 4.0 / 3 * kPi * 125;

// In each row the builder added last is the one whose shape is described. The volume bounds are
// either a narrow band round an exact value, a computed range where the exact value is awkward, or
// -1 for shells, which enclose nothing.
const std::vector<GraphCase> kGraphs = {
    {"BooleanFuse",
     [](Graph& g) { BoxAndCylinder(g, BOOLEAN_FUSE); },
     TOPO_COMPOUND,
     {0, 0, -25},
     {100, 100, 125},
     Below(kBox + kCylinderOutside),
     Above(kBox + kCylinderOutside)},
    {"BooleanCommon",
     [](Graph& g) { BoxAndCylinder(g, BOOLEAN_COMMON); },
     TOPO_COMPOUND,
     {30, 30, 0},
     {70, 70, 100},
     Below(kCylinderInBox),
     Above(kCylinderInBox)},
    {"BooleanCut",
     [](Graph& g) { BoxAndCylinder(g, BOOLEAN_CUT); },
     TOPO_COMPOUND,
     {0, 0, 0},
     {100, 100, 100},
     Below(kBox - kCylinderInBox),
     Above(kBox - kCylinderInBox)},
    {"ExtrudeOfAFace",
     [](Graph& g)
     {
         // Filled is not set here, so the face comes from AFaceMethod and not from the source. The
         // triangle has legs of 40 and 30, an area of 600, and so a volume of 6000 at height 10.
         const BuilderPtr outline =
             g.Add(L"APolygonSource",
                   {Item<PointListValue>(Polygon::Vertics, Points{{0, 0, 0}, {40, 0, 0}, {0, 30, 0}})});
         const BuilderPtr face = g.Add(L"AFaceMethod", {}, {outline});
         g.Add(L"AExtrudeMethod", {Number(Extrude::Height, 10)}, {face});
     },
     TOPO_SOLID,
     {0, 0, 0},
     {40, 30, 10},
     Below(6000),
     Above(6000)},
    {"RevolveOfAWire",
     [](Graph& g)
     {
         // The two lines meet at (20, 0, 0), which lets AWireMethod join them into one wire.
         const BuilderPtr bottom = g.Line({10, 0, 0}, {20, 0, 0});
         const BuilderPtr side = g.Line({20, 0, 0}, {20, 0, 30});
         const BuilderPtr wire = g.Add(L"AWireMethod", {}, {bottom, side});
         // The axis is left at its default, Z through the origin. The bottom line sweeps a flat
         // quarter ring and the side line a quarter of a cylinder wall of radius 20, so the result
         // is a shell of two faces that fills x and y from 0 to 20.
         g.Add(L"ARevolMethod", {Number(Revol::Angle, 90)}, {wire});
     },
     TOPO_SHELL,
     {0, 0, 0},
     {20, 20, 30},
     -1,
     -1},
    {"FilletOfABox",
     [](Graph& g) {
         // The call to Box is an argument, so the box is complete before Add creates the fillet,
         // and the fillet is still the last builder. The expected volume is about 993,729, and the
         // bounding box stays that of the cube because the flat parts of its faces remain.
         g.Add(L"AFilletMethod", {Number(Fillet::Radius, 5)}, {g.Box({0, 0, 0}, {100, 100, 100})});
     },
     TOPO_COMPOUND,
     {0, 0, 0},
     {100, 100, 100},
     Below(kRoundedBox),
     Above(kRoundedBox)},
    // Each of the 12 chamfers takes a prism of section 12.5 and a length between 90 and 100.
    {"ChamferOfABox",
     [](Graph& g)
     {
         // The section of 12.5 is the triangle 5 * 5 / 2. The prisms overlap at the corners of the
         // cube, so the volume is only bounded, between 985,000 and 986,500.
         g.Add(L"AChamferMethod", {Number(Chamfer::Dis1, 5), Number(Chamfer::Dis2, 5)},
               {g.Box({0, 0, 0}, {100, 100, 100})});
     },
     TOPO_COMPOUND,
     {0, 0, 0},
     {100, 100, 100},
     kBox - 12 * 12.5 * 100,
     kBox - 12 * 12.5 * 90},
    {"LoftOfTwoCircles",
     [](Graph& g)
     {
         // The lower circle keeps the default centre at the origin. Neither circle is filled, and
         // the loft gives the open wall between them.
         const BuilderPtr low = g.Add(L"ACircleSource", {Number(Circle::Radius, 20)});
         const BuilderPtr high =
             g.Add(L"ACircleSource", {Number(Circle::Radius, 10), V3(Circle::Center, 0, 0, 50)});
         g.Add(L"ALoftMethod", {}, {low, high});
     },
     TOPO_SHELL,
     {-20, -20, 0},
     {20, 20, 50},
     -1,
     -1},
    {"SweepOfACircleAlongALine",
     [](Graph& g)
     {
         // The circle is not filled, yet the sweep is expected to be a solid, unlike the loft
         // above. Its volume is that of a cylinder, about 3,141.6.
         const BuilderPtr circle = g.Add(L"ACircleSource", {Number(Circle::Radius, 5)});
         const BuilderPtr path = g.Line({0, 0, 0}, {0, 0, 40});
         g.Add(L"ASweepMethod", {}, {circle, path});
     },
     TOPO_SOLID,
     {-5, -5, 0},
     {5, 5, 40},
     Below(kPi * 25 * 40),
     Above(kPi * 25 * 40)},
    {"TransformMovesABox",
     [](Graph& g)
     {
         // The scale of 3 is there to show that it has no effect: the sides stay 100 long and the
         // volume stays that of the box, only shifted by (10, 0, -5).
         g.Add(L"ATransformMethod", {V3(Transform::Translate, 10, 0, -5), V3(Transform::Scale, 3, 3, 3)},
               {g.Box({0, 0, 0}, {100, 100, 100})});
     },
     TOPO_SOLID,
     {10, 0, -5},
     {110, 100, 95},
     Below(kBox),
     Above(kBox)},
};

class MethodGraph : public ::testing::TestWithParam<GraphCase>
{
};

} // namespace

// Builds a graph and checks its shape, then writes the manager to XML, loads it, and demands the
// same text and the same shape from the copy. The steps that later ones rely on are ASSERTs, so a
// failed build or load ends the run.
TEST_P(MethodGraph, BuildsItsShapeAndRoundTripsThroughXml)
{
    const GraphCase& c = GetParam();
    Graph graph;
    c.make(graph);
    // Capturing starts after the graph is made, so only messages from building, writing and
    // loading are looked at.
    ZymTest::LogCapture log;
    ASSERT_TRUE(graph.manager->Build(Context()));
    // The streamed part is evaluated only when the check fails, which means there is a message, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    const std::vector<ShapePtr> shapes = OutputOf(*graph.manager);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(IsShape(shapes.front(), c.kind, c.min, c.max, c.boxTolerance));
    EXPECT_TRUE(IsValid(shapes.front()));
    // Measured for open shells too, because the reloaded shape is compared with it further down.
    const double volume = Volume(shapes.front());
    if (c.high >= 0)
    {
        EXPECT_GE(volume, c.low - 1e-6);
        EXPECT_LE(volume, c.high + 1e-6);
    }

    const std::string written = WriteManager(*graph.manager);
    std::shared_ptr<ABuildManager> loaded = LoadManager(written);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    // Comparing the second text with the first finds a member, input or builder that was lost or
    // changed on the way through loading.
    EXPECT_EQ(WriteManager(*loaded), written);
    ASSERT_TRUE(loaded->Build(Context()));
    const std::vector<ShapePtr> reloaded = OutputOf(*loaded);
    EXPECT_TRUE(SameShapes(reloaded, shapes));
    ASSERT_EQ(reloaded.size(), 1u);
    // The tolerance has a fixed part and a relative one: it is 1e-6 for a volume near zero and
    // about 1 for the box of a million.
    EXPECT_NEAR(Volume(reloaded.front()), volume, 1e-6 * (1 + volume));
}

INSTANTIATE_TEST_SUITE_P(Table, MethodGraph, ::testing::ValuesIn(kGraphs), ZymTest::CaseName());

TEST(BooleanMethod, NeedsExactlyTwoInputsWithShapes)
{
    Graph graph;
    const BuilderPtr a = graph.Box({0, 0, 0}, {10, 10, 10});
    const BuilderPtr b = graph.Box({5, 5, 5}, {10, 10, 10});
    // An arc source left without parameters, which yields no shape. It stands for an input that is
    // present but empty.
    const BuilderPtr nothing = graph.Add(L"AArcSource");
    {
        // The first box is passed twice. Were repeated inputs merged, two would be left and the
        // build would go through, so the refusal also shows that each one counts.
        const BuilderPtr three = graph.Add(L"ABooleanMethod", {}, {a, b, a});
        ZymTest::LogCapture log;
        EXPECT_FALSE(three->Build(Context()));
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Input Count is not 2"}, LOG_CRITICAL));
        EXPECT_FALSE(three->GetOutput());
    }
    {
        const BuilderPtr one = graph.Add(L"ABooleanMethod", {}, {a});
        ZymTest::LogCapture log;
        EXPECT_FALSE(one->Build(Context()));
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Input Count is not 2"}, LOG_CRITICAL));
    }
    // The empty input is tried in both places, as the second operand and as the first.
    for (const std::vector<BuilderPtr>& inputs : {std::vector<BuilderPtr>{a, nothing}, {nothing, b}})
    {
        const BuilderPtr empty = graph.Add(L"ABooleanMethod", {}, inputs);
        ZymTest::LogCapture log;
        EXPECT_FALSE(empty->Build(Context()));
        // Only this message is counted, so the build may log others beside it.
        EXPECT_EQ(log.Count("Output count is not 2"), 1);
        EXPECT_FALSE(empty->GetOutput());
    }
}

TEST(BooleanMethod, EveryShapeOfAnInputTakesPart)
{
    // Two holes gathered into one input are both cut from the plate.
    Graph graph;
    // The cylinders run from z -1 to 11 and stick out on both sides of the plate, which is 10
    // thick, so no end face lies in the plane of a plate face.
    const BuilderPtr plate = graph.Box({0, 0, 0}, {100, 100, 10});
    const BuilderPtr left = graph.Cylinder({25, 50, -1}, 10, 12);
    const BuilderPtr right = graph.Cylinder({75, 50, -1}, 10, 12);
    const BuilderPtr holes = graph.Add(L"AMultiSource", {}, {left, right});
    graph.Add(L"ABooleanMethod", {Item<IntValue>(Boolean::Method, BOOLEAN_CUT)}, {plate, holes});
    ASSERT_TRUE(graph.manager->Build(Context()));
    std::vector<ShapePtr> shapes = OutputOf(*graph.manager);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(IsValid(shapes.front()));
    // Each hole takes about 3,142, leaving about 93,717. If only one shape of the second input
    // were used, the volume would be about 96,858, far outside the tolerance.
    EXPECT_NEAR(Volume(shapes.front()), 1e5 - 2 * kPi * 100 * 10, 1.0);

    // Two boxes in the first input are both cut by the one bar of the second.
    Graph two;
    const BuilderPtr boxes =
        two.Add(L"AMultiSource", {}, {two.Box({0, 0, 0}, {10, 10, 10}), two.Box({20, 0, 0}, {10, 10, 10})});
    // The bar spans x from -5 to 35 and passes through both boxes with a 6 x 6 section. Each box
    // loses 10 * 36 = 360, so the two together keep 1280.
    const BuilderPtr bar = two.Box({-5, 2, 2}, {40, 6, 6});
    two.Add(L"ABooleanMethod", {Item<IntValue>(Boolean::Method, BOOLEAN_CUT)}, {boxes, bar});
    ASSERT_TRUE(two.manager->Build(Context()));
    shapes = OutputOf(*two.manager);
    ASSERT_EQ(shapes.size(), 1u);
    // The bar stays inside the boxes in y and z, so the outer bounds do not change. Both remains
    // come back in one compound.
    EXPECT_TRUE(IsShape(shapes.front(), TOPO_COMPOUND, {0, 0, 0}, {30, 10, 10}));
    EXPECT_NEAR(Volume(shapes.front()), 2 * (1000 - 10 * 36), 1e-3);
}

TEST(BooleanMethod, AnOperationOutsideTheEnumerationBuildsNothing)
{
    Graph graph;
    // The value 7 is accepted as a parameter, which Add checks, and is turned down only when the
    // boolean is built.
    BoxAndCylinder(graph, 7);
    ZymTest::LogCapture log;
    // The manager still reports success when one of its methods yields nothing. A caller has to
    // look at the output, not just at the return value.
    EXPECT_TRUE(graph.manager->Build(Context()));
    EXPECT_FALSE(graph.manager->GetOutput());
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Invalid Boolean type!"}, LOG_CRITICAL));
}

TEST(ExtrudeMethod, ExtrudesEveryInputShapeInOrder)
{
    Graph graph;
    const BuilderPtr first = graph.Line({0, 0, 0}, {10, 0, 0});
    const BuilderPtr second = graph.Line({0, 5, 0}, {0, 15, 0});
    const BuilderPtr both = graph.Add(L"AMultiSource", {}, {first, second});
    const BuilderPtr extrusion = graph.Add(L"AExtrudeMethod", {Number(Extrude::Height, 3)}, {both});
    ASSERT_TRUE(graph.manager->Build(Context()));
    // Read from the extrusion itself. Each line becomes a face of its own, and the order follows
    // that of the inputs of the multi source.
    const std::vector<ShapePtr> shapes = OutputOf(extrusion);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_TRUE(IsShape(shapes[0], TOPO_FACE, {0, 0, 0}, {10, 0, 3}));
    EXPECT_TRUE(IsShape(shapes[1], TOPO_FACE, {0, 5, 0}, {0, 15, 3}));
}

TEST(ExtrudeMethod, InitializeSetsBothFieldsAndLeavesTheFlag)
{
    AExtrudeMethod method;
    // Lowered first, so that a flag raised by Initialize would show.
    method.SetModified(false);
    // Unlike ModifyParameter, Initialize writes the fields without marking the method as modified.
    method.Initialize(7.0, AMath::Vector3::UNIT_X);
    EXPECT_FALSE(method.IsModified());
    EXPECT_EQ(method.m_Height, 7.0);
    EXPECT_EQ(method.m_Dir, AMath::Vector3::UNIT_X);
}

TEST(RevolMethod, AngleIsInDegreesAndZeroIsTheFullTurn)
{
    // For a line from 10 to 20 the bounds tell the angles apart: a quarter turn stays in positive
    // x and y, a half turn reaches x -20, and a full turn also reaches y -20.
    struct Case
    {
        double degrees;
        AMath::Vector3 min, max;
    };
    // A radial line from 10 to 20 on X about the Z axis: a flat ring or part of it.
    for (const Case& c : {Case{90, {0, 0, 0}, {20, 20, 0}}, Case{180, {-20, 0, 0}, {20, 20, 0}},
                          Case{0, {-20, -20, 0}, {20, 20, 0}}})
    {
        Graph graph;
        const BuilderPtr line = graph.Line({10, 0, 0}, {20, 0, 0});
        auto revol = std::static_pointer_cast<ARevolMethod>(graph.Add(L"ARevolMethod", {}, {line}));
        // The angle goes in through Initialize because ModifyParameter refuses zero, as the
        // RevolAngleZero row shows.
        revol->Initialize(c.degrees, AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z);
        ASSERT_TRUE(graph.manager->Build(Context()));
        EXPECT_TRUE(BuiltOne(*revol, TOPO_FACE, c.min, c.max)) << c.degrees << " degrees";
    }
}

TEST(MethodInputs, TooFewInputsBuildNothing)
{
    // With no input at all these methods stay silent and the manager's build succeeds.
    // ABooleanMethod is not in the list because it logs a critical message for a wrong count.
    for (const wchar_t* name :
         {L"AChamferMethod", L"AExtrudeMethod", L"AFaceMethod", L"AFilletMethod", L"ALoftMethod",
          L"ARevolMethod", L"ASweepMethod", L"AWireMethod", L"ATransformMethod"})
    {
        Graph graph;
        const BuilderPtr method = graph.Add(name);
        ZymTest::LogCapture log;
        EXPECT_TRUE(graph.manager->Build(Context()));
        EXPECT_FALSE(method->GetOutput()) << std::string(name, name + wcslen(name));
        EXPECT_TRUE(log.Messages().empty());
    }
    // A loft and a sweep need two inputs, though one input may yield two shapes.
    for (const wchar_t* name : {L"ALoftMethod", L"ASweepMethod"})
    {
        Graph graph;
        // One input that holds a circle and a line, which would be enough for a sweep if shapes
        // were counted. The rule goes by the number of inputs.
        const BuilderPtr circles =
            graph.Add(L"AMultiSource", {}, {graph.Add(L"ACircleSource"), graph.Line({0, 0, 0}, {0, 0, 10})});
        const BuilderPtr method = graph.Add(name, {}, {circles});
        EXPECT_TRUE(graph.manager->Build(Context()));
        EXPECT_FALSE(method->GetOutput()) << std::string(name, name + wcslen(name));
    }
}

TEST(SweepMethod, TheLastInputIsThePathAndTheProfilesRunBackwards)
{
    // A path from z 40 down to 0 meets the large circle first: given as (small, large, path) the
    // profiles run large then small along it, and the sweep is the frustum between them.
    Graph graph;
    // The small circle sits at the default centre, z 0, which is where the path ends.
    const BuilderPtr small = graph.Add(L"ACircleSource", {Number(Circle::Radius, 5)});
    const BuilderPtr large =
        graph.Add(L"ACircleSource", {Number(Circle::Radius, 10), V3(Circle::Center, 0, 0, 40)});
    const BuilderPtr path = graph.Line({0, 0, 40}, {0, 0, 0});
    graph.Add(L"ASweepMethod", {}, {small, large, path});
    ASSERT_TRUE(graph.manager->Build(Context()));
    const std::vector<ShapePtr> shapes = OutputOf(*graph.manager);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(IsShape(shapes.front(), TOPO_SOLID, {-10, -10, 0}, {10, 10, 40}, 1e-2));
    EXPECT_TRUE(IsValid(shapes.front()));
    // A frustum has the volume pi * h / 3 * (R * R + R * r + r * r). With h 40, R 10 and r 5 that
    // is about 7,330.
    EXPECT_NEAR(Volume(shapes.front()), kPi * 40 / 3 * (100 + 50 + 25), 1.0);
}

TEST(TransformMethod, OnlyTheTranslationMovesTheShapes)
{
    Graph graph;
    const BuilderPtr box = graph.Box({0, 0, 0}, {10, 10, 10});
    auto transform = std::static_pointer_cast<ATransformMethod>(
        graph.Add(L"ATransformMethod", {V3(Transform::Translate, 10, 0, 0)}, {box}));
    ASSERT_TRUE(graph.manager->Build(Context()));
    EXPECT_TRUE(BuiltOne(*transform, TOPO_SOLID, {10, 0, 0}, {20, 10, 10}));
    EXPECT_TRUE(BuiltOne(*box, TOPO_SOLID, {0, 0, 0}, {10, 10, 10})) << "the input keeps its shape";

    // Scale and rotation are accepted and stored, and setting one marks the method as modified,
    // though the shape does not follow them.
    EXPECT_TRUE(transform->ModifyParameter(V3(Transform::Scale, 2, 2, 2)));
    EXPECT_TRUE(transform->IsModified());
    EXPECT_TRUE(transform->ModifyParameter(V3(Transform::Rotation, 0, 0, 90)));
    ASSERT_TRUE(graph.manager->Build(Context()));
    // The same bounds as before the change. An applied scale of 2 would have made the box 20 wide.
    EXPECT_TRUE(BuiltOne(*transform, TOPO_SOLID, {10, 0, 0}, {20, 10, 10}));
    EXPECT_EQ(transform->m_Scale, AMath::Vector3(2, 2, 2));
    EXPECT_EQ(transform->m_Rotation, AMath::Vector3(0, 0, 90));
}

TEST(TransformMethod, KeepsItsFieldsThroughXml)
{
    Graph graph;
    const BuilderPtr box = graph.Box({0, 0, 0}, {10, 10, 10});
    // Nine different numbers, so that two fields or two components swapped in writing or reading
    // would be noticed.
    graph.Add(
        L"ATransformMethod",
        {V3(Transform::Translate, 1, 2, 3), V3(Transform::Scale, 4, 5, 6), V3(Transform::Rotation, 7, 8, 9)},
        {box});
    std::shared_ptr<ABuildManager> loaded = LoadManager(WriteManager(*graph.manager));
    ASSERT_TRUE(loaded);
    // The transform was added last, so it has the highest index in the loaded manager too.
    auto transform =
        std::dynamic_pointer_cast<ATransformMethod>(loaded->FindBuilder(loaded->GetSourceCount() - 1));
    ASSERT_TRUE(transform);
    EXPECT_EQ(transform->m_Translate, AMath::Vector3(1, 2, 3));
    EXPECT_EQ(transform->m_Scale, AMath::Vector3(4, 5, 6));
    EXPECT_EQ(transform->m_Rotation, AMath::Vector3(7, 8, 9));
    ASSERT_TRUE(loaded->Build(Context()));
    // The box of 10 is moved by (1, 2, 3) and nothing else, even though the loaded scale is (4, 5,
    // 6).
    EXPECT_TRUE(BuiltOne(*loaded, TOPO_SOLID, {1, 2, 3}, {11, 12, 13}));

    // A form written without the fields reads with the defaults.
    ATransformMethod old;
    // Set to a value that is not the default, to tell a member left alone from one reset to its
    // default. Defaults thus come from the constructor, as the fresh object shows, and not from
    // the reader.
    old.m_Translate = AMath::Vector3(5, 5, 5);
    ASSERT_TRUE(ReadForm("<Builder type=\"ATransformMethod\"><AObject/><ABuildSource/><ABuildMethod/>"
                         "<ATransformMethod/></Builder>",
                         old, L"Builder"));
    EXPECT_EQ(old.m_Translate, AMath::Vector3(5, 5, 5)) << "a missing member keeps its value";
    ATransformMethod fresh;
    ASSERT_TRUE(ReadForm("<Builder type=\"ATransformMethod\"><AObject/><ABuildSource/><ABuildMethod/>"
                         "<ATransformMethod/></Builder>",
                         fresh, L"Builder"));
    EXPECT_EQ(fresh.m_Scale, AMath::Vector3::UNIT_SCALE);
    EXPECT_EQ(fresh.m_Translate, AMath::Vector3::ZERO);
    EXPECT_EQ(fresh.m_Rotation, AMath::Vector3::ZERO);
}

TEST(TransformMethod, HeldTransformsBuildNothingButBuildTheirInputs)
{
    // These three take an input but no parameters. Their Build fails and leaves no output, yet the
    // line they were given has its shape afterwards, so inputs are built before the method gives
    // up.
    for (const wchar_t* name : {L"ARotationMethod", L"AScaleMethod", L"ATranslateMethod"})
    {
        Graph graph;
        const BuilderPtr line = graph.Line({0, 0, 0}, {1, 0, 0});
        const BuilderPtr method = graph.Add(name, {}, {line});
        EXPECT_FALSE(method->ModifyParameter(V3(Transform::Translate, 1, 0, 0)));
        EXPECT_FALSE(method->Build(Context()));
        EXPECT_FALSE(method->GetOutput());
        EXPECT_TRUE(line->GetOutput()) << "the input was built";
        EXPECT_FALSE(method->IsModified());
    }
}

namespace
{

// Each row gives the parameters to set and the exact element expected, with members in the order
// they are written. The Revol row sets its angle first although it is written last, so the order
// set does not matter. The Chamfer row sets one distance and the other stays at 0.3. The fillet
// radius is stored under the name m_Angle, which files depend on.
const std::vector<FormCase> kMethodForms = {
    {"BooleanDefault",
     L"ABooleanMethod",
     {},
     "<ABooleanMethod>" + Member("m_nBooleanOp", "int", "0") + "</ABooleanMethod>"},
    {"BooleanCut",
     L"ABooleanMethod",
     {Item<IntValue>(Boolean::Method, 2)},
     "<ABooleanMethod>" + Member("m_nBooleanOp", "int", "2") + "</ABooleanMethod>"},
    {"Chamfer",
     L"AChamferMethod",
     {Number(Chamfer::Dis2, 1.5)},
     "<AChamferMethod>" + Member("m_Distance1", "double", "0.3") + Member("m_Distance2", "double", "1.5") +
         "</AChamferMethod>"},
    {"ExtrudeDefault",
     L"AExtrudeMethod",
     {},
     "<AExtrudeMethod>" + Member("m_Height", "double", "100") + Member("m_Dir", "Vector3", "0 0 1") +
         "</AExtrudeMethod>"},
    {"Extrude",
     L"AExtrudeMethod",
     {Number(Extrude::Height, 2.5), V3(Extrude::Direction, 1, 0, -1)},
     "<AExtrudeMethod>" + Member("m_Height", "double", "2.5") + Member("m_Dir", "Vector3", "1 0 -1") +
         "</AExtrudeMethod>"},
    {"FilletDefault",
     L"AFilletMethod",
     {},
     "<AFilletMethod>" + Member("m_Angle", "double", "0.3") + "</AFilletMethod>"},
    {"FilletRadiusInAngle",
     L"AFilletMethod",
     {Number(Fillet::Radius, 2)},
     "<AFilletMethod>" + Member("m_Angle", "double", "2") + "</AFilletMethod>"},
    {"RevolDefault",
     L"ARevolMethod",
     {},
     "<ARevolMethod>" + Member("m_Position", "Vector3", "0 0 0") + Member("m_Direction", "Vector3", "0 0 1") +
         Member("m_Angle", "double", "0") + "</ARevolMethod>"},
    {"Revol",
     L"ARevolMethod",
     {Number(Revol::Angle, 90), V3(Revol::Direction, 0, 1, 0), V3(Revol::Position, 1, 2, 3)},
     "<ARevolMethod>" + Member("m_Position", "Vector3", "1 2 3") + Member("m_Direction", "Vector3", "0 1 0") +
         Member("m_Angle", "double", "90") + "</ARevolMethod>"},
    {"Face", L"AFaceMethod", {}, "<AFaceMethod/>"},
    {"Loft", L"ALoftMethod", {}, "<ALoftMethod/>"},
    {"Sweep", L"ASweepMethod", {}, "<ASweepMethod/>"},
    {"Wire", L"AWireMethod", {}, "<AWireMethod/>"},
    {"TransformDefault",
     L"ATransformMethod",
     {},
     "<ATransformMethod>" + Member("m_Scale", "Vector3", "1 1 1") +
         Member("m_Translate", "Vector3", "0 0 0") + Member("m_Rotation", "Vector3", "0 0 0") +
         "</ATransformMethod>"},
    {"Transform",
     L"ATransformMethod",
     {V3(Transform::Rotation, 0, 0, 45), V3(Transform::Scale, 2, 2, 2), V3(Transform::Translate, 1, -2, 3.5)},
     "<ATransformMethod>" + Member("m_Scale", "Vector3", "2 2 2") +
         Member("m_Translate", "Vector3", "1 -2 3.5") + Member("m_Rotation", "Vector3", "0 0 45") +
         "</ATransformMethod>"},
    {"Rotation", L"ARotationMethod", {}, "<ARotationMethod/>"},
    {"Scale", L"AScaleMethod", {}, "<AScaleMethod/>"},
    {"Translate", L"ATranslateMethod", {}, "<ATranslateMethod/>"},
};

class MethodForm : public ::testing::TestWithParam<FormCase>
{
};

} // namespace

TEST_P(MethodForm, WritesItsMembersInOrderAndReadsThemBack)
{
    const FormCase& c = GetParam();
    // A single builder with no inputs, which is why the expected text has the build id -1 and an
    // empty list of source ids.
    const BuilderPtr builder = Make(c.className, c.items);
    ASSERT_TRUE(builder);
    // The method's own element follows those of "AObject", "ABuildSource" and "ABuildMethod".
    EXPECT_TRUE(ExpectFormRoundTrips(
        *builder, c,
        "<AObject/><ABuildSource>" + Member("m_BuildId", "int", "-1") +
            "</ABuildSource><ABuildMethod><m_pInput type=\"ABuildInput\"><AObject/><ABuildInput>"
            "<m_SourceIds type=\"list\"/></ABuildInput></m_pInput></ABuildMethod>"));
}

INSTANTIATE_TEST_SUITE_P(Table, MethodForm, ::testing::ValuesIn(kMethodForms), ZymTest::CaseName());

namespace
{

// One parameter that a method must turn down, either because the value is out of range or because
// the method has no parameter of that id.
struct MethodRefusalCase
{
    std::string name;
    std::wstring className;
    ItemPtr item;
};

std::ostream& operator<<(std::ostream& out, const MethodRefusalCase& c)
{
    return out << c.name;
}

// The direction of negative zeros must be refused like the plain zero one: -0.0 equals 0, so it
// has no length either. The later rows pass values that are fine in themselves to methods that do
// not know them.
const std::vector<MethodRefusalCase> kMethodRefusals = {
    {"ChamferZero", L"AChamferMethod", Number(Chamfer::Dis1, 0)},
    {"ChamferNegative", L"AChamferMethod", Number(Chamfer::Dis2, -1)},
    {"ChamferNaN", L"AChamferMethod", Number(Chamfer::Dis1, kNaN)},
    {"ExtrudeHeightZero", L"AExtrudeMethod", Number(Extrude::Height, 0)},
    {"ExtrudeHeightNaN", L"AExtrudeMethod", Number(Extrude::Height, kNaN)},
    {"ExtrudeDirectionZero", L"AExtrudeMethod", V3(Extrude::Direction, 0, 0, 0)},
    {"ExtrudeDirectionNegativeZero", L"AExtrudeMethod", V3(Extrude::Direction, -0.0, 0, -0.0)},
    {"FilletZero", L"AFilletMethod", Number(Fillet::Radius, 0)},
    {"FilletNegative", L"AFilletMethod", Number(Fillet::Radius, -2)},
    {"RevolAngleZero", L"ARevolMethod", Number(Revol::Angle, 0)},
    {"RevolAngleNegative", L"ARevolMethod", Number(Revol::Angle, -90)},
    {"BooleanHasNoRadius", L"ABooleanMethod", Number(Fillet::Radius, 1)},
    {"FaceHasNoParameters", L"AFaceMethod", Number(Extrude::Height, 1)},
    {"LoftHasNoParameters", L"ALoftMethod", V3(Transform::Translate, 1, 0, 0)},
    {"TransformHasNoHeight", L"ATransformMethod", Number(Extrude::Height, 1)},
    {"ScaleHasNoParameters", L"AScaleMethod", V3(Transform::Scale, 2, 2, 2)},
    {"RotationHasNoParameters", L"ARotationMethod", V3(Transform::Rotation, 0, 0, 1)},
};

class MethodRefusal : public ::testing::TestWithParam<MethodRefusalCase>
{
};

} // namespace

TEST_P(MethodRefusal, LeavesTheMethodAsItWas)
{
    const MethodRefusalCase& c = GetParam();
    const BuilderPtr method = Make(c.className, {});
    ASSERT_TRUE(method);
    // Lowered so that a refusal which still marks the method as modified is caught.
    method->SetModified(false);
    // The whole written form is kept and compared, so a change to any written member shows, not
    // just to the one the row names.
    const std::string before = WriteForm(*method, L"Builder");
    EXPECT_FALSE(method->ModifyParameter(c.item));
    EXPECT_FALSE(method->IsModified());
    EXPECT_EQ(WriteForm(*method, L"Builder"), before);
}

INSTANTIATE_TEST_SUITE_P(Table, MethodRefusal, ::testing::ValuesIn(kMethodRefusals), ZymTest::CaseName());

TEST(MethodParameters, AValueOfAnotherTypeThrowsAndChangesNothing)
{
    ABooleanMethod method;
    method.SetModified(false);
    // The number is a double where the operation expects an int. The value 2 itself is accepted as
    // an int in kMethodForms, so it is the type that throws. An unknown id or a value out of range
    // returns false instead.
    EXPECT_THROW(method.ModifyParameter(Number(Boolean::Method, 2.0)), std::exception);
    EXPECT_EQ(method.m_nBooleanOp, 0);
    EXPECT_FALSE(method.IsModified());
}
