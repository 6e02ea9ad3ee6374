// The B-rep construction tools: what each builds, how each refuses bad input, and the list tools.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ABrepToolsEx.h>
#include <ZymGeomCore/AFeatureTools.h>
#include <ZymGeomCore/APipeShellParam.h>
#include <ZymGeomCore/AKernelBudget.h>
#include "GeomTestUtil.h"

#include <ZymTestSupport/RunClock.h>

#include <AMath/Math.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <gp_Trsf.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Edge.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <functional>
#include <limits>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;
using ZymTest::RunClock;

namespace
{

// Every ordered comparison with NaN is false, so a check such as "radius <= 0" lets it pass; the
// rows using it hold the tools to refusing it as well.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::list<ShapePtr> List(std::initializer_list<ShapePtr> shapes)
{
    return std::list<ShapePtr>(shapes);
}

// The kernel gives linear properties at unit density, so the mass is the length.
double Length(const ShapePtr& shape)
{
    GProp_GProps props;
    BRepGProp::LinearProperties(Occ(shape), props);
    return props.Mass();
}

Vector3 Pnt(const TopoDS_Vertex& vertex)
{
    const gp_Pnt p = BRep_Tool::Pnt(vertex);
    return Vector3(p.X(), p.Y(), p.Z());
}

// The points at the start and the end of an edge, in its own direction.
std::pair<Vector3, Vector3> Ends(const ShapePtr& edge)
{
    TopoDS_Vertex first, last;
    // The last argument makes the edge's orientation count: a reversed edge gives its vertices
    // exchanged, where the default follows the curve underneath.
    TopExp::Vertices(TopoDS::Edge(Occ(edge)), first, last, Standard_True);
    return {Pnt(first), Pnt(last)};
}

// A planar square face in z = 0 from (0, 0) to (size, size).
ShapePtr SquareFace(double size)
{
    // The default plane has its origin at O and its axes along X and Y, so the parameter bounds
    // are the coordinates themselves.
    return Wrap(BRepBuilderAPI_MakeFace(gp_Pln(), 0, size, 0, size).Shape());
}

// Used open as a polyline of two edges and closed as a polygon of three; the first two points
// alone give a straight piece of length 10.
const Vector3 kTriangle[] = {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 5, 0)};
// The four points lie in no common plane, so a polyline through them can bound no planar face.
const Vector3 kSplinePoints[] = {Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(3, 2, 1), Vector3(4, 0, 1)};

