// The B-rep tools with valid input: the kind and box of every construction, the edge cases of the
// checks, the count rule, and what the kernel makes of the results.
#include "FoundationTestUtil.h"

#include <ZymoraFoundation/AnnotationTools.h>
#include <ZymoraFoundation/BrepTools.h>

#include <ZymGeomCore/ABrepTools.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Zymora::API;
using namespace FoundationTest;
using ZymCore::TopoShapeType;
using ZymTest::LogCapture;

namespace
{

// Half a turn in radians. It is the angle given to Revol, which counts in radians, while Rotation,
// MakeCylinder and MakeCone are given 90 and 360 in degrees; it also gives the expected volumes of
// the round solids.
const double kPi = std::acos(-1.0);
const Vector3 O(0, 0, 0), X(1, 0, 0), Z(0, 0, 1);

// One row of the construction table. The test hands its own BrepTools to build, so that the call
// runs while the log is captured, and passes the other fields on to IsShape as they are.
struct BuildCase
{
    const char* name;
    std::function<TopoShape(BrepTools&)> build;
    TopoShapeType kind;
    Vector3 min, max;
    double tolerance;
};

// The lambdas run only after this function has returned, so they capture the shared operands by
// value; a capture by reference would dangle.
std::vector<BuildCase> BuildCases()
{
    // The two cubes overlap from 5 to 10 on each axis. So the union spans 0 to 15 and the common
    // part 5 to 10, while the cut takes only a corner from the first cube and leaves its box at 0
    // to 10.
    const TopoShape cube = Box(O, Vector3(10, 10, 10));
    const TopoShape shifted = Box(Vector3(5, 5, 5), Vector3(15, 15, 15));
    BrepTools t;
    const TopoShape disc = t.MakeFace(t.MakeCircle(O, 5, Z));
    const TopoShape line = t.MakeLine(O, Vector3(10, 0, 0));
    // Straight segments and triangles stay within their points, so the wires and the mesh shell
    // made from these have a box that ends at the middle point's y of 5.
    const Vector3List arch = Points({O, Vector3(5, 5, 0), Vector3(10, 0, 0)});
    // The spline gets points on one line: its curve stays flat, and the box is known exactly.
    // Through bent points a curve may swing out past them.
    const Vector3List straight = Points({O, Vector3(4, 0, 0), Vector3(10, 0, 0)});
    using namespace ZymCore;
    // The boxes are worked out by hand from the arguments. A width of 4 along the segment lies
    // half on each side, so y runs from -2 to 2. Scaling by 2 about (10, 10, 10) leaves that
    // corner and moves the origin to 10 + (0 - 10) * 2 = -10. A quarter turn about Z takes (10,
    // 20) to (-20, 10), hence x from -20 to 0 and y from 0 to 10. MakeArc3Pts takes the point
    // passed through last, after both ends.
    return {
        {"MakeLine", [](BrepTools& b) { return b.MakeLine(O, Vector3(10, 0, 0)); }, TOPO_EDGE, O,
         Vector3(10, 0, 0), 1e-3},
        {"MakeCircle", [](BrepTools& b) { return b.MakeCircle(O, 5, Z); }, TOPO_WIRE, Vector3(-5, -5, 0),
         Vector3(5, 5, 0), 1e-3},
        {"MakeEllipse", [](BrepTools& b) { return b.MakeEllipse(O, 5, 2, Z); }, TOPO_WIRE, Vector3(-5, -2, 0),
         Vector3(5, 2, 0), 1e-3},
        {"MakeArc", [](BrepTools& b) { return b.MakeArc(Vector3(5, 0, 0), Vector3(0, 5, 0), O); }, TOPO_EDGE,
         O, Vector3(5, 5, 0), 1e-3},
        {"MakeArc3Pts",
         [](BrepTools& b) { return b.MakeArc3Pts(Vector3(-5, 0, 0), Vector3(5, 0, 0), Vector3(0, 5, 0)); },
         TOPO_EDGE, Vector3(-5, 0, 0), Vector3(5, 5, 0), 1e-3},
        {"MakeSpline", [straight](BrepTools& b) { return b.MakeSpline(straight); }, TOPO_EDGE, O,
         Vector3(10, 0, 0), 1e-3},
        {"MakePolyline", [arch](BrepTools& b) { return b.MakePolyline(arch); }, TOPO_WIRE, O,
         Vector3(10, 5, 0), 1e-3},
        {"MakePolygon", [arch](BrepTools& b) { return b.MakePolygon(arch); }, TOPO_WIRE, O, Vector3(10, 5, 0),
         1e-3},
        {"MakeMeshShell", [arch](BrepTools& b) { return b.MakeMeshShell(arch); }, TOPO_SHELL, O,
         Vector3(10, 5, 0), 1e-3},
        {"MakeWire",
         [](BrepTools& b)
         {
             // The second line starts where the first one ends, at (10, 0, 0), so the two join
             // into a single wire.
             return b.MakeWire(Shapes(
                 {b.MakeLine(O, Vector3(10, 0, 0)), b.MakeLine(Vector3(10, 0, 0), Vector3(10, 10, 0))}));
         },
         TOPO_WIRE, O, Vector3(10, 10, 0), 1e-3},
        {"MakeFace", [disc](BrepTools&) { return disc; }, TOPO_FACE, Vector3(-5, -5, 0), Vector3(5, 5, 0),
         1e-3},
        {"MakeShell", [disc](BrepTools& b) { return b.MakeShell(Shapes({disc})); }, TOPO_SHELL,
         Vector3(-5, -5, 0), Vector3(5, 5, 0), 1e-3},
        {"MakeSolid", [cube](BrepTools& b) { return b.MakeSolid(Shapes({cube})); }, TOPO_SOLID, O,
         Vector3(10, 10, 10), 1e-3},
        {"MakeCompound",
         [cube, line](BrepTools& b) {
             // The line runs along an edge of the cube, so the compound's box is still that of the
             // cube.
             return b.MakeCompound(Shapes({cube, line}));
         },
         TOPO_COMPOUND, O, Vector3(10, 10, 10), 1e-3},
        {"MakeSphere", [](BrepTools& b) { return b.MakeSphere(Vector3(1, 1, 1), 5); }, TOPO_SOLID,
         Vector3(-4, -4, -4), Vector3(6, 6, 6), 1e-3},
        {"MakeBox", [](BrepTools& b) { return b.MakeBox(O, Z, Vector3(10, 20, 30)); }, TOPO_SOLID, O,
         Vector3(10, 20, 30), 1e-3},
        {"MakeBox along a segment", [](BrepTools& b) { return b.MakeBox(O, Vector3(10, 0, 0), 4, 3); },
         TOPO_SOLID, Vector3(0, -2, 0), Vector3(10, 2, 3), 1e-3},
        {"MakeCylinder", [](BrepTools& b) { return b.MakeCylinder(O, Z, 5, 10, 360); }, TOPO_SHELL,
         Vector3(-5, -5, 0), Vector3(5, 5, 10), 1e-3},
        {"MakeCylinder quarter", [](BrepTools& b) { return b.MakeCylinder(O, Z, 5, 10, 90); }, TOPO_SHELL, O,
         Vector3(5, 5, 10), 1e-3},
        {"MakeCone", [](BrepTools& b) { return b.MakeCone(O, Z, 5, 10, 0, 360); }, TOPO_SHELL,
         Vector3(-5, -5, 0), Vector3(5, 5, 10), 1e-3},
        {"BooleanAdd", [cube, shifted](BrepTools& b) { return b.BooleanAdd(cube, shifted); }, TOPO_COMPOUND,
         O, Vector3(15, 15, 15), 1e-3},
        {"BooleanCut", [cube, shifted](BrepTools& b) { return b.BooleanCut(cube, shifted); }, TOPO_COMPOUND,
         O, Vector3(10, 10, 10), 1e-3},
        {"BooleanCommon", [cube, shifted](BrepTools& b) { return b.BooleanCommon(cube, shifted); },
         TOPO_COMPOUND, Vector3(5, 5, 5), Vector3(10, 10, 10), 1e-3},
        {"SurfaceSection",
         [cube](BrepTools& b)
         {
             // The square at z = 5 reaches 5 past the cube on every side, so the section is the
             // cube's full 10 x 10 outline and is not cut short by the border of the square.
             const TopoShape plane = b.MakeFace(b.MakePolygon(
                 Points({Vector3(-5, -5, 5), Vector3(15, -5, 5), Vector3(15, 15, 5), Vector3(-5, 15, 5)})));
             return b.SurfaceSection(cube, plane);
         },
         TOPO_WIRE, Vector3(0, 0, 5), Vector3(10, 10, 5), 1e-3},
        {"Extrude", [disc](BrepTools& b) { return b.Extrude(disc, 10, Z); }, TOPO_SOLID, Vector3(-5, -5, 0),
         Vector3(5, 5, 10), 1e-3},
        {"Revol",
         [](BrepTools& b)
         {
             // The rectangle lies in the XZ plane, between 5 and 10 from the axis, and does not
             // touch it.
             const TopoShape profile = b.MakeFace(b.MakePolygon(
                 Points({Vector3(5, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 5), Vector3(5, 0, 5)})));
             // Half a turn about Z carries the profile from +X over +Y to -X: x spans -10 to 10, y
             // only 0 to 10, and z stays 0 to 5.
             return b.Revol(profile, O, Z, kPi);
         },
         TOPO_SOLID, Vector3(-10, 0, 0), Vector3(10, 10, 5), 1e-3},
        {"Fillet", [cube](BrepTools& b) { return b.Fillet(cube, 1); }, TOPO_COMPOUND, O, Vector3(10, 10, 10),
         1e-3},
        {"Chamfer", [cube](BrepTools& b) { return b.Chamfer(cube, 1, 2); }, TOPO_COMPOUND, O,
         Vector3(10, 10, 10), 1e-3},
        {"MakeLoft",
         [](BrepTools& b) {
             // The lower circle, of radius 5, is the wider one and sets the x and y of the box;
             // the planes of the two circles set z from 0 to 10.
             return b.MakeLoft(Shapes({b.MakeCircle(O, 5, Z), b.MakeCircle(Vector3(0, 0, 10), 3, Z)}), true);
         },
         TOPO_SOLID, Vector3(-5, -5, 0), Vector3(5, 5, 10), 1e-3},
        {"Sweep",
         [](BrepTools& b) { return b.Sweep(b.MakeCircle(O, 1, Z), b.MakeLine(O, Vector3(0, 0, 10))); },
         TOPO_SOLID, Vector3(-1, -1, 0), Vector3(1, 1, 10), 1e-3},
        {"Sweep of a face",
         [](BrepTools& b)
         { return b.Sweep(b.MakeFace(b.MakeCircle(O, 1, Z)), b.MakeLine(O, Vector3(0, 0, 10))); },
         TOPO_SOLID, Vector3(-1, -1, 0), Vector3(1, 1, 10), 1e-3},
        {"MakeMirror",
         [](BrepTools& b) { return b.MakeMirror(b.MakeLine(Vector3(1, 1, 0), Vector3(2, 1, 0)), O, X); },
         TOPO_EDGE, Vector3(-2, 1, 0), Vector3(-1, 1, 0), 1e-3},
        {"Translate", [cube](BrepTools& b) { return b.Translate(cube, Vector3(1, 2, 3)); }, TOPO_SOLID,
         Vector3(1, 2, 3), Vector3(11, 12, 13), 1e-3},
        {"Scale", [cube](BrepTools& b) { return b.Scale(cube, Vector3(10, 10, 10), 2); }, TOPO_SOLID,
         Vector3(-10, -10, -10), Vector3(10, 10, 10), 1e-3},
        {"Rotation", [](BrepTools& b) { return b.Rotation(Box(O, Vector3(10, 20, 30)), Z, 90); }, TOPO_SOLID,
         Vector3(-20, 0, 0), Vector3(0, 10, 30), 1e-3},
        {"MakeRoad", [](BrepTools& b) { return b.MakeRoad(O, Vector3(10, 0, 0), 4, 1, 2, true); }, TOPO_SOLID,
         Vector3(0, -2, 0), Vector3(10, 2, 2), 1e-3},
        {"MakeRoad open", [](BrepTools& b) { return b.MakeRoad(O, Vector3(10, 0, 0), 4, 1, 2, false); },
         TOPO_SHELL, Vector3(0, -2, 0), Vector3(10, 2, 2), 1e-3},
    };
}

} // namespace

