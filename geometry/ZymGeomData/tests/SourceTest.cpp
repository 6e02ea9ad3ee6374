// Point and curve sources: what each builds from its defaults and its parameters, which parameters
// it refuses, and its XML form.
#include "BuildTestUtil.h"

#include <ZymGeomData/ABuilderCreator.h>
#include <ZymGeomData/ABuilderFactory.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/ACircleSource.h>
#include <ZymGeomData/ALineSource.h>
#include <ZymGeomData/APolygonSource.h>
#include <ZymGeomCore/ABrepTools.h>

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace ZymCore;
using namespace BuildTest;

namespace
{

const AMath::Vector3 kOrigin(0.0, 0.0, 0.0);
// NaN compares false with every number, so a check written as "radius <= 0" would let it pass. The
// refusal rows use it to hold the builders to a stricter test.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// What a build should give: nothing, or one shape of a kind with its edges, faces and box.
struct Expected
{
    // The answer Build must return. When it is false the remaining fields are not read, since the
    // test ends after checking that there is no output.
    bool built;
    TopoShapeType kind;
    // Compared for every built shape except a vertex, whose row may hold any number here.
    int edges;
    int faces;
    // Opposite corners of the bounding box. Rows that set exactBox to false leave them empty, as
    // only the kind and the counts are compared then.
    AMath::Vector3 min, max;
    // False where the kernel decides how far the curve bulges beyond its points.
    bool exactBox = true;
};

const Expected kNothing = {false, TOPO_SHAPE, 0, 0, {}, {}};

// One build: the class to make, the parameters handed to it, and the result. An empty item list
// tests the builder's defaults.
struct BuildCase
{
    std::string name;
    std::wstring className;
    std::vector<ItemPtr> items;
    Expected expected;
};

std::ostream& operator<<(std::ostream& out, const BuildCase& c)
{
    return out << c.name;
}

// A right triangle with legs of 40 and 30, so its box runs from the origin to (40, 30, 0). Closed
// as a polygon it has three edges, but as a polyline only two.
const Points kTriangle = {{0.0, 0.0, 0.0}, {40.0, 0.0, 0.0}, {0.0, 30.0, 0.0}};
// A single segment. The same two points give a polyline one edge, give a spline a straight edge,
// and are too few for a polygon.
const Points kTwo = {{0.0, 0.0, 0.0}, {40.0, 0.0, 0.0}};

// The boxes follow from the parameters. CircleRadius25 has its centre at z = 10 and its axis along
// x, so y runs from -25 to 25 and z from 10 - 25 = -15 to 10 + 25 = 35. An arch closes its arc
// with one more edge and a fan with two, hence 2 and 3 edges. ArchDefault gives nothing because
// its points (50, 0, 0), (0, 0, 0) and (-50, 0, 0) lie on one line, through which no circle
// passes; moving the middle to (0, 50, 0) yields a half circle.
const std::vector<BuildCase> kBuilds = {
    // From the defaults.
    {"VertexDefault", L"AVertexSource", {}, {true, TOPO_VERTEX, 0, 0, kOrigin, kOrigin}},
    {"LineDefault", L"ALineSource", {}, {true, TOPO_EDGE, 1, 0, kOrigin, {100, 0, 0}}},
    {"ArcDefault", L"AArcSource", {}, kNothing},
    {"Arc3PtsDefault", L"AArc3PtsSource", {}, kNothing},
    {"ArchDefault", L"AArchSource", {}, kNothing},
    {"FanDefault", L"AFanSource", {}, kNothing},
    {"CircleDefault", L"ACircleSource", {}, {true, TOPO_WIRE, 1, 0, {-100, -100, 0}, {100, 100, 0}}},
    {"EllipseDefault", L"AEllipseSource", {}, {true, TOPO_WIRE, 1, 0, {-100, -50, 0}, {100, 50, 0}}},
    {"PolygonDefault", L"APolygonSource", {}, kNothing},
    {"PolylineDefault", L"APolylineSource", {}, kNothing},
    {"SplineDefault", L"ASplineSource", {}, kNothing},
    // From parameters.
    {"VertexMoved",
     L"AVertexSource",
     {V3(Vertex::Position, 1, 2, 3)},
     {true, TOPO_VERTEX, 0, 0, {1, 2, 3}, {1, 2, 3}}},
    {"LineEnds",
     L"ALineSource",
     {V3(Line::StartPoint, 0, 0, 5), V3(Line::EndPoint, 0, 10, 5)},
     {true, TOPO_EDGE, 1, 0, {0, 0, 5}, {0, 10, 5}}},
    {"ArcQuarter",
     L"AArcSource",
     {V3(Arc::EndPoint, 0, 50, 0), V3(Arc::StartPoint, 50, 0, 0), V3(Arc::CenterPoint, 0, 0, 0)},
     {true, TOPO_EDGE, 1, 0, {0, 0, 0}, {50, 50, 0}}},
    {"Arc3PtsHalf",
     L"AArc3PtsSource",
     {V3(Arc3Pts::MiddlePoint, 0, 50, 0)},
     {true, TOPO_EDGE, 1, 0, {-50, 0, 0}, {50, 50, 0}}},
    {"ArchWire",
     L"AArchSource",
     {V3(Arch::MiddlePoint, 0, 50, 0)},
     {true, TOPO_WIRE, 2, 0, {-50, 0, 0}, {50, 50, 0}}},
    {"ArchFilled",
     L"AArchSource",
     {V3(Arch::MiddlePoint, 0, 50, 0), Flag(Arch::Filled, true)},
     {true, TOPO_FACE, 2, 1, {-50, 0, 0}, {50, 50, 0}}},
    {"FanWire",
     L"AFanSource",
     {V3(Fan::EndPoint, 0, 50, 0)},
     {true, TOPO_WIRE, 3, 0, {0, 0, 0}, {50, 50, 0}}},
    {"FanFilled",
     L"AFanSource",
     {V3(Fan::EndPoint, 0, 50, 0), Flag(Fan::Filled, true)},
     {true, TOPO_FACE, 3, 1, {0, 0, 0}, {50, 50, 0}}},
    {"FanMovedCentre",
     L"AFanSource",
     {V3(Fan::CenterPoint, 10, 10, 0), V3(Fan::StartPoint, 60, 10, 0), V3(Fan::EndPoint, 10, 60, 0)},
     {true, TOPO_WIRE, 3, 0, {10, 10, 0}, {60, 60, 0}}},
    {"CircleFilled",
     L"ACircleSource",
     {Flag(Circle::Filled, true)},
     {true, TOPO_FACE, 1, 1, {-100, -100, 0}, {100, 100, 0}}},
    {"CircleRadius25",
     L"ACircleSource",
     {Number(Circle::Radius, 25), V3(Circle::Center, 0, 0, 10), V3(Circle::Direction, 1, 0, 0)},
     {true, TOPO_WIRE, 1, 0, {0, -25, -15}, {0, 25, 35}}},
    {"EllipseFilled",
     L"AEllipseSource",
     {Number(Ellipse::MajorRadius, 40), Number(Ellipse::MinorRadius, 10), Flag(Ellipse::Filled, true)},
     {true, TOPO_FACE, 1, 1, {-40, -10, 0}, {40, 10, 0}}},
    // The kernel refuses a minor radius above the major one; the source does not compare them.
    {"EllipseRadiiSwapped",
     L"AEllipseSource",
     {Number(Ellipse::MajorRadius, 10), Number(Ellipse::MinorRadius, 40)},
     kNothing},
    {"PolygonWire",
     L"APolygonSource",
     {PointList(Polygon::Vertics, kTriangle)},
     {true, TOPO_WIRE, 3, 0, {0, 0, 0}, {40, 30, 0}}},
    {"PolygonFilled",
     L"APolygonSource",
     {PointList(Polygon::Vertics, kTriangle), Flag(Polygon::Filled, true)},
     {true, TOPO_FACE, 3, 1, {0, 0, 0}, {40, 30, 0}}},
    {"PolygonTwoPoints",
     L"APolygonSource",
     {PointList(Polygon::Vertics, kTwo), Flag(Polygon::Filled, true)},
     kNothing},
    {"PolylineThree",
     L"APolylineSource",
     {PointList(Polyline::Vertics, kTriangle)},
     {true, TOPO_WIRE, 2, 0, {0, 0, 0}, {40, 30, 0}}},
    {"PolylineTwo",
     L"APolylineSource",
     {PointList(Polyline::Vertics, kTwo)},
     {true, TOPO_EDGE, 1, 0, {0, 0, 0}, {40, 0, 0}}},
    {"PolylineOne", L"APolylineSource", {PointList(Polyline::Vertics, {{1, 2, 3}})}, kNothing},
    {"SplineThree",
     L"ASplineSource",
     {PointList(Spline::Vertics, kTriangle)},
     {true, TOPO_EDGE, 1, 0, {}, {}, false}},
    {"SplineTwo",
     L"ASplineSource",
     {PointList(Spline::Vertics, kTwo)},
     {true, TOPO_EDGE, 1, 0, {0, 0, 0}, {40, 0, 0}}},
};

// Holds no state; each case makes its own builder, so no row can depend on another.
class SourceBuild : public ::testing::TestWithParam<BuildCase>
{
};

} // namespace