// One construction that must succeed: kind, checker verdict, box and distinct sub-shapes.
struct BuildCase
{
    const char* name;
    // A function and not a shape, so the tool runs inside the test, where its messages are
    // captured, and not while the table is set up.
    std::function<ShapePtr()> make;
    TopoShapeType kind;
    Vector3 min, max;
    // Each sub-shape counts once however many parents share it: a box has 12 edges, not the 24 its
    // six faces use.
    int faces, edges, vertices;
    // How far each side of the measured box may lie from min and max.
    double boxTolerance;
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name and not
// the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BuildCase& c)
{
    return out << c.name;
}

// The counts include the kernel's seams and poles: a sphere is one face with a seam and two
// degenerate pole edges, hence 3 edges and 2 vertices, and a full cylinder has two circles and a
// seam. A part turn adds two cut faces, so the quarter cylinder has 5 faces, 9 edges and 6
// vertices. Angles of 0, 360 and below 0 all give the full turn.
const BuildCase kBuildCases[] = {
    {"Vertex", [] { return ABrepTools::MakeVertex(Vector3(1, 2, 3)); }, TOPO_VERTEX, Vector3(1, 2, 3),
     Vector3(1, 2, 3), 0, 0, 1, 1e-6},
    {"Line", [] { return ABrepTools::MakeLine(O, Vector3(10, 0, 0)); }, TOPO_EDGE, O, Vector3(10, 0, 0), 0, 1,
     2, 1e-6},
    {"CircleAboutZ", [] { return ABrepTools::MakeCircle(O, 10, Z); }, TOPO_WIRE, Vector3(-10, -10, 0),
     Vector3(10, 10, 0), 0, 1, 1, 1e-6},
    {"CircleAboutX", [] { return ABrepTools::MakeCircle(Vector3(5, 0, 0), 2, X); }, TOPO_WIRE,
     Vector3(5, -2, -2), Vector3(5, 2, 2), 0, 1, 1, 1e-6},
    {"EllipseMajorAlongFrameX", [] { return ABrepTools::MakeEllipse(O, 10, 5, Z); }, TOPO_WIRE,
     Vector3(-10, -5, 0), Vector3(10, 5, 0), 0, 1, 1, 1e-6},
    {"ArcAboutCentre", [] { return ABrepTools::MakeArc(Vector3(10, 0, 0), Vector3(0, 10, 0), O); }, TOPO_EDGE,
     Vector3(0, 0, 0), Vector3(10, 10, 0), 0, 1, 2, 1e-6},
    {"ArcThroughThreePoints",
     [] { return ABrepTools::MakeArc3Pts(Vector3(10, 0, 0), Vector3(-10, 0, 0), Vector3(0, 10, 0)); },
     TOPO_EDGE, Vector3(-10, 0, 0), Vector3(10, 10, 0), 0, 1, 2, 1e-6},
    {"Polyline", [] { return ABrepTools::MakePolyline(kTriangle, 3); }, TOPO_WIRE, O, Vector3(10, 5, 0), 0, 2,
     3, 1e-6},
    {"Polygon", [] { return ABrepTools::MakePolygon(kTriangle, 3); }, TOPO_WIRE, O, Vector3(10, 5, 0), 0, 3,
     3, 1e-6},
    {"SplineOfTwoPoints", [] { return ABrepTools::MakeSpline(kTriangle, 2); }, TOPO_EDGE, O,
     Vector3(10, 0, 0), 0, 1, 2, 1e-6},
    {"FaceOfPolygon", [] { return ABrepTools::MakeFace(ABrepTools::MakePolygon(kTriangle, 3)); }, TOPO_FACE,
     O, Vector3(10, 5, 0), 1, 3, 3, 1e-6},
    {"FaceOfCircle", [] { return ABrepTools::MakeFace(ABrepTools::MakeCircle(O, 3, Z)); }, TOPO_FACE,
     Vector3(-3, -3, 0), Vector3(3, 3, 0), 1, 1, 1, 1e-6},
    {"Sphere", [] { return ABrepTools::MakeSphere(Vector3(1, 1, 1), 5); }, TOPO_SOLID, Vector3(-4, -4, -4),
     Vector3(6, 6, 6), 1, 3, 2, 1e-6},
    {"BoxAlongZ", [] { return ABrepTools::MakeBox(O, Z, Vector3(1, 2, 3)); }, TOPO_SOLID, O, Vector3(1, 2, 3),
     6, 12, 8, 1e-6},
    // For the main axis +X the frame's X axis is +Z and its Y axis -Y.
    {"BoxAlongX", [] { return ABrepTools::MakeBox(O, X, Vector3(1, 2, 3)); }, TOPO_SOLID, Vector3(0, -2, 0),
     Vector3(3, 0, 1), 6, 12, 8, 1e-6},
    {"BoxAxisNeedNotBeUnit",
     [] { return ABrepTools::MakeBox(Vector3(1, 1, 1), Vector3(0, 0, 7), Vector3(1, 2, 3)); }, TOPO_SOLID,
     Vector3(1, 1, 1), Vector3(2, 3, 4), 6, 12, 8, 1e-6},
    {"Cylinder", [] { return ABrepTools::MakeCylinder(O, Z, 2, 40, 0); }, TOPO_SHELL, Vector3(-2, -2, 0),
     Vector3(2, 2, 40), 3, 3, 2, 1e-6},
    {"CylinderQuarter", [] { return ABrepTools::MakeCylinder(O, Z, 2, 40, 90); }, TOPO_SHELL,
     Vector3(0, 0, 0), Vector3(2, 2, 40), 5, 9, 6, 1e-6},
    {"CylinderAt360IsFull", [] { return ABrepTools::MakeCylinder(O, Z, 2, 40, 360); }, TOPO_SHELL,
     Vector3(-2, -2, 0), Vector3(2, 2, 40), 3, 3, 2, 1e-6},
    {"CylinderAtNegativeAngleIsFull", [] { return ABrepTools::MakeCylinder(O, Z, 2, 40, -90); }, TOPO_SHELL,
     Vector3(-2, -2, 0), Vector3(2, 2, 40), 3, 3, 2, 1e-6},
    {"PointedCone", [] { return ABrepTools::MakeCone(O, X, 4, 12, 0, 0); }, TOPO_SHELL, Vector3(0, -4, -4),
     Vector3(12, 4, 4), 2, 3, 2, 1e-6},
    {"TruncatedConeHalf", [] { return ABrepTools::MakeCone(O, Z, 4, 12, 2, 180); }, TOPO_SHELL,
     Vector3(-4, 0, 0), Vector3(4, 4, 12), 5, 9, 6, 1e-6},
    {"CompoundOfTwo",
     []
     {
         // The two share nothing, so their counts add up: 6 + 1 faces, 12 + 3 edges and 8 + 2
         // vertices.
         return ABrepTools::MakeCompound(List(
             {ABrepTools::MakeBox(O, Z, Vector3(1, 1, 1)), ABrepTools::MakeSphere(Vector3(5, 0, 0), 1)}));
     },
     TOPO_COMPOUND, Vector3(0, -1, -1), Vector3(6, 1, 1), 7, 15, 10, 1e-6},
    {"ShellOfBoxFaces",
     []
     {
         const ShapePtr box = ABrepTools::MakeBox(O, Z, Vector3(1, 1, 1));
         std::list<ShapePtr> faces;
         // Faces taken from one box still share their edges, so the shell has 12 edges and 8
         // vertices without any sewing.
         for (TopExp_Explorer f(Occ(box), TopAbs_FACE); f.More(); f.Next())
             faces.push_back(Wrap(f.Current()));
         return ABrepTools::MakeShell(faces);
     },
     TOPO_SHELL, O, Vector3(1, 1, 1), 6, 12, 8, 1e-6},
    {"SolidOfABoxSolid",
     [] { return ABrepTools::MakeSolid(List({ABrepTools::MakeBox(O, Z, Vector3(1, 2, 3))})); }, TOPO_SOLID, O,
     Vector3(1, 2, 3), 6, 12, 8, 1e-6},
};

class BuildTools : public ::testing::TestWithParam<BuildCase>
{
};

// Checks the kind and validity first and stops there on failure, since the measurements after it
// need a shape. A construction that succeeds must also post no message.
TEST_P(BuildTools, BuildsAValidShapeOfTheKindAndBox)
{
    const BuildCase& c = GetParam();
    LogCapture log;
    const ShapePtr shape = c.make();
    ASSERT_TRUE(IsValidShape(shape, c.kind));
    EXPECT_TRUE(HasBox(shape, c.min, c.max, c.boxTolerance));
    EXPECT_TRUE(HasTopology(shape, c.faces, c.edges, c.vertices));
    EXPECT_TRUE(log.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, BuildTools, ::testing::ValuesIn(kBuildCases), CaseName());

// The first two points coincide: a count of 2 gives a polyline of no length, and a count of 3
// gives a spline whose first two points are the same.
const Vector3 kRepeated[] = {Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 0)};

// The last entry of a row lists the messages expected, in order; an empty list means the refusal
// is silent. Rows differ in this even between similar tools: a bad sphere radius is reported and a
// bad circle radius is not, so a change of either shows here.
const FailureCase kFailureCases[] = {
    {"SphereOfZeroRadius", [] { return ABrepTools::MakeSphere(O, 0); }, {"Invalid Radius!"}},
    {"SphereOfNegativeRadius", [] { return ABrepTools::MakeSphere(O, -1); }, {"Invalid Radius!"}},
    {"SphereOfNaNRadius", [] { return ABrepTools::MakeSphere(O, kNaN); }, {"Invalid Radius!"}},
    {"CylinderOfZeroRadius", [] { return ABrepTools::MakeCylinder(O, Z, 0, 10, 0); }, {""}},
    {"CylinderOfZeroHeight", [] { return ABrepTools::MakeCylinder(O, Z, 1, 0, 0); }, {""}},
    {"CylinderOfNaNHeight", [] { return ABrepTools::MakeCylinder(O, Z, 1, kNaN, 0); }, {""}},
    {"CylinderOfZeroAxis", [] { return ABrepTools::MakeCylinder(O, O, 1, 1, 0); }, {}},
    {"ConeOfZeroBaseRadius", [] { return ABrepTools::MakeCone(O, Z, 0, 10, 1, 0); }, {""}},
    {"ConeOfNegativeHeight", [] { return ABrepTools::MakeCone(O, Z, 1, -10, 0, 0); }, {""}},
    {"ConeOfEqualRadii", [] { return ABrepTools::MakeCone(O, Z, 2, 10, 2, 0); }, {}},
    {"LineOfCoincidentPoints", [] { return ABrepTools::MakeLine(X, X); }, {}},
    {"CircleOfNegativeRadius", [] { return ABrepTools::MakeCircle(O, -1, Z); }, {}},
    {"CircleOfZeroRadius", [] { return ABrepTools::MakeCircle(O, 0, Z); }, {}},
    {"CircleOfNaNRadius", [] { return ABrepTools::MakeCircle(O, kNaN, Z); }, {}},
    {"CircleOfZeroNormal", [] { return ABrepTools::MakeCircle(O, 1, O); }, {}},
    {"EllipseMinorAboveMajor", [] { return ABrepTools::MakeEllipse(O, 5, 10, Z); }, {}},
    {"EllipseOfNegativeMinor", [] { return ABrepTools::MakeEllipse(O, 5, -1, Z); }, {}},
    {"EllipseOfZeroMinor", [] { return ABrepTools::MakeEllipse(O, 5, 0, Z); }, {}},
    {"ArcStartAtEnd", [] { return ABrepTools::MakeArc(Vector3(10, 0, 0), Vector3(10, 0, 0), O); }, {}},
    {"ArcThroughTheCentre", [] { return ABrepTools::MakeArc(Vector3(10, 0, 0), Vector3(-10, 0, 0), O); }, {}},
    {"ArcCentreAtStart", [] { return ABrepTools::MakeArc(O, Vector3(10, 0, 0), O); }, {}},
    {"Arc3PtsOnALine", [] { return ABrepTools::MakeArc3Pts(O, Vector3(2, 0, 0), Vector3(1, 0, 0)); }, {}},
    {"Arc3PtsCoincident", [] { return ABrepTools::MakeArc3Pts(X, X, Vector3(0, 1, 0)); }, {}},
    {"PolylineOfOnePoint", [] { return ABrepTools::MakePolyline(kTriangle, 1); }, {}},
    {"PolylineOfNoPoints", [] { return ABrepTools::MakePolyline(nullptr, 0); }, {}},
    {"PolylineOfOneRepeatedPoint", [] { return ABrepTools::MakePolyline(kRepeated, 2); }, {}},
    {"PolygonOfOnePoint", [] { return ABrepTools::MakePolygon(kTriangle, 1); }, {}},
    {"SplineOfOnePoint", [] { return ABrepTools::MakeSpline(kTriangle, 1); }, {}},
    {"SplineOfNegativeCount", [] { return ABrepTools::MakeSpline(kTriangle, -3); }, {}},
    {"SplineOfRepeatedPoints", [] { return ABrepTools::MakeSpline(kRepeated, 3); }, {}},
    {"BoxOfZeroAxis", [] { return ABrepTools::MakeBox(O, O, Vector3(1, 2, 3)); }, {}},
    {"BoxOfZeroSize", [] { return ABrepTools::MakeBox(O, Z, Vector3(1, 0, 3)); }, {}},
    {"BoxOfNegativeSize", [] { return ABrepTools::MakeBox(O, Z, Vector3(1, 2, -3)); }, {}},
    {"WireOfNothing", [] { return ABrepTools::MakeWire({}); }, {}},
    {"WireOfAFace", [] { return ABrepTools::MakeWire(List({SquareFace(1)})); }, {"Invalid Shape!"}},
    {"WireOfDisjointEdges",
     []
     {
         // The first line ends at (1, 0, 0) and the second starts at (5, 5, 0): with no common end
         // they cannot form one wire.
         return ABrepTools::MakeWire(
             List({ABrepTools::MakeLine(O, X), ABrepTools::MakeLine(Vector3(5, 5, 0), Vector3(6, 5, 0))}));
     },
     {}},
    {"FaceOfAnEdge", [] { return ABrepTools::MakeFace(ABrepTools::MakeLine(O, X)); }, {}},
    {"FaceOfNoShape", [] { return ABrepTools::MakeFace(ShapePtr()); }, {}},
    {"FaceOfANullShape", [] { return ABrepTools::MakeFace(std::make_shared<ATopoShape>()); }, {}},
    {"FaceOfAnOpenWire", [] { return ABrepTools::MakeFace(ABrepTools::MakePolyline(kSplinePoints, 4)); }, {}},
    // The kernel's builder makes this face and its checker refuses it.
    {"FaceOfAnOpenWireInAPlane",
     [] { return ABrepTools::MakeFace(ABrepTools::MakePolyline(kTriangle, 3)); },
     {}},
};

class RefusedInput : public ::testing::TestWithParam<FailureCase>
{
};

// A refusal is the empty pointer, not a pointer to a null shape, and the messages must match in
// number, order and text.
TEST_P(RefusedInput, GivesTheEmptyPointerWithTheListedMessages)
{
    const FailureCase& c = GetParam();
    LogCapture log;
    const ShapePtr shape = c.make();
    // The kind is read only when there is a shape; -1 stands in for it otherwise.
    EXPECT_FALSE(shape) << "kind " << (shape ? shape->GetShapeType() : -1);
    EXPECT_EQ(log.Messages(), c.messages);
    for (LogLevel level : log.Levels())
        EXPECT_EQ(level, LOG_CRITICAL);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RefusedInput, ::testing::ValuesIn(kFailureCases), CaseName());

} // namespace