TEST(BrepToolsTest, EveryConstructionGivesItsKindAndBox)
{
    // The table is built before the loop body runs, so whatever its shared operands might log
    // falls outside the captures below.
    for (const BuildCase& c : BuildCases())
    {
        SCOPED_TRACE(c.name);
        BrepTools tools;
        // The capture has to stand before build is called, or lines logged during the construction
        // would be missed.
        LogCapture log;
        const TopoShape shape = c.build(tools);
        EXPECT_TRUE(IsShape(shape, c.kind, c.min, c.max, c.tolerance));
        // A good result must also be a silent one: a shape of the right kind and box still fails
        // here if a line was logged on the way.
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(BrepToolsTest, ReadsANativeFile)
{
    ZymTest::TempFolder folder;
    const TopoShape cube = Box(Vector3(1, 2, 3), Vector3(4, 5, 6));
    // The kernel itself writes the file, through the wide form of a name with a letter outside
    // ASCII; the tool then reads it through the narrow form. Both forms must lead to the same
    // file.
    ASSERT_TRUE(ZymCore::ABrepTools::SaveBrepFile(cube.GetImpl(), folder.WFile("b\xc3\xa4.brep"), nullptr));
    const TopoShape read = BrepTools().ReadBreapFile(folder.File("b\xc3\xa4.brep").c_str());
    EXPECT_TRUE(IsShape(read, ZymCore::TOPO_SOLID, Vector3(1, 2, 3), Vector3(4, 5, 6)));

    // The capture starts after the good read, so the line it must hold can only come from the
    // missing file.
    LogCapture log;
    EXPECT_TRUE(BrepTools().ReadBreapFile(folder.File("missing.brep").c_str()).IsNull());
    EXPECT_FALSE(log.Messages().empty());
}

TEST(BrepToolsTest, ChecksPassOnTheValuesTheyAllow)
{
    // One BrepTools serves all the calls of this test, so a failed build must not spoil the ones
    // after it.
    BrepTools t;
    LogCapture log;
    // Only a zero depth fails the check; what the kernel makes of a negative one is its own affair, and
    // a failure of the kernel is named as such.
    if (t.MakeBox(O, Z, Vector3(10, 10, -5)).IsNull())
    {
        // A null result is accepted only with the kernel's message. If the depth check refused -5,
        // its different text would fail the comparison.
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"MakeBox: the kernel could not build the shape"});
    }
    // Drops the line that the negative depth may have left, so that the last check speaks only for
    // the width, the cone and the road.
    log.Clear();
    // A negative width is allowed along a segment.
    EXPECT_FALSE(t.MakeBox(O, Vector3(10, 0, 0), -2, 3).IsNull());
    // The top radius is not checked: a pointed cone.
    EXPECT_TRUE(
        IsShape(t.MakeCone(O, Z, 5, 10, 0, 360), ZymCore::TOPO_SHELL, Vector3(-5, -5, 0), Vector3(5, 5, 10)));
    // The side height of a road is not checked.
    EXPECT_FALSE(t.MakeRoad(O, Vector3(10, 0, 0), 4, 0, 2, true).IsNull());
    // Covers the three builds since the Clear: values that the checks let through must not draw a
    // message either.
    EXPECT_TRUE(log.Messages().empty());
}