TEST_P(SourceBuild, BuildsTheExpectedShape)
{
    const BuildCase& c = GetParam();
    const BuilderPtr builder = Make(c.className, c.items);
    ASSERT_TRUE(builder);
    // Capture begins after the builder is made and given its parameters, so the check below
    // concerns messages logged during Build alone.
    ZymTest::LogCapture log;
    EXPECT_EQ(builder->Build(Context()), c.expected.built);
    // The flag is cleared by a failed build too: the rows that expect nothing go through this same
    // check.
    EXPECT_FALSE(builder->IsModified());
    EXPECT_TRUE(log.Messages().empty()) << "a source reports nothing itself";
    if (!c.expected.built)
    {
        // A build that fails must leave no output at all, rather than an empty or partial one. No
        // later check applies to such a row.
        EXPECT_FALSE(builder->GetOutput());
        return;
    }
    const std::vector<ShapePtr> shapes = OutputOf(builder);
    // The test has to stop here on any other count, because the checks below take front(), which
    // is undefined on an empty vector.
    ASSERT_EQ(shapes.size(), 1u);
    if (c.expected.exactBox)
    {
        EXPECT_TRUE(IsShape(shapes.front(), c.expected.kind, c.expected.min, c.expected.max));
    }
    else
    {
        // A spline through three corners may swing outside their box by an amount the kernel
        // chooses, so only the shape's kind is fixed.
        EXPECT_EQ(shapes.front()->GetShapeType(), c.expected.kind);
    }
    // Vertices skip the edge count but still go through the face count, which must be 0.
    if (c.expected.kind != TOPO_VERTEX)
    {
        EXPECT_EQ(EdgeCount(shapes.front()), c.expected.edges);
    }
    EXPECT_EQ(FaceCount(shapes.front()), c.expected.faces);
}