// Despite its argument order the edge runs from the given end to the given start, which matters to
// callers that chain edges by direction.
TEST(BrepToolsArc, CoversTheShorterArcAndRunsFromEndToStart)
{
    const ShapePtr arc = ABrepTools::MakeArc(Vector3(10, 0, 0), Vector3(0, 10, 0), O);
    ASSERT_TRUE(arc);
    const auto ends = Ends(arc);
    EXPECT_TRUE(Near(ends.first, Vector3(0, 10, 0), 1e-6)) << Str(ends.first);
    EXPECT_TRUE(Near(ends.second, Vector3(10, 0, 0), 1e-6)) << Str(ends.second);
    // A quarter of the circle of radius 10, about 15.7; the way round the other side would be
    // about 47.1.
    EXPECT_NEAR(Length(arc), 0.25 * AMath::Math::TWO_PI * 10, 1e-6);

    // Clockwise seen from +Z: the normal follows the points, not a fixed axis.
    const ShapePtr clockwise = ABrepTools::MakeArc(Vector3(0, 10, 0), Vector3(10, 0, 0), O);
    ASSERT_TRUE(clockwise);
    // The box tells the arcs apart: the longer one would reach down to -10 in x and y.
    EXPECT_TRUE(HasBox(clockwise, O, Vector3(10, 10, 0), 1e-6));
    EXPECT_NEAR(Length(clockwise), 0.25 * AMath::Math::TWO_PI * 10, 1e-6);
}

// The end point gives a direction only. The start sets the radius to 10, so an end given at (0, 4,
// 0) is moved out to (0, 10, 0).
TEST(BrepToolsArc, EndsOnTheCircleOfTheStartWhateverTheEndDistance)
{
    const ShapePtr arc = ABrepTools::MakeArc(Vector3(10, 0, 0), Vector3(0, 4, 0), O);
    ASSERT_TRUE(IsValidShape(arc, TOPO_EDGE));
    const auto ends = Ends(arc);
    EXPECT_TRUE(Near(ends.first, Vector3(0, 10, 0), 1e-6)) << Str(ends.first);
}

// Pins the rounding of the radius to a float and back, so that a change to full double precision
// does not go unnoticed.
TEST(BrepToolsArc, RadiusIsTheStartDistanceInSinglePrecision)
{
    const double third = 1.0 / 3.0;
    const ShapePtr arc = ABrepTools::MakeArc(Vector3(third, 0, 0), Vector3(0, third, 0), O);
    ASSERT_TRUE(arc);
    double first, last;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(Occ(arc)), first, last);
    // The edge's curve may be a trimmed one, even more than once; the circle with the radius lies
    // underneath.
    while (curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
    const Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(curve);
    ASSERT_FALSE(circle.IsNull());
    // Compared exactly on purpose: a tolerance would hide the rounding this test is about.
    EXPECT_EQ(circle->Radius(), static_cast<double>(static_cast<float>(third)));
    // One third has no exact float, so the two values differ; with a radius such as 0.5 the check
    // above would prove nothing.
    EXPECT_NE(circle->Radius(), third);
}