TEST(BrepToolsTest, CountRuleOfThePointTools)
{
    // The name does double duty: it labels the trace and it is the prefix that the tool puts
    // before its refusals, so it must match the tool's own spelling.
    const std::vector<std::pair<std::string, std::function<TopoShape(BrepTools&, const Vector3List&)>>>
        tools = {
            {"MakeSpline", [](BrepTools& b, const Vector3List& p) { return b.MakeSpline(p); }},
            {"MakePolyline", [](BrepTools& b, const Vector3List& p) { return b.MakePolyline(p); }},
            {"MakePolygon", [](BrepTools& b, const Vector3List& p) { return b.MakePolygon(p); }},
            {"MakeMeshShell", [](BrepTools& b, const Vector3List& p) { return b.MakeMeshShell(p); }},
        };
    // No coordinate of b is smaller than that of a, so the two points can also serve as the min
    // and max corners of the expected box.
    const Vector3 a(1, 2, 3), b(4, 6, 3);
    for (const auto& tool : tools)
    {
        SCOPED_TRACE(tool.first);
        BrepTools t;
        LogCapture log;
        // Fewer than 2 points are refused, as the makers from a list refuse an empty one.
        EXPECT_TRUE(tool.second(t, Vector3List()).IsNull());
        // The calls with no point and with one point share a capture, so their order here is the
        // order of the two lines expected next.
        EXPECT_TRUE(tool.second(t, Points({a})).IsNull());
        // The texts are compared in full, down to the plural: \"0 points\" but \"1 point\".
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                      tool.first + ": it takes 2 points at least and was given 0 points",
                                      tool.first + ": it takes 2 points at least and was given 1 point"}));
        // The refusals must go first, because the check at the end of the loop body expects an
        // empty log.
        log.Clear();
        // Two points give a plain edge from all four tools, even from those that make a wire or a
        // shell of three points, as the construction table shows.
        const TopoShape line = tool.second(t, Points({a, b}));
        ASSERT_TRUE(IsShape(line, ZymCore::TOPO_EDGE, a, b));
        // A box does not tell which end comes first, so the ends are compared as well: the edge
        // must run from a to b.
        const auto ends = GeomTest::EdgeEnds(line.GetImpl());
        EXPECT_TRUE(GeomTest::Near(ends.first, Core(a), 1e-9));
        EXPECT_TRUE(GeomTest::Near(ends.second, Core(b), 1e-9));
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(BrepToolsTest, ResultsOfTheModellingOperations)
{
    BrepTools t;
    const TopoShape a = Box(O, Vector3(10, 10, 10));
    // This box overlaps the first one over x from 5 to 10 and has the same y and z, so each cut
    // leaves a plain box whose size is easy to state.
    const TopoShape b = Box(Vector3(5, 0, 0), Vector3(15, 10, 10));
    EXPECT_TRUE(IsShape(t.BooleanCut(a, b), ZymCore::TOPO_COMPOUND, O, Vector3(5, 10, 10)));
    // With the operands swapped, what remains is x from 10 to 15 instead of 0 to 5, so a tool that
    // mixed them up would be caught.
    EXPECT_TRUE(IsShape(t.BooleanCut(b, a), ZymCore::TOPO_COMPOUND, Vector3(10, 0, 0), Vector3(15, 10, 10)));
    // The operands are the caller's own shapes and stay as they were.
    EXPECT_TRUE(GeomTest::HasBox(a.GetImpl(), AMath::Vector3(0, 0, 0), AMath::Vector3(10, 10, 10)));

    // A circle of radius 1 swept 10 along a line.
    EXPECT_TRUE(GeomTest::HasVolume(
        t.Sweep(t.MakeCircle(O, 1, Z), t.MakeLine(O, Vector3(0, 0, 10))).GetImpl(), kPi * 10, 1e-3));

    // Many holes in one cut: a 100 x 100 x 2 plate less a compound of four discs of radius 5.
    const TopoShape plate = t.MakeBox(O, Z, Vector3(100, 100, 2));
    // The holes go into one compound, so that a single cut has to take a tool made of several
    // solids.
    TopoShapeList holes;
    // The discs start at z = -1 and are extruded by 4, up to z = 3. They pass the plate, which
    // spans 0 to 2, by 1 on both sides, so every hole goes right through and no cap lies in a face
    // of the plate.
    for (const Vector3& c :
         {Vector3(20, 20, -1), Vector3(80, 20, -1), Vector3(20, 80, -1), Vector3(80, 80, -1)})
        holes.Add(t.Extrude(t.MakeFace(t.MakeCircle(c, 5, Z)), 4, Z));
    const TopoShape drilled = t.BooleanCut(plate, t.MakeCompound(holes));
    // The plate's 20000 less four cylinders of 25 * pi * 2, about 628.3 in all, leaves about
    // 19371.7.
    EXPECT_TRUE(GeomTest::HasVolume(drilled.GetImpl(), 100 * 100 * 2 - 4 * kPi * 25 * 2, 1e-2));
    // Faces, edges, vertices. The plate has 6, 12 and 8; each hole adds one wall, three edges (two
    // circles and the seam between them) and two vertices, which gives 6 + 4, 12 + 12 and 8 + 8.
    EXPECT_TRUE(GeomTest::HasTopology(drilled.GetImpl(), 10, 24, 16));
}