INSTANTIATE_TEST_SUITE_P(Table, SourceBuild, ::testing::ValuesIn(kBuilds), ZymTest::CaseName());

// Two equal points make no proper segment. The test asks the kernel the same question directly and
// takes its answer as the expected one, so it holds whether the kernel refuses the points or makes
// something of them.
TEST(SourceBuild, TwoCoincidentPointsFallBackToTheKernelsPolyline)
{
    const Points same = {{3, 3, 3}, {3, 3, 3}};
    const BuilderPtr builder = Make(L"APolylineSource", {PointList(Polyline::Vertics, same)});
    const ShapePtr kernel = ABrepTools::MakePolyline(same.data(), 2);
    EXPECT_EQ(builder->Build(Context()), kernel != nullptr);
    const std::vector<ShapePtr> shapes = OutputOf(builder);
    // One shape or none, matching the kernel's answer, so the front() below is reached only when
    // the list has an entry.
    ASSERT_EQ(shapes.size(), kernel ? 1u : 0u);
    if (kernel)
    {
        EXPECT_EQ(shapes.front()->GetShapeType(), kernel->GetShapeType());
    }
}

namespace
{

// One parameter that a builder with default values must turn down.
struct RefusedCase
{
    std::string name;
    std::wstring className;
    ItemPtr item;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c)
{
    return out << c.name;
}

// The rows cover three reasons for refusal: a radius that is zero, negative or NaN; an id that
// differs from the real one by case, by a trailing space or by being empty; and an id that belongs
// to another builder. Ids are therefore matched exactly, and an unknown one is answered with false
// instead of being silently accepted.
const std::vector<RefusedCase> kRefused = {
    {"CircleRadiusZero", L"ACircleSource", Number(Circle::Radius, 0.0)},
    {"CircleRadiusNegative", L"ACircleSource", Number(Circle::Radius, -5.0)},
    {"CircleRadiusNaN", L"ACircleSource", Number(Circle::Radius, kNaN)},
    {"EllipseMajorZero", L"AEllipseSource", Number(Ellipse::MajorRadius, 0.0)},
    {"EllipseMinorNegative", L"AEllipseSource", Number(Ellipse::MinorRadius, -1.0)},
    {"EllipseMinorNaN", L"AEllipseSource", Number(Ellipse::MinorRadius, kNaN)},
    {"IdInOtherCase", L"ACircleSource", Number(L"radius", 5.0)},
    {"IdWithSpace", L"ACircleSource", Number(Circle::Radius + L" ", 5.0)},
    {"EmptyId", L"AVertexSource", V3(L"", 1, 1, 1)},
    {"LineHasNoRadius", L"ALineSource", Number(Circle::Radius, 5.0)},
    {"PolylineHasNoFill", L"APolylineSource", Flag(Polygon::Filled, true)},
    {"ArcHasNoFill", L"AArcSource", Flag(Arch::Filled, true)},
};

// Holds no state; it carries the refusal rows to the test below.
class SourceRefusal : public ::testing::TestWithParam<RefusedCase>
{
};

} // namespace