// The arguments are start, end and then the point passed on the way. Unlike MakeArc, this edge
// runs from the first argument to the second.
TEST(BrepToolsArc, ThreePointArcPassesTheThirdArgumentAndEndsAtTheSecond)
{
    const ShapePtr arc = ABrepTools::MakeArc3Pts(Vector3(10, 0, 0), Vector3(-10, 0, 0), Vector3(0, 10, 0));
    ASSERT_TRUE(arc);
    const auto ends = Ends(arc);
    EXPECT_TRUE(Near(ends.first, Vector3(10, 0, 0), 1e-6)) << Str(ends.first);
    EXPECT_TRUE(Near(ends.second, Vector3(-10, 0, 0), 1e-6)) << Str(ends.second);
    // Half the circle of radius 10, about 31.4, through (0, 10, 0).
    EXPECT_NEAR(Length(arc), 0.5 * AMath::Math::TWO_PI * 10, 1e-6);
}

TEST(BrepToolsLists, WireSkipsOtherKindsAndSetsTheTolerancesOfItsEdges)
{
    const ShapePtr first = ABrepTools::MakeLine(O, X);
    const ShapePtr second = ABrepTools::MakeLine(X, Vector3(1, 1, 0));
    const TopoDS_Edge edge = TopoDS::Edge(Occ(first));
    // The copied edge shares its data with the line, so the raised tolerance is what MakeWire
    // finds on the shape it is given.
    BRep_Builder().UpdateEdge(edge, 0.01);
    LogCapture log;
    // The face is reported, while the null pointer is passed over without a word, hence the single
    // message.
    const ShapePtr wire = ABrepTools::MakeWire(List({first, SquareFace(1), ShapePtr(), second}));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Invalid Shape!"});
    ASSERT_TRUE(IsValidShape(wire, TOPO_WIRE));
    // The lines were made apart, with four vertices between them; the two at (1, 0, 0) become one
    // in the wire.
    EXPECT_TRUE(HasTopology(wire, 0, 2, 3));
    // Read from the edges that were passed in, not from the wire: MakeWire changes its input. The
    // first comes down from 0.01 to the same value the second gets.
    EXPECT_DOUBLE_EQ(BRep_Tool::Tolerance(edge), 1e-05);
    EXPECT_DOUBLE_EQ(BRep_Tool::Tolerance(TopoDS::Edge(Occ(second))), 1e-05);
}

TEST(BrepToolsLists, WireSetsTheTolerancesOfTheGivenWiresEdgesAndVertices)
{
    const ShapePtr polyline = ABrepTools::MakePolyline(kTriangle, 3);
    BRep_Builder builder;
    // Raises every edge and then every vertex of the polyline well above the expected value, so a
    // part that MakeWire passes over keeps 0.01 and fails below.
    for (TopExp_Explorer edge(Occ(polyline), TopAbs_EDGE); edge.More(); edge.Next())
        builder.UpdateEdge(TopoDS::Edge(edge.Current()), 0.01);
    for (TopExp_Explorer vertex(Occ(polyline), TopAbs_VERTEX); vertex.More(); vertex.Next())
        builder.UpdateVertex(TopoDS::Vertex(vertex.Current()), 0.01);

    const ShapePtr wire =
        ABrepTools::MakeWire(List({polyline, ABrepTools::MakeLine(kTriangle[2], kTriangle[0])}));
    ASSERT_TRUE(IsValidShape(wire, TOPO_WIRE));
    int edges = 0, vertices = 0;
    // Walks the polyline given and not the wire made, since it is the caller's own shape that must
    // come out changed.
    for (TopExp_Explorer edge(Occ(polyline), TopAbs_EDGE); edge.More(); edge.Next(), ++edges)
        EXPECT_DOUBLE_EQ(BRep_Tool::Tolerance(TopoDS::Edge(edge.Current())), 1e-05);
    for (TopExp_Explorer vertex(Occ(polyline), TopAbs_VERTEX); vertex.More(); vertex.Next(), ++vertices)
        EXPECT_DOUBLE_EQ(BRep_Tool::Tolerance(TopoDS::Vertex(vertex.Current())), 1e-05);
    EXPECT_EQ(edges, 2);
    // The explorer reaches a vertex once through each edge: two edges of two vertices make 4
    // visits, though only 3 vertices are distinct. The counts also show that the loops above did
    // run.
    EXPECT_EQ(vertices, 4);
}

TEST(BrepToolsLists, WireJoinsWiresAndEdges)
{
    const ShapePtr polyline = ABrepTools::MakePolyline(kTriangle, 3);
    const ShapePtr closing = ABrepTools::MakeLine(kTriangle[2], kTriangle[0]);
    const ShapePtr wire = ABrepTools::MakeWire(List({polyline, closing}));
    ASSERT_TRUE(IsValidShape(wire, TOPO_WIRE));
    // The closing line brings two vertices of its own, which merge with the polyline's ends,
    // leaving 3 and not 5.
    EXPECT_TRUE(HasTopology(wire, 0, 3, 3));
    EXPECT_TRUE(BRep_Tool::IsClosed(Occ(wire)));
    // The result is a new object and not the first wire of the list extended in place.
    EXPECT_NE(wire, polyline);
}

// Unlike MakeWire and MakeCompound, MakeShell leaves out what it cannot use without a message.
TEST(BrepToolsLists, ShellCollectsFacesOnlyAndSilently)
{
    LogCapture log;
    const ShapePtr shell =
        ABrepTools::MakeShell(List({SquareFace(1), ABrepTools::MakeCircle(O, 1, Z), ShapePtr(),
                                    std::make_shared<ATopoShape>(), SquareFace(2)}));
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->GetShapeType(), TOPO_SHELL);
    // The two squares overlap and are gathered all the same. Only kind and count are checked, as
    // the shell claims nothing about how its faces fit.
    EXPECT_EQ(CountOf(shell, TopAbs_FACE), 2);

    // An empty list gives a shell without faces and not the empty pointer, so a caller cannot take
    // a pointer as proof of any face.
    const ShapePtr empty = ABrepTools::MakeShell({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetShapeType(), TOPO_SHELL);
    EXPECT_EQ(CountOf(empty, TopAbs_FACE), 0);
}