TEST(BrepToolsTest, MirrorReflectsInThePlane)
{
    BrepTools t;
    // O is a point of the mirror plane and X its normal, so only the sign of x changes.
    const TopoShape mirrored = t.MakeMirror(t.MakeLine(Vector3(1, 1, 0), Vector3(2, 1, 0)), O, X);
    ASSERT_FALSE(mirrored.IsNull());
    // The table already checks the box of this mirror image; the ends show that the edge keeps its
    // direction, with the image of its start still first.
    const auto ends = GeomTest::EdgeEnds(mirrored.GetImpl());
    EXPECT_TRUE(GeomTest::Near(ends.first, AMath::Vector3(-1, 1, 0), 1e-9)) << GeomTest::Str(ends.first);
    EXPECT_TRUE(GeomTest::Near(ends.second, AMath::Vector3(-2, 1, 0), 1e-9)) << GeomTest::Str(ends.second);
}

TEST(BrepToolsTest, SplineToSegmentsAppendsOnSuccessOnly)
{
    BrepTools t;
    // A point that the spline does not produce is put in first, so that a call which cleared the
    // list or overwrote it would show.
    Vector3List out = Points({Vector3(-1, -1, -1)});
    EXPECT_TRUE(t.SplineToSegments(Points({O, Vector3(5, 5, 0), Vector3(10, 0, 0)}), 4, out));
    // Four segments have five points, and with the one already there that makes 6. The size is
    // asserted because the lines below read up to index 5.
    ASSERT_EQ(out.Size(), 6);
    EXPECT_EQ(out[0].x, -1.0);
    EXPECT_TRUE(GeomTest::Near(Core(out[1]), AMath::Vector3(0, 0, 0), 1e-9));
    EXPECT_TRUE(GeomTest::Near(Core(out[5]), AMath::Vector3(10, 0, 0), 1e-9));

    // Two points are too few here, although MakeSpline makes an edge of them. The refusal must
    // leave the list at its 6 points.
    EXPECT_FALSE(t.SplineToSegments(Points({O, Vector3(5, 5, 0)}), 4, out));
    EXPECT_EQ(out.Size(), 6);
}