TEST_P(SourceRefusal, LeavesTheBuilderAsItWas)
{
    const RefusedCase& c = GetParam();
    const BuilderPtr builder = Make(c.className, {});
    // A new builder starts out modified, so it is built first to clear the flag. Otherwise the
    // check after the refusal could not tell an untouched flag from one just set. The result is
    // ignored because some classes, such as AArcSource, build nothing from their defaults.
    builder->Build(Context());
    // The XML form serves as a snapshot of the written members, so one comparison covers them all
    // without naming any.
    const std::string before = WriteForm(*builder, L"Builder");
    // A refusal is a plain false return. Only a value of the wrong type or a missing value throws,
    // as a later test shows.
    EXPECT_FALSE(builder->ModifyParameter(c.item));
    EXPECT_FALSE(builder->IsModified());
    EXPECT_EQ(WriteForm(*builder, L"Builder"), before);
}

INSTANTIATE_TEST_SUITE_P(Table, SourceRefusal, ::testing::ValuesIn(kRefused), ZymTest::CaseName());

// Covers the whole cycle: a build clears the flag, an accepted parameter sets it again, and the
// next build uses the new value.
TEST(SourceParameters, RadiusChangeRebuildsTheCircle)
{
    ACircleSource circle;
    ASSERT_TRUE(circle.Build(Context()));
    EXPECT_TRUE(circle.ModifyParameter(Number(Circle::Radius, 25.0)));
    EXPECT_TRUE(circle.IsModified());
    EXPECT_EQ(circle.m_Radius, 25.0);
    ASSERT_TRUE(circle.Build(Context()));
    // With the default centre at the origin and the default axis along z, a radius of 25 spans -25
    // to 25 in x and y. A box still reaching 100 would mean the old output was kept.
    EXPECT_TRUE(BuiltOne(circle, TOPO_WIRE, {-25, -25, 0}, {25, 25, 0}));
}