// A solid is what its shells close: the faces of the list are gathered into one shell, the shells of
// a solid are taken as they are, and shells that leave the solid open fail, as does a list without
// anything to bound a solid.
TEST(BrepToolsLists, SolidIsMadeOnlyOfShellsThatClose)
{
    // One shape supplies both the ready solid and the six faces that share their edges, the case
    // that needs no sewing.
    const ShapePtr box = ABrepTools::MakeBox(O, Z, Vector3(1, 1, 1));
    std::list<ShapePtr> boxFaces;
    for (TopExp_Explorer face(Occ(box), TopAbs_FACE); face.More(); face.Next())
        boxFaces.push_back(Wrap(face.Current()));
    std::list<ShapePtr> boxAndFaces = boxFaces;
    boxAndFaces.push_back(ABrepTools::MakeLine(O, X));
    // Sweeping a wire gives the side surface alone, so both ends of the tube are open.
    const ShapePtr tube =
        Wrap(BRepPrimAPI_MakePrism(Occ(ABrepTools::MakeCircle(O, 1, Z)), gp_Vec(0, 0, 5)).Shape());
    // A tetrahedron's triangles, each a face of its own: they meet edge to edge and share no edge.
    const Vector3 corners[] = {O, X, Y, Z};
    // Each row names three corners by index, turning so that the normal points outward: O, Y, X
    // for the bottom gives -Z.
    const int triangles[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    std::list<ShapePtr> triangleShells, triangleFaces, threeTriangles;
    std::vector<Vector3> mesh;
    for (const auto& triangle : triangles)
    {
        // The same triangle goes into several lists: as a shell of its own, as a face of its own
        // and as three points of the common mesh. The fourth is held back from threeTriangles,
        // which therefore stays open.
        const Vector3 points[] = {corners[triangle[0]], corners[triangle[1]], corners[triangle[2]]};
        mesh.insert(mesh.end(), points, points + 3);
        triangleShells.push_back(ABrepToolsEx::MakeMeshShell(points, 3));
        triangleFaces.push_back(ABrepTools::MakeFace(ABrepTools::MakePolygon(points, 3)));
        if (threeTriangles.size() < 3)
            threeTriangles.push_back(triangleFaces.back());
    }
    // One shell this time, but each triangle in it still has three edges of its own, so being in
    // one shell does not make it closed.
    const ShapePtr meshShell = ABrepToolsEx::MakeMeshShell(mesh.data(), int(mesh.size()));
    // The faces of a unit cube made one by one, each on its own polygon, and the same with one face
    // moved off by half a unit.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::list<ShapePtr> separateBoxFaces, openBoxFaces;
    for (const auto& quad : quads)
    {
        Vector3 points[4];
        // The bits of a corner's index are its coordinates: bit 0 is x, bit 1 is y and bit 2 is z,
        // so corner 5 is (1, 0, 1).
        for (int i = 0; i < 4; ++i)
            points[i] = Vector3(quad[i] & 1, (quad[i] >> 1) & 1, (quad[i] >> 2) & 1);
        separateBoxFaces.push_back(ABrepTools::MakeFace(ABrepTools::MakePolygon(points, 4)));
        // True in the first pass only. The bottom face has already been stored unmoved in the
        // other list; its points then go up to z = 0.5, which leaves the cube open below.
        if (openBoxFaces.empty())
            for (Vector3& point : points)
                point.z += 0.5;
        openBoxFaces.push_back(ABrepTools::MakeFace(ABrepTools::MakePolygon(points, 4)));
    }
    struct Case
    {
        const char* name;
        std::list<ShapePtr> shapes;
        // 0 when the list bounds no solid.
        int shells, faces;
    };
    // One open part spoils the whole: a sound box with a loose face beside it gives no solid,
    // while a line, which bounds nothing, is simply left out of a list whose faces do close.
    const Case cases[] = {
        {"the faces of a box, and a line left out", boxAndFaces, 1, 6},
        {"four mesh shells of a triangle each", triangleShells, 1, 4},
        {"one mesh shell of four triangles", List({meshShell}), 1, 4},
        {"four triangles made one by one", triangleFaces, 1, 4},
        {"a box's faces made one by one", separateBoxFaces, 1, 6},
        {"three triangles of four", threeTriangles, 0, 0},
        {"a box's faces, one moved off", openBoxFaces, 0, 0},
        {"a box", List({box}), 1, 6},
        {"a cylinder's closed shell", List({ABrepTools::MakeCylinder(O, Z, 1, 2, 360)}), 1, 3},
        {"one face", List({SquareFace(1)}), 0, 0},
        {"two faces apart", List({SquareFace(1), SquareFace(2)}), 0, 0},
        {"a box and a face", List({box, SquareFace(2)}), 0, 0},
        {"an open tube", List({tube}), 0, 0},
        {"a line", List({ABrepTools::MakeLine(O, X)}), 0, 0},
        {"nothing", {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const ShapePtr solid = ABrepTools::MakeSolid(c.shapes);
        // Holds for both outcomes: MakeSolid also refuses in silence, and the caller learns of it
        // by the pointer alone.
        EXPECT_TRUE(log.Messages().empty());
        if (c.shells == 0)
        {
            EXPECT_EQ(solid, nullptr);
            continue;
        }
        ASSERT_TRUE(IsValidShape(solid, TOPO_SOLID));
        EXPECT_EQ(CountOf(solid, TopAbs_SHELL), c.shells);
        EXPECT_EQ(CountOf(solid, TopAbs_FACE), c.faces);
        // The sign matters: a closed shell turned inside out would have a negative volume.
        EXPECT_GT(VolumeOf(solid), 0.0);
    }
}

// Sewing faces that meet without sharing their edges is one of the kernel's long operations: a spent
// budget stops it and the solid is not made, where faces that share their edges need no sewing.
TEST(BrepToolsLists, SolidOfFacesSewnStopsOnceTheBudgetIsSpent)
{
    struct Spent : AKernelBudget
    {
        bool IsSpent() override { return true; }
    } spent;
    const Vector3 corners[] = {O, X, Y, Z};
    const int triangles[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    // Each triangle comes as a shell with edges of its own, so the four can be closed only by
    // sewing.
    std::list<ShapePtr> faces;
    for (const auto& triangle : triangles)
    {
        const Vector3 points[] = {corners[triangle[0]], corners[triangle[1]], corners[triangle[2]]};
        faces.push_back(ABrepToolsEx::MakeMeshShell(points, 3));
    }
    // Made before the budget is in force, so that the block below puts MakeSolid alone under it.
    const ShapePtr box = ABrepTools::MakeBox(O, Z, Vector3(1, 1, 1));
    {
        const AKernelBudget::Scope scope(spent);
        EXPECT_EQ(ABrepTools::MakeSolid(faces), nullptr);
        // The box's shell is closed as it stands and is taken without sewing, so even a spent
        // budget does not stop it.
        EXPECT_TRUE(IsValidShape(ABrepTools::MakeSolid(List({box})), TOPO_SOLID));
    }
    // The same faces close once the scope has ended, so the refusal above came from the budget and
    // not from the faces.
    EXPECT_TRUE(IsValidShape(ABrepTools::MakeSolid(faces), TOPO_SOLID));
}

// Sewing gathers the edges it leaves free into wires, in a step no budget reaches whose time grows
// with the square of their number: a face of 20,000 edges alone held the run some seconds past its
// clock. Faces that must leave an edge free bound no solid, and give none at once; faces of many
// edges that meet, edge to edge or one edge along several, are still sewn into their solid.
TEST(BrepToolsLists, SolidOfManyEdgesThatCannotCloseIsRefusedAtOnce)
{
    // Points on the unit circle, 20,000 of them; the polygon closes the last to the first, which
    // gives as many edges.
    std::vector<Vector3> ring;
    for (int i = 0; i < 20000; ++i)
        ring.emplace_back(std::cos(i * 2 * M_PI / 20000), std::sin(i * 2 * M_PI / 20000), 0);
    const ShapePtr polygonFace = ABrepTools::MakeFace(ABrepTools::MakePolygon(ring.data(), int(ring.size())));
    ASSERT_TRUE(polygonFace);
    // A unit cube's sides in squares of a side of 1/n, each a face of its own; with `wholeTop`, the top
    // side one face, along whose edges the squares of the four sides meet it.
    const auto cubeOfSquares = [](int n, bool wholeTop)
    {
        std::list<ShapePtr> faces;
        // The corners run from the corner along u, then v, so the normal is u x v. The calls below
        // choose u and v to make it point out of the cube: the bottom's Y x X is -Z.
        const auto square = [&](const Vector3& corner, const Vector3& u, const Vector3& v)
        {
            const Vector3 points[] = {corner, corner + u, corner + u + v, corner + v};
            faces.push_back(ABrepTools::MakeFace(ABrepTools::MakePolygon(points, 4)));
        };
        const double d = 1.0 / n;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
            {
                const double a = i * d, b = j * d;
                square(Vector3(a, b, 0), Vector3(0, d, 0), Vector3(d, 0, 0));
                square(Vector3(a, 0, b), Vector3(d, 0, 0), Vector3(0, 0, d));
                square(Vector3(a, 1, b), Vector3(0, 0, d), Vector3(d, 0, 0));
                square(Vector3(0, a, b), Vector3(0, 0, d), Vector3(0, d, 0));
                square(Vector3(1, a, b), Vector3(0, d, 0), Vector3(0, 0, d));
                if (!wholeTop)
                    square(Vector3(a, b, 1), Vector3(d, 0, 0), Vector3(0, d, 0));
            }
        // Each edge of this one face lies along the edges of n small squares, so closing the cube
        // takes matching one edge with several.
        if (wholeTop)
            square(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0));
        return faces;
    };
    std::list<ShapePtr> openCube = cubeOfSquares(14, false);
    // The last square added is the one in the far corner of the top; without it four edges stay
    // free. The full count is 6 sides of 14 x 14, which is 1,176.
    openCube.pop_back();
    struct Case
    {
        const char* name;
        std::list<ShapePtr> shapes;
        bool solid;
    };
    // The face listed twice has each of its edges twice and still encloses nothing. The two cubes
    // that do close guard against a refusal that goes by the number of edges alone.
    const Case cases[] = {
        {"a face of 20,000 edges", List({polygonFace}), false},
        {"the same face twice", List({polygonFace, polygonFace}), false},
        {"a cube's sides in 1,176 squares, one left out", openCube, false},
        {"a cube's sides in 1,176 squares", cubeOfSquares(14, false), true},
        {"a cube's sides in squares, its top whole", cubeOfSquares(14, true), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Runs around MakeSolid only: the shapes exist already, and the check of the result comes
        // after the stop.
        RunClock clock;
        const ShapePtr solid = ABrepTools::MakeSolid(c.shapes);
        clock.Stop();
        if (!c.solid)
        {
            EXPECT_EQ(solid, nullptr);
            // The sewing's own steps, which ask the budgets, took a few tenths of a second.
            EXPECT_LT(clock.Seconds(), clock.Margin(1.0));
            continue;
        }
        ASSERT_TRUE(IsValidShape(solid, TOPO_SOLID));
        EXPECT_NEAR(VolumeOf(solid), 1.0, 1e-6);
    }
}

// The face of a wire of thousands of edges is made a step at a time, the budgets asked between the
// steps: it is the face the kernel's builder makes of the wire (its surface, tolerances and the side the
// wire bounds, whichever way the wire turns and whatever its edges), and a budget spent as it begins
// stops it before its first step (the search for the surface alone is half the whole).
TEST(BrepToolsFaces, AFaceOfManyEdgesIsTheKernelsFaceMadeInSteps)
{
    // Builds a closed polygon around the origin. Odd corners lie at the radius `inner`, so 1.0
    // gives a regular ring and 0.5 a star, and `placed` then moves the points into another plane.
    const auto ring = [](int corners, bool clockwise, double inner, const gp_Trsf& placed)
    {
        BRepBuilderAPI_MakePolygon polygon;
        for (int i = 0; i < corners; ++i)
        {
            // The sign of the angle alone sets which way the wire turns; the outline stays the
            // same.
            const double angle = (clockwise ? -1 : 1) * i * 2 * M_PI / corners;
            const double radius = i % 2 == 1 ? inner : 1.0;
            polygon.Add(gp_Pnt(radius * std::cos(angle), radius * std::sin(angle), 0).Transformed(placed));
        }
        polygon.Close();
        return TopoDS_Shape(polygon.Wire());
    };
    // Half a polygon of many corners, closed by an arc: not a polygon, so the kernel's classifier finds
    // the side.
    const auto halfAndArc = [](int corners, bool clockwise)
    {
        // Goes through corners + 1 points, both ends included, from (1, 0, 0) to (-1, 0, 0), and
        // is left open for the arc.
        BRepBuilderAPI_MakePolygon half;
        for (int i = 0; i <= corners; ++i)
        {
            const double angle = M_PI * i / corners;
            half.Add(gp_Pnt(std::cos(angle), (clockwise ? -1 : 1) * std::sin(angle), 0));
        }
        // Starts where the half polygon ends and returns on the opposite side, so that the whole
        // wire turns one way in both variants.
        const Handle(Geom_TrimmedCurve) arc =
            GC_MakeArcOfCircle(gp_Pnt(-1, 0, 0), gp_Pnt(0, clockwise ? 1 : -1, 0), gp_Pnt(1, 0, 0)).Value();
        BRepBuilderAPI_MakeWire wire(half.Wire());
        wire.Add(BRepBuilderAPI_MakeEdge(arc).Edge());
        return TopoDS_Shape(wire.Wire());
    };
    gp_Trsf tilted;
    tilted.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3)), 1.1);
    // Has to follow SetRotation, which sets the whole transformation anew, while this call
    // replaces the translation only.
    tilted.SetTranslationPart(gp_Vec(5, -3, 2));
    struct Case
    {
        const char* name;
        TopoDS_Shape wire;
    };
    // Both turning directions are there for each kind of outline, because the side the wire bounds
    // has to be found whichever way it runs. The star adds corners that point inward.
    const Case cases[] = {
        {"20,000 corners, counterclockwise", ring(20000, false, 1.0, gp_Trsf())},
        {"20,000 corners, clockwise", ring(20000, true, 1.0, gp_Trsf())},
        {"a star of 6,000 corners, counterclockwise", ring(6000, false, 0.5, gp_Trsf())},
        {"a star of 6,000 corners, clockwise, on a tilted plane", ring(6000, true, 0.5, tilted)},
        {"4,096 corners, placed", ring(4096, false, 1.0, tilted)},
        {"half of 5,000 corners and an arc", halfAndArc(5000, false)},
        {"half of 5,000 corners and an arc, clockwise", halfAndArc(5000, true)},
    };
    // The surface integral keeps its sign, so the result tells which side the wire bounds as well
    // as how large it is.
    const auto signedArea = [](const TopoDS_Shape& face)
    {
        GProp_GProps properties;
        BRepGProp::SurfaceProperties(face, properties);
        return properties.Mass();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The kernel's own face of the very same wire, made in one go, is what the stepwise one is
        // measured against. The second argument allows surfaces other than planes.
        BRepBuilderAPI_MakeFace kernels(TopoDS::Wire(c.wire), Standard_False);
        ASSERT_TRUE(kernels.IsDone());
        const ShapePtr face = ABrepTools::MakeFace(Wrap(c.wire));
        // The kernel's checker takes minutes over a wire of this many edges.
        ASSERT_TRUE(face && !face->IsNull() && face->GetShapeType() == TOPO_FACE);
        const TopoDS_Face& ours = TopoDS::Face(Occ(face));
        EXPECT_GT(signedArea(ours), 0);
        // Relative to the area, since stars and rings differ in size.
        EXPECT_NEAR(signedArea(ours), signedArea(kernels.Face()),
                    1e-9 * std::abs(signedArea(kernels.Face())));
        EXPECT_EQ(BRep_Tool::Tolerance(ours), BRep_Tool::Tolerance(kernels.Face()));
        // Both faces are walked side by side, so the edges must match in order as well as in
        // number.
        TopExp_Explorer mine(ours, TopAbs_EDGE), theirs(kernels.Face(), TopAbs_EDGE);
        for (; mine.More() && theirs.More(); mine.Next(), theirs.Next())
        {
            // Equal means the same underlying edge, place and orientation: the wire's edges must
            // be used as they are and turned the same way as the kernel turns them.
            ASSERT_TRUE(mine.Current().IsEqual(theirs.Current()));
            ASSERT_EQ(BRep_Tool::Tolerance(TopoDS::Edge(mine.Current())),
                      BRep_Tool::Tolerance(TopoDS::Edge(theirs.Current())));
        }
        // The loop ends with the shorter of the two; an edge left over on either side means the
        // counts differ.
        EXPECT_FALSE(mine.More() || theirs.More());
    }

    // A budget spent as the face is begun.
    struct Spent : AKernelBudget
    {
        bool IsSpent() override { return true; }
    } spent;
    // Built once, outside the measured work, so both times below cover MakeFace alone.
    const ShapePtr wire = Wrap(ring(20000, false, 1.0, gp_Trsf()));
    const auto processorTime = [](const std::function<void()>& work)
    {
        const double start = ZymTest::ThreadSeconds();
        work();
        return ZymTest::ThreadSeconds() - start;
    };
    // Starting values that the first round is sure to replace. Taking the lower of two rounds
    // keeps one slow round from deciding the comparison.
    double whole = 1e9, stopped = 1e9;
    for (int round = 0; round < 2; ++round)
    {
        whole = std::min(whole, processorTime([&] { EXPECT_TRUE(ABrepTools::MakeFace(wire)); }));
        stopped = std::min(stopped, processorTime(
                                        [&]
                                        {
                                            // Ends with each call, so the unhindered measurement
                                            // of the next round runs without the spent budget.
                                            const AKernelBudget::Scope scope(spent);
                                            EXPECT_EQ(ABrepTools::MakeFace(wire), nullptr);
                                        }));
    }
    // Compared with the whole and not with a fixed time, so the speed of the machine cancels out.
    // A stop only after the search for the surface, about half the work, would exceed the fifth
    // allowed.
    EXPECT_LT(stopped, 0.2 * whole) << stopped << " s against " << whole << " s";
}

TEST(BrepToolsLists, CompoundSkipsElementsWithoutAShapeAfterReportingThem)
{
    LogCapture log;
    // The null pointer and the ATopoShape without a shape each post a line and are left out; the
    // good elements around them stay.
    const ShapePtr compound = ABrepTools::MakeCompound(List(
        {ABrepTools::MakeVertex(O), ShapePtr(), std::make_shared<ATopoShape>(), ABrepTools::MakeLine(O, X)}));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"NULL", "NULL"}));
    ASSERT_TRUE(compound);
    EXPECT_EQ(compound->GetShapeType(), TOPO_COMPOUND);
    // The iterator visits direct children only, so the line counts as one and its own two vertices
    // are not added.
    int children = 0;
    for (TopoDS_Iterator it(Occ(compound)); it.More(); it.Next())
        ++children;
    EXPECT_EQ(children, 2);

    // As with MakeShell, an empty list gives an empty compound, which is a shape and not null.
    const ShapePtr empty = ABrepTools::MakeCompound({});
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->IsNull());
    EXPECT_EQ(empty->GetShapeType(), TOPO_COMPOUND);
}