// Shapes the kernel cannot make come back as a null shape, without an exception, and one line names the
// operation that failed.
TEST(BrepToolsTest, KernelFailuresGiveANullShape)
{
    // One failing call with the exact lines it must log, in order.
    struct Case
    {
        const char* name;
        std::function<TopoShape(BrepTools&)> make;
        std::vector<std::string> messages;
    };
    // The ending shared by the tools that have nothing more precise to say; the other rows spell
    // out their own text.
    const std::string kernel = ": the kernel could not build the shape";
    // Several rows rest on the kind their operand has: a circle extruded as a wire gives a tube
    // without caps, and MakeCylinder gives a shell even over a full 360 degrees, so neither counts
    // as a solid.
    const std::vector<Case> cases = {
        // Outside a run the kernel's word on where it failed is a line of its own.
        {"fillet wider than the part",
         [](BrepTools& b) { return b.Fillet(Box(O, Vector3(10, 10, 10)), 20); },
         {"the kernel could not round the edge from (0, 0, 0) to (0, 0, 10): no rounding of that radius fits "
          "between the faces beside it",
          "Fillet: the kernel could not round the shape with that radius"}},
        {"face from an edge",
         [](BrepTools& b) { return b.MakeFace(b.MakeLine(O, Vector3(10, 0, 0))); },
         {"MakeFace" + kernel}},
        {"face from a wire in no plane",
         [](BrepTools& b) {
             // The first three corners lie at z = 0 and the fourth at z = 5, so no single plane
             // holds the wire.
             return b.MakeFace(
                 b.MakePolygon(Points({O, Vector3(10, 0, 0), Vector3(0, 10, 0), Vector3(10, 10, 5)})));
         },
         {"MakeFace" + kernel}},
        {"loft of one section",
         [](BrepTools& b) { return b.MakeLoft(Shapes({b.MakeCircle(O, 5, Z)}), true); },
         {"MakeLoft" + kernel}},
        {"line of coincident points", [](BrepTools& b) { return b.MakeLine(O, O); }, {"MakeLine" + kernel}},
        {"sweep of an open profile",
         [](BrepTools& b)
         { return b.Sweep(b.MakeLine(O, Vector3(1, 0, 0)), b.MakeLine(O, Vector3(0, 0, 10))); },
         {"Sweep: the profile sweeps no solid along the path (an open one never does)"}},
        {"solid of one face",
         [](BrepTools& b) { return b.MakeSolid(Shapes({b.MakeFace(b.MakeCircle(O, 5, Z))})); },
         {"MakeSolid: the shells do not close"}},
        {"solid of an open tube",
         [](BrepTools& b) { return b.MakeSolid(Shapes({b.Extrude(b.MakeCircle(O, 5, Z), 10, Z)})); },
         {"MakeSolid: the shells do not close"}},
        {"fillet of a wire",
         [](BrepTools& b) {
             // The triangle is closed and flat, yet still only a wire: it is refused for its kind
             // and not for the radius.
             return b.Fillet(b.MakePolygon(Points({O, Vector3(10, 0, 0), Vector3(0, 10, 0)})), 1);
         },
         {"Fillet: the shape is not a face, shell or solid"}},
        {"cut by a shell",
         [](BrepTools& b)
         { return b.BooleanCut(Box(O, Vector3(10, 10, 10)), b.MakeCylinder(O, Z, 2, 20, 360)); },
         {"BooleanCut: the tool is not a solid"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BrepTools tools;
        // Declared outside EXPECT_NO_THROW, so that the result of the call is still there for the
        // checks that follow.
        TopoShape result;
        LogCapture log;
        EXPECT_NO_THROW(result = c.make(tools));
        // Even a failed build must hand back a shape with an implementation object behind it;
        // being null is what IsNull reports, not a missing pointer.
        ASSERT_NE(result.GetImpl(), nullptr);
        EXPECT_TRUE(result.IsNull());
        // The whole list is compared, so an extra line from building an operand would fail the
        // case too.
        EXPECT_EQ(log.Messages(), c.messages);
    }
}

// A Boolean of two faces gives a compound that holds the one face it made: a face with a hole, which a
// sweep takes as that face. A compound of anything else is refused with a line naming what it holds.
TEST(BrepToolsTest, SweepTakesACompoundOfOneFace)
{
    BrepTools t;
    const TopoShape path = t.MakeLine(O, Vector3(0, 0, 10));
    const TopoShape ring = t.BooleanCut(t.MakeFace(t.MakeCircle(O, 2, Z)), t.MakeFace(t.MakeCircle(O, 1, Z)));
    // The case only means something if the Boolean really wraps its face in a compound, so that is
    // settled first.
    ASSERT_EQ(ring.GetImpl()->GetShapeType(), ZymCore::TOPO_COMPOUND);
    const TopoShape discs = t.MakeCompound(
        Shapes({t.MakeFace(t.MakeCircle(O, 1, Z)), t.MakeFace(t.MakeCircle(Vector3(5, 0, 0), 1, Z))}));
    // MakeCircle returns wires, but the refusal below counts these two loops as edges.
    const TopoShape loops =
        t.MakeCompound(Shapes({t.MakeCircle(O, 1, Z), t.MakeCircle(Vector3(5, 0, 0), 1, Z)}));
    const TopoShape faceAndLoop =
        t.MakeCompound(Shapes({t.MakeFace(t.MakeCircle(O, 1, Z)), t.MakeCircle(O, 3, Z)}));
    const struct
    {
        const char* name;
        TopoShape profile;
        double volume;       // of the solid swept; 0 when refused
        std::string refusal; // the line of a refusal
    } cases[] = {
        {"a face with a hole", ring, kPi * (4 - 1) * 10, ""},
        {"a compound of one disc", t.MakeCompound(Shapes({t.MakeFace(t.MakeCircle(O, 1, Z))})), kPi * 10, ""},
        {"two discs", discs, 0,
         "Sweep: the profile must be a face, a wire or an edge, not a compound of 2 faces"},
        {"two loops", loops, 0,
         "Sweep: the profile must be a face, a wire or an edge, not a compound of 2 edges"},
        {"a disc and a loop", faceAndLoop, 0,
         "Sweep: the profile must be a face, a wire or an edge, not a compound of 1 face and 1 edge"},
        {"a compound of one line", t.MakeCompound(Shapes({t.MakeLine(O, Vector3(1, 0, 0))})), 0,
         "Sweep: the profile must be a face, a wire or an edge, not a compound of 1 edge"},
        {"a box", Box(O, Vector3(1, 1, 1)), 0,
         "Sweep: the profile must be a face, a wire or an edge, not a solid"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All the profiles were built before the loop, so each capture holds the lines of one
        // sweep alone.
        LogCapture log;
        const TopoShape swept = t.Sweep(c.profile, path);
        if (c.refusal.empty())
        {
            // Checked ahead of the assertion on the shape, so that if the sweep fails, its message
            // is printed before the test stops.
            EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
            ASSERT_FALSE(swept.IsNull());
            EXPECT_TRUE(GeomTest::IsValidShape(swept.GetImpl(), ZymCore::TOPO_SOLID));
            // The volume shows that the hole was kept: pi * (4 - 1) * 10 is about 94.2, whereas
            // the outer circle alone would sweep about 125.7.
            EXPECT_NEAR(GeomTest::VolumeOf(swept.GetImpl()), c.volume, 1e-3);
        }
        else
        {
            EXPECT_TRUE(swept.IsNull());
            EXPECT_EQ(log.Messages(), std::vector<std::string>{c.refusal});
        }
    }
}

// Faces that meet edge to edge without sharing their edges close a solid once sewn: a tetrahedron of four
// mesh shells of one triangle each, as a script builds one; one triangle short, they close nothing.
TEST(BrepToolsTest, MakeSolidSewsAClosedMesh)
{
    BrepTools t;
    const Vector3 corners[] = {O, Vector3(10, 0, 0), Vector3(0, 10, 0), Vector3(0, 0, 10)};
    // Indices into corners. Each triangle is wound so that its normal points out of the
    // tetrahedron, which makes neighbours run along their common edge in opposite directions.
    const int triangles[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    // The second list stops at three shells, so it lacks the last triangle, the side in the plane
    // x = 0.
    TopoShapeList all, three;
    for (const auto& triangle : triangles)
    {
        // Each triangle gets a shell of its own, so neighbours have edges in the same place but
        // share none.
        const TopoShape shell =
            t.MakeMeshShell(Points({corners[triangle[0]], corners[triangle[1]], corners[triangle[2]]}));
        all.Add(shell);
        if (three.Size() < 3)
            three.Add(shell);
    }
    LogCapture log;
    const TopoShape solid = t.MakeSolid(all);
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    ASSERT_FALSE(solid.IsNull());
    EXPECT_TRUE(GeomTest::IsValidShape(solid.GetImpl(), ZymCore::TOPO_SOLID));
    // Three legs of 10 at right angles enclose 10 * 10 * 10 / 6, about 166.67.
    EXPECT_NEAR(GeomTest::VolumeOf(solid.GetImpl()), 1000.0 / 6, 1e-6);
    log.Clear();
    EXPECT_TRUE(t.MakeSolid(three).IsNull());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"MakeSolid: the shells do not close"});
}

TEST(AnnotationToolsTest, MakesADistanceNode)
{
    const SceneNode node =
        AnnotationTools().MakeDistanceAnnotation(O, Vector3(10, 0, 0), Vector3(0, 1, 0), Vector2(0, 2), 10);
    LogCapture log;
    EXPECT_FALSE(node.IsNull());
    EXPECT_TRUE(log.Messages().empty());
}