TEST(SourceParameters, PointListReplacesThePoints)
{
    APolygonSource polygon;
    // Four old points against three new ones, none in common, so a leftover from either appending
    // or overwriting in place would show. Reading XML behaves differently and appends.
    polygon.m_Arrary = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}};
    EXPECT_TRUE(polygon.ModifyParameter(PointList(Polygon::Vertics, kTriangle)));
    EXPECT_EQ(polygon.m_Arrary, kTriangle);
}

// Three kinds of bad item are answered in two ways: a value of the wrong type and a missing value
// throw, while a null item returns false and logs a message.
TEST(SourceParameters, WrongOrMissingValuesThrowAndChangeNothing)
{
    ACircleSource circle;
    // The build clears the flag, so that the IsModified check below proves neither exception set
    // it.
    ASSERT_TRUE(circle.Build(Context()));
    try
    {
        // The number 5 would be a valid radius, but it comes as an int where a double is expected.
        // No conversion takes place; the type must match.
        circle.ModifyParameter(Item<IntValue>(Circle::Radius, 5));
        ADD_FAILURE() << "no exception";
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "Mismatch value type");
    }
    ZymTest::LogCapture log;
    // The item exists and its id is valid, but it holds no value, so the failure arises only once
    // the builder asks for the value.
    auto empty = std::make_shared<AParameterItem>(Circle::Center, nullptr, AdParamDef());
    EXPECT_THROW(circle.ModifyParameter(empty), std::runtime_error);
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"m_pValue of AParameterItem is NULL!"}, LOG_CRITICAL));
    EXPECT_FALSE(circle.IsModified());
    // 100 is the default radius. The int 5 offered above must not have reached the member before
    // the exception left.
    EXPECT_EQ(circle.m_Radius, 100.0);

    // The message from the missing value is still in the capture and would break the exact
    // comparison that follows.
    log.Clear();
    EXPECT_TRUE(ZymTest::FailedWith(!circle.ModifyParameter(ItemPtr()), log, {"Invalid Parameter!"}));
}

// One set is passed to a default builder for every row, so a single item added by any of them
// makes the final size differ from 0.
TEST(SourceParameters, ListParametersAddsNothing)
{
    AParameterItemSet set;
    for (const BuildCase& c : kBuilds)
        Make(c.className, {})->ListParameters(set);
    EXPECT_EQ(set.GetSize(), 0);
}

// Initialize writes both ends directly and leaves the modified flag alone, in contrast to
// ModifyParameter, which sets it on an accepted change.
TEST(LineSource, InitializeLeavesTheFlag)
{
    ALineSource line;
    ASSERT_TRUE(line.Build(Context()));
    line.Initialize({1, 0, 0}, {2, 0, 0});
    EXPECT_FALSE(line.IsModified());
    EXPECT_EQ(line.m_Start, AMath::Vector3(1, 0, 0));
    EXPECT_EQ(line.m_End, AMath::Vector3(2, 0, 0));
}

TEST(LineSource, CopyCopiesFieldsAndSharesTheOutput)
{
    ABuildManager manager;
    // The static cast has no runtime check and is right only because the class id asked for names
    // this very type.
    auto line = std::static_pointer_cast<ALineSource>(manager.CreateBuilder(L"ALineSource"));
    line->Initialize({1, 0, 0}, {2, 0, 0});
    ASSERT_TRUE(line->Build(Context()));
    ALineSource copy(*line);
    // The pointers are compared, not the shapes, so the copy must refer to the same output rather
    // than to an equal one built anew.
    EXPECT_EQ(copy.GetOutput(), line->GetOutput());
    // The first builder a manager creates gets the id 0, and the copy takes it over instead of
    // going back to the unmanaged -1.
    EXPECT_EQ(copy.GetId(), 0);
    EXPECT_EQ(copy.m_End, AMath::Vector3(2, 0, 0));
    EXPECT_FALSE(copy.IsModified());
}