TEST(BrepToolsSpline, InterpolatesEveryPointFromTheFirstToTheLast)
{
    const ShapePtr spline = ABrepTools::MakeSpline(kSplinePoints, 4);
    ASSERT_TRUE(IsValidShape(spline, TOPO_EDGE));
    const auto ends = Ends(spline);
    // The ends are checked by themselves, since the loop below shows only that the curve passes
    // the points and not where the edge starts and stops.
    EXPECT_TRUE(Near(ends.first, kSplinePoints[0], 1e-9)) << Str(ends.first);
    EXPECT_TRUE(Near(ends.second, kSplinePoints[3], 1e-9)) << Str(ends.second);
    double first, last;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(Occ(spline)), first, last);
    for (const Vector3& p : kSplinePoints)
    {
        GeomAPI_ProjectPointOnCurve projection(gp_Pnt(p.x, p.y, p.z), curve);
        // Asked first because the distance of a projection that found no point raises an
        // exception.
        ASSERT_GT(projection.NbPoints(), 0);
        EXPECT_LT(projection.LowerDistance(), 1e-9) << Str(p);
    }
}

// A face made of a wire that crosses itself (a bow tie, a stepped profile whose bore runs across a step)
// is malformed, and so is every solid made of it. Every maker of a face of a wire refuses it, saying
// which edges meet where: MakeFace, its large wires made a step at a time, a solid loft's sections and a
// sweep's profile, whose caps the kernel makes of them. The same makers take the wires that do not cross,
// whose edges' boxes meet all the same.
TEST(BrepToolsFaces, AWireThatCrossesItselfMakesNoFaceWhoeverMakesIt)
{
    const auto polygon = [](std::vector<Vector3> points)
    { return ABrepTools::MakePolygon(points.data(), static_cast<int>(points.size())); };
    // The profile of a pulley of steps 20 and 8 in radius around a bore, on the XZ plane.
    const auto pulley = [&](double bore) {
        // Edges count from 1 in the order of the points, the sixth closing the outline at x =
        // bore. Edge 3 runs from x = 20 to x = 8 at height 10, so a bore of 12 cuts it at (12, 0,
        // 10), while a bore of 6 stays clear of it.
        return polygon({{bore, 0, 0}, {20, 0, 0}, {20, 0, 10}, {8, 0, 10}, {8, 0, 20}, {bore, 0, 20}});
    };
    // A convex ring of many corners, the corners `swapped` and the next one exchanged (none when 0).
    const auto ring = [&](int corners, int swapped)
    {
        std::vector<Vector3> points;
        for (int i = 0; i < corners; ++i)
            points.emplace_back(10 * std::cos(i * 2 * M_PI / corners), 10 * std::sin(i * 2 * M_PI / corners),
                                0);
        // With 100, the corners 100 and 101 change places. Edge 99 then runs ahead to the later
        // corner and edge 101 starts from the earlier one, so these two cross while edge 100 runs
        // backward between them.
        if (swapped > 0)
            std::swap(points[std::size_t(swapped - 1)], points[std::size_t(swapped)]);
        return polygon(points);
    };
    const auto twoArcs = []
    {
        // The upper half runs from (10, 0, 0) to (-10, 0, 0) and the lower one back, so the two
        // edges meet at both of their ends without crossing.
        std::list<ShapePtr> arcs = {
            ABrepTools::MakeArc3Pts(Vector3(10, 0, 0), Vector3(-10, 0, 0), Vector3(0, 10, 0)),
            ABrepTools::MakeArc3Pts(Vector3(-10, 0, 0), Vector3(10, 0, 0), Vector3(0, -10, 0))};
        return ABrepTools::MakeWire(arcs);
    };
    struct Wire
    {
        const char* name;
        ShapePtr wire;
        // The normal of its plane, along which the lofts and sweeps go.
        Vector3 normal;
        // Where it crosses itself; empty for a wire that does not.
        std::string crossing;
        // Made into a face only: a wire of thousands of edges, whose loft would take seconds.
        bool large;
    };
    // The bow tie's diagonals y = x and y = 10 - x meet at (5, 5, 0). The side that runs back
    // overlaps edge 2 from y = 4 to y = 10, and the point named is where edge 3 ends. The strip's
    // long sides, y = x and y = x + 1, never meet although their boxes do, so comparing boxes
    // alone would refuse a good wire.
    const Wire wires[] = {
        {"a bow tie", polygon({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}), Z,
         "edges 1 and 3 meet at (5, 5, 0)", false},
        {"a pulley whose bore is wider than its smaller step", pulley(12), Y,
         "edges 3 and 6 meet at (12, 0, 10)", false},
        {"a side that runs back along the one before",
         polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 4, 0}, {0, 4, 0}}), Z,
         "edges 2 and 3 meet at (10, 4, 0)", false},
        {"a ring of 6,000 corners, two of them exchanged", ring(6000, 100), Z, "edges 99 and 101 meet at",
         true},
        {"a square", polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), Z, "", false},
        {"a pulley whose bore is narrower than its smaller step", pulley(6), Y, "", false},
        {"a slanted strip, its long sides' boxes meeting",
         polygon({{0, 0, 0}, {10, 10, 0}, {10, 11, 0}, {0, 1, 0}}), Z, "", false},
        {"a polygon with a corner on a straight side",
         polygon({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}}), Z, "", false},
        {"a circle", ABrepTools::MakeCircle(O, 5, Z), Z, "", false},
        {"two arcs", twoArcs(), Z, "", false},
        {"a ring of 6,000 corners", ring(6000, 0), Z, "", true},
    };
    struct Maker
    {
        const char* name;
        std::function<ShapePtr(const Wire&)> make;
        // What its refusal says before the crossing, "" for a maker told the crossing instead.
        const char* says;
        bool takesLarge;
    };
    // Gives the loft its second section: the same wire moved along the normal of its own plane.
    const auto along = [](const Wire& w, double by)
    { return AFeatureTools::Translate(w.wire, w.normal * by); };
    // Shared by the maker that fills it and the checks in the loop, so it has to outlive the table
    // below.
    std::string told;
    const Maker makers[] = {
        {"MakeFace", [](const Wire& w) { return ABrepTools::MakeFace(w.wire); }, "the wire crosses itself (",
         true},
        {"MakeFace, told the crossing",
         [&](const Wire& w)
         {
             // Emptied before each call, so that the text of an earlier wire cannot pass for this
             // one's.
             told.clear();
             return ABrepTools::MakeFace(w.wire, &told);
         },
         "", true},
        {"a solid loft's first section",
         [&](const Wire& w) {
             // Both sections cross themselves when the wire does, yet the first is the one named
             // and a single message is expected.
             return AFeatureTools::MakeLoft(List({w.wire, along(w, 5)}), true);
         },
         "section 1 crosses itself (", false},
        {"a sweep's profile",
         [&](const Wire& w)
         {
             APipeShellParam sweep;
             // The spine leaves along the normal of the profile's plane, so the sweep itself is a
             // plain one and a refusal comes from the profile.
             sweep.m_Spine = ABrepTools::MakeLine(O, w.normal * 10);
             APipeShellParam::SectionProfile profile;
             profile.m_Profile = w.wire;
             sweep.AddProfile(profile);
             return AFeatureTools::MakePipeShell(sweep);
         },
         "the profile crosses itself (", false},
    };
    for (const Wire& w : wires)
        for (const Maker& maker : makers)
        {
            // The rings of 6,000 corners go through both forms of MakeFace but not through the
            // loft or the sweep.
            if (w.large && !maker.takesLarge)
                continue;
            SCOPED_TRACE(std::string(w.name) + " by " + maker.name);
            ASSERT_TRUE(w.wire);
            LogCapture log;
            const ShapePtr made = maker.make(w);
            if (w.crossing.empty())
            {
                // A wire that does not cross must give a shape without any message, so a check
                // that is too strict fails here for each maker.
                EXPECT_TRUE(made && !made->IsNull()) << ::testing::PrintToString(log.Messages());
                EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
                continue;
            }
            EXPECT_EQ(made, nullptr);
            if (*maker.says == '\0')
            {
                // The text has to begin with the crossing. A prefix is enough because the large
                // ring's entry leaves out the coordinates. A caller that takes the text itself
                // gets no message in the log besides.
                EXPECT_EQ(0u, told.find(w.crossing)) << told;
                EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
                continue;
            }
            // Exactly one line: neither the kernel's failure nor a second section may add another.
            ASSERT_EQ(1u, log.Messages().size()) << ::testing::PrintToString(log.Messages());
            EXPECT_EQ(0u, log.Messages()[0].find(maker.says + w.crossing)) << log.Messages()[0];
        }
    // A loft names the section that crosses itself by its place in the list.
    LogCapture log;
    // The sound circle comes first and the bow tie second, so the number in the message has to be
    // the place in the list and not a fixed 1.
    EXPECT_EQ(
        AFeatureTools::MakeLoft(List({ABrepTools::MakeCircle(Vector3(5, 5, -5), 3, Z), wires[0].wire}), true),
        nullptr);
    // Compared as a whole here, closing bracket included, where the loop above checks only how the
    // message begins.
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"section 2 crosses itself (edges 1 and 3 meet at (5, 5, 0))"});
}