namespace
{

// Gives the expected XML of a point list: one Item per point inside an element marked as a vector.
// Two points "0 0 0" and "40 0 0" give two Items in that order.
std::string Points3(const std::string& name, const std::vector<std::string>& points)
{
    std::string items;
    for (const std::string& p : points)
        items += "<Item><Value type=\"Vector3\">" + p + "</Value></Item>";
    // An empty list is written as a self-closing element, so an opening and closing pair would not
    // match the text.
    if (items.empty())
        return "<" + name + " type=\"vector\"/>";
    return "<" + name + " type=\"vector\">" + items + "</" + name + ">";
}

// Each row changes some parameters and expects all members in the written text, the untouched ones
// with their defaults. Setting only the start of a line still writes its end as "100 0 0". The
// element order is part of the expectation: a circle writes its radius, direction, centre and then
// the fill flag, whatever the order of the items. Numbers appear in short form, such as 2.5, and
// flags as 0 or 1.
const std::vector<FormCase> kForms = {
    {"Vertex",
     L"AVertexSource",
     {V3(Vertex::Position, 1.5, -2, 3)},
     "<AVertexSource>" + Member("m_Vertex", "Vector3", "1.5 -2 3") + "</AVertexSource>"},
    {"Line",
     L"ALineSource",
     {V3(Line::StartPoint, 1, 2, 3)},
     "<ALineSource>" + Member("m_Start", "Vector3", "1 2 3") + Member("m_End", "Vector3", "100 0 0") +
         "</ALineSource>"},
    {"Arc",
     L"AArcSource",
     {V3(Arc::CenterPoint, 0, 0, 1)},
     "<AArcSource>" + Member("m_Start", "Vector3", "50 0 0") + Member("m_End", "Vector3", "-50 0 0") +
         Member("m_Center", "Vector3", "0 0 1") + "</AArcSource>"},
    {"Arc3Pts",
     L"AArc3PtsSource",
     {V3(Arc3Pts::MiddlePoint, 0, 50, 0)},
     "<AArc3PtsSource>" + Member("m_Start", "Vector3", "50 0 0") + Member("m_End", "Vector3", "-50 0 0") +
         Member("m_Middle", "Vector3", "0 50 0") + "</AArc3PtsSource>"},
    {"Arch",
     L"AArchSource",
     {Flag(Arch::Filled, true)},
     "<AArchSource>" + Member("m_Start", "Vector3", "50 0 0") + Member("m_End", "Vector3", "-50 0 0") +
         Member("m_Middle", "Vector3", "0 0 0") + Member("m_Filled", "bool", "1") + "</AArchSource>"},
    {"Fan",
     L"AFanSource",
     {V3(Fan::CenterPoint, 7, 0, 0)},
     "<AFanSource>" + Member("m_Start", "Vector3", "50 0 0") + Member("m_End", "Vector3", "-50 0 0") +
         Member("m_Center", "Vector3", "7 0 0") + Member("m_Filled", "bool", "0") + "</AFanSource>"},
    {"Circle",
     L"ACircleSource",
     {Number(Circle::Radius, 2.5), V3(Circle::Center, 1, 2, 3), Flag(Circle::Filled, true)},
     "<ACircleSource>" + Member("m_Radius", "double", "2.5") + Member("m_Direction", "Vector3", "0 0 1") +
         Member("m_Center", "Vector3", "1 2 3") + Member("m_Filled", "bool", "1") + "</ACircleSource>"},
    {"Ellipse",
     L"AEllipseSource",
     {V3(Ellipse::Direction, 0, 1, 0)},
     "<AEllipseSource>" + Member("m_MajorRadius", "double", "100") + Member("m_MinorRadius", "double", "50") +
         Member("m_Direction", "Vector3", "0 1 0") + Member("m_Center", "Vector3", "0 0 0") +
         Member("m_Filled", "bool", "0") + "</AEllipseSource>"},
    {"Polygon",
     L"APolygonSource",
     {PointList(Polygon::Vertics, kTriangle)},
     "<APolygonSource>" + Points3("m_Arrary", {"0 0 0", "40 0 0", "0 30 0"}) +
         Member("m_Filled", "bool", "0") + "</APolygonSource>"},
    {"Polyline",
     L"APolylineSource",
     {PointList(Polyline::Vertics, kTwo)},
     "<APolylineSource>" + Points3("m_Arrary", {"0 0 0", "40 0 0"}) + "</APolylineSource>"},
    {"SplineEmpty", L"ASplineSource", {}, "<ASplineSource>" + Points3("m_Arrary", {}) + "</ASplineSource>"},
};

// Holds no state; it carries the form rows to the test below.
class SourceForm : public ::testing::TestWithParam<FormCase>
{
};

} // namespace

TEST_P(SourceForm, WritesItsMembersInOrderAndReadsThemBack)
{
    const FormCase& c = GetParam();
    const BuilderPtr builder = Make(c.className, c.items);
    // The text passed in is the base-class part that comes before the class's own element. The id
    // in it is -1 because no manager holds the builder.
    const std::unique_ptr<AObject> fresh = ExpectFormRoundTrips(
        *builder, c, "<AObject/><ABuildSource>" + Member("m_BuildId", "int", "-1") + "</ABuildSource>");
    ASSERT_TRUE(fresh);
    // The factory-made object comes back as the general base type, and the checked cast confirms
    // that it is a build source before it is built.
    auto* read = dynamic_cast<ABuildSource*>(fresh.get());
    ASSERT_NE(read, nullptr);
    // The two answers are compared with each other instead of with true, because rows such as
    // SplineEmpty build nothing and must do so after reading as well.
    EXPECT_EQ(read->Build(Context()), builder->Build(Context()));
    EXPECT_TRUE(SameShapes(OutputOf(*read), OutputOf(builder)));
}

INSTANTIATE_TEST_SUITE_P(Table, SourceForm, ::testing::ValuesIn(kForms), ZymTest::CaseName());

// Reading adds to a list that already has entries: one point in place plus two from the file gives
// three, with the old one first. Only a target whose list starts empty ends up equal to what was
// written.
TEST(SourceForm, PointsReadFromXmlAreAppended)
{
    APolygonSource written;
    written.m_Arrary = kTwo;
    APolygonSource read;
    read.m_Arrary = {{9, 9, 9}};
    ASSERT_TRUE(ReadForm(WriteForm(written, L"Builder"), read, L"Builder"));
    EXPECT_EQ(read.m_Arrary, (Points{{9, 9, 9}, {0, 0, 0}, {40, 0, 0}}));
}

TEST(SourceForm, MissingMembersKeepTheirValues)
{
    ACircleSource circle;
    circle.m_Radius = 7.0;
    // The text has the fill flag but no radius, direction or centre, and its base element is
    // empty. Reading must accept that and touch nothing but the flag.
    ASSERT_TRUE(ReadForm("<Builder type=\"ACircleSource\"><AObject/><ABuildSource/><ACircleSource>"
                         "<m_Filled type=\"bool\">1</m_Filled></ACircleSource></Builder>",
                         circle, L"Builder"));
    // 7 is not the default of 100, so this shows that the value set beforehand survives, not that
    // a default was put back.
    EXPECT_EQ(circle.m_Radius, 7.0);
    EXPECT_TRUE(circle.m_Filled);
    EXPECT_EQ(circle.GetId(), -1);
}
