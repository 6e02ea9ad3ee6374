// Numbers that are not finite, as scripts pass them (0/0, 1/0): every construction, feature and
// transform tool refuses them on its usual failure path, and bounding boxes stay finite.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ABrepToolsEx.h>
#include <ZymGeomCore/ACurveTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include "GeomTestUtil.h"

#include <AMath/Matrix4.h>
#include <AMath/Quaternion.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <functional>
#include <limits>
#include <tuple>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

ShapePtr Cube()
{
    return BoxBetween(O, Vector3(10, 10, 10));
}

// A sweep of the circle of radius 2 along the Z axis, with the one setting under test changed.
ShapePtr Pipe(int mode, const std::function<void(APipeShellParam&)>& adjust)
{
    APipeShellParam param;
    param.m_Spine = ABrepTools::MakeLine(O, Vector3(0, 0, 20));
    param.m_Mode = mode;
    param.m_Location = O;
    param.m_Direction = Z;
    APipeShellParam::SectionProfile profile;
    profile.m_Profile = ABrepTools::MakeCircle(O, 2, Z);
    param.AddProfile(profile);
    adjust(param);
    return AFeatureTools::MakePipeShell(param);
}

// One argument of one tool set to the value under test; the others are sound. Messages are those
// the tool gives for any value it refuses in that place.
struct ToolCase
{
    const char* name;
    std::function<ShapePtr(double)> make;
    std::vector<std::string> messages;
};

std::ostream& operator<<(std::ostream& out, const ToolCase& c)
{
    return out << c.name;
}

struct BadNumber
{
    const char* name;
    double value;
};

std::ostream& operator<<(std::ostream& out, const BadNumber& n)
{
    return out << n.name;
}

const BadNumber kBadNumbers[] = {{"NaN", std::numeric_limits<double>::quiet_NaN()},
                                 {"Infinity", std::numeric_limits<double>::infinity()},
                                 {"MinusInfinity", -std::numeric_limits<double>::infinity()}};

Vector3 Pts3(double x)
{
    return Vector3(x, 0, 0);
}

// Three points of a triangle with one coordinate of the middle point replaced.
std::vector<Vector3> Triangle(double x)
{
    return {O, Vector3(10, x, 0), Vector3(10, 5, 0)};
}

const ToolCase kToolCases[] = {
    // Construction tools.
    {"VertexPoint", [](double x) { return ABrepTools::MakeVertex(Vector3(1, x, 0)); }, {}},
    {"LineStart", [](double x) { return ABrepTools::MakeLine(Pts3(x), Y); }, {}},
    {"LineEnd", [](double x) { return ABrepTools::MakeLine(O, Vector3(1, 1, x)); }, {}},
    {"CircleCentre", [](double x) { return ABrepTools::MakeCircle(Pts3(x), 1, Z); }, {}},
    {"CircleRadius", [](double x) { return ABrepTools::MakeCircle(O, x, Z); }, {}},
    {"CircleNormal", [](double x) { return ABrepTools::MakeCircle(O, 1, Vector3(0, x, 1)); }, {}},
    {"EllipseCentre", [](double x) { return ABrepTools::MakeEllipse(Pts3(x), 2, 1, Z); }, {}},
    {"EllipseMajorRadius", [](double x) { return ABrepTools::MakeEllipse(O, x, 1, Z); }, {}},
    {"EllipseMinorRadius", [](double x) { return ABrepTools::MakeEllipse(O, 2, x, Z); }, {}},
    {"EllipseNormal", [](double x) { return ABrepTools::MakeEllipse(O, 2, 1, Vector3(x, 0, 1)); }, {}},
    {"ArcStart", [](double x) { return ABrepTools::MakeArc(Vector3(10, x, 0), Vector3(0, 10, 0), O); }, {}},
    {"ArcEnd", [](double x) { return ABrepTools::MakeArc(Vector3(10, 0, 0), Vector3(0, 10, x), O); }, {}},
    {"ArcCentre",
     [](double x) { return ABrepTools::MakeArc(Vector3(10, 0, 0), Vector3(0, 10, 0), Pts3(x)); },
     {}},
    {"Arc3PtsStart",
     [](double x) { return ABrepTools::MakeArc3Pts(Pts3(x), Vector3(-10, 0, 0), Y * 10); },
     {}},
    {"Arc3PtsEnd", [](double x) { return ABrepTools::MakeArc3Pts(X * 10, Pts3(x), Y * 10); }, {}},
    {"Arc3PtsMiddle",
     [](double x) { return ABrepTools::MakeArc3Pts(X * 10, X * -10, Vector3(0, 10, x)); },
     {}},
    {"SphereCentre", [](double x) { return ABrepTools::MakeSphere(Pts3(x), 1); }, {}},
    {"SphereRadius", [](double x) { return ABrepTools::MakeSphere(O, x); }, {"Invalid Radius!"}},
    {"PolylinePoint", [](double x) { return ABrepTools::MakePolyline(Triangle(x).data(), 3); }, {}},
    {"PolygonPoint", [](double x) { return ABrepTools::MakePolygon(Triangle(x).data(), 3); }, {}},
    {"SplinePoint", [](double x) { return ABrepTools::MakeSpline(Triangle(x).data(), 3); }, {}},
    {"CylinderBase", [](double x) { return ABrepTools::MakeCylinder(Pts3(x), Z, 1, 1, 0); }, {}},
    {"CylinderAxis", [](double x) { return ABrepTools::MakeCylinder(O, Vector3(0, x, 1), 1, 1, 0); }, {}},
    {"CylinderRadius", [](double x) { return ABrepTools::MakeCylinder(O, Z, x, 1, 0); }, {""}},
    {"CylinderHeight", [](double x) { return ABrepTools::MakeCylinder(O, Z, 1, x, 0); }, {""}},
    {"CylinderAngle", [](double x) { return ABrepTools::MakeCylinder(O, Z, 1, 1, x); }, {}},
    {"BoxCorner", [](double x) { return ABrepTools::MakeBox(Pts3(x), Z, Vector3(1, 1, 1)); }, {}},
    {"BoxAxis", [](double x) { return ABrepTools::MakeBox(O, Vector3(x, 0, 1), Vector3(1, 1, 1)); }, {}},
    {"BoxSize", [](double x) { return ABrepTools::MakeBox(O, Z, Vector3(1, 1, x)); }, {}},
    {"ConeBase", [](double x) { return ABrepTools::MakeCone(Pts3(x), Z, 2, 1, 1, 0); }, {}},
    {"ConeAxis", [](double x) { return ABrepTools::MakeCone(O, Vector3(0, 0, x), 2, 1, 1, 0); }, {}},
    {"ConeBaseRadius", [](double x) { return ABrepTools::MakeCone(O, Z, x, 1, 1, 0); }, {""}},
    {"ConeHeight", [](double x) { return ABrepTools::MakeCone(O, Z, 2, x, 1, 0); }, {""}},
    {"ConeTopRadius", [](double x) { return ABrepTools::MakeCone(O, Z, 2, 1, x, 0); }, {}},
    {"ConeAngle", [](double x) { return ABrepTools::MakeCone(O, Z, 2, 1, 1, x); }, {}},
    // Extended tools: a segment with an end that is not finite is no segment; a width or height
    // ends where any other the tools cannot build with does.
    {"ExBoxStart", [](double x) { return ABrepToolsEx::MakeBox(Pts3(x), X * 10, 2, 3); }, {}},
    {"ExBoxEnd", [](double x) { return ABrepToolsEx::MakeBox(O, Vector3(10, x, 0), 2, 3); }, {}},
    {"ExBoxWidth",
     [](double x) { return ABrepToolsEx::MakeBox(O, X * 10, x, 3); },
     {"Failed to make polygon"}},
    {"ExBoxHeight", [](double x) { return ABrepToolsEx::MakeBox(O, X * 10, 2, x); }, {}},
    {"RoadStart", [](double x) { return ABrepToolsEx::MakeRoad(Pts3(x), X * 10, 4, 1, 1.5, true); }, {}},
    {"RoadEnd", [](double x) { return ABrepToolsEx::MakeRoad(O, Vector3(10, 0, x), 4, 1, 1.5, true); }, {}},
    {"RoadWidth",
     [](double x) { return ABrepToolsEx::MakeRoad(O, X * 10, x, 1, 1.5, true); },
     {"Failed to create outline!"}},
    {"RoadSideHeight",
     [](double x) { return ABrepToolsEx::MakeRoad(O, X * 10, 4, x, 1.5, false); },
     {"Failed to create outline!"}},
    {"RoadCrownHeight",
     [](double x) { return ABrepToolsEx::MakeRoad(O, X * 10, 4, 1, x, true); },
     {"Failed to create outline!"}},
    // Feature tools.
    {"ExtrudeHeight", [](double x) { return AFeatureTools::Extrude(Square(), x, Z); }, {}},
    {"ExtrudeDirection", [](double x) { return AFeatureTools::Extrude(Square(), 1, Vector3(0, x, 1)); }, {}},
    {"RevolPoint", [](double x) { return AFeatureTools::Revol(Square(), Vector3(-1, x, 0), Y, 1); }, {}},
    {"RevolDirection",
     [](double x) { return AFeatureTools::Revol(Square(), Vector3(-1, 0, 0), Vector3(0, 1, x), 1); },
     {}},
    {"RevolAngle", [](double x) { return AFeatureTools::Revol(Square(), Vector3(-1, 0, 0), Y, x); }, {}},
    {"FilletRadiusOfASolid", [](double x) { return AFeatureTools::Fillet(Cube(), x); }, {}},
    {"FilletRadiusOfAFace", [](double x) { return AFeatureTools::Fillet(Square(), x); }, {}},
    {"ChamferFirstDistance", [](double x) { return AFeatureTools::Chamfer(Cube(), x, 1); }, {}},
    {"ChamferSecondDistance", [](double x) { return AFeatureTools::Chamfer(Cube(), 1, x); }, {}},
    {"PipeFixedFrameLocation",
     [](double x) { return Pipe(1, [x](APipeShellParam& p) { p.m_Location = Pts3(x); }); },
     {}},
    {"PipeFixedFrameDirection",
     [](double x) { return Pipe(1, [x](APipeShellParam& p) { p.m_Direction = Vector3(0, x, 1); }); },
     {}},
    {"PipeBinormal",
     [](double x) { return Pipe(2, [x](APipeShellParam& p) { p.m_Direction = Vector3(x, 0, 0); }); },
     {}},
    {"PipeProfileLocation",
     [](double x)
     {
         return Pipe(0,
                     [x](APipeShellParam& p)
                     {
                         p.m_Profiles.front().m_UseLocation = true;
                         p.m_Profiles.front().m_Location = Vector3(0, 0, x);
                     });
     },
     {}},
    // Transforms.
    {"MirrorPoint", [](double x) { return AFeatureTools::MakeMirror(Cube(), Pts3(x), Z); }, {}},
    {"MirrorPlaneNormal",
     [](double x) { return AFeatureTools::MakeMirrorPlane(Cube(), O, Vector3(0, x, 1)); },
     {}},
    {"ScaleCentre", [](double x) { return AFeatureTools::Scale(Cube(), Pts3(x), 2); }, {}},
    {"ScaleFactor", [](double x) { return AFeatureTools::Scale(Cube(), O, x); }, {}},
    {"RotationQuaternion",
     [](double x) { return AFeatureTools::Rotation(Cube(), AMath::Quaternion(x, 0, 0, 1)); },
     {}},
    {"RotationAxisPoint", [](double x) { return AFeatureTools::Rotation(Cube(), Pts3(x), Z, 90); }, {}},
    {"RotationDegrees", [](double x) { return AFeatureTools::Rotation(Cube(), O, Z, x); }, {}},
    {"TranslateOffset", [](double x) { return AFeatureTools::Translate(Cube(), Vector3(0, 0, x)); }, {}},
    {"TransformTranslation",
     [](double x) {
         return AFeatureTools::Transform(Cube(),
                                         AMath::Matrix4(1, 0, 0, x, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
     },
     {}},
};

class NonFiniteInput : public ::testing::TestWithParam<std::tuple<ToolCase, BadNumber>>
{
};

TEST_P(NonFiniteInput, GivesTheEmptyPointerOnTheUsualFailurePath)
{
    const ToolCase& tool = std::get<0>(GetParam());
    LogCapture log;
    EXPECT_TRUE(FailedWith(tool.make(std::get<1>(GetParam()).value), log, tool.messages));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, NonFiniteInput,
    ::testing::Combine(::testing::ValuesIn(kToolCases), ::testing::ValuesIn(kBadNumbers)),
    [](const ::testing::TestParamInfo<std::tuple<ToolCase, BadNumber>>& info)
    { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

} // namespace

TEST(NonFiniteInputOther, InPlaceTransformsMeshShellAndSplineSamplingRefuseOnTheirOwnPaths)
{
    for (const BadNumber& bad : kBadNumbers)
    {
        const double x = bad.value;
        const ShapePtr cube = Cube();
        EXPECT_FALSE(AFeatureTools::ScaleInplace(cube, O, x)) << bad;
        EXPECT_FALSE(AFeatureTools::RotationInplace(cube, AMath::Quaternion(1, 0, x, 0))) << bad;
        EXPECT_FALSE(AFeatureTools::TranslateInplace(cube, Vector3(x, 0, 0))) << bad;
        EXPECT_TRUE(HasBox(cube, O, Vector3(10, 10, 10))) << bad;

        // The mesh shell leaves out a triangle it cannot make and keeps the others.
        const Vector3 points[] = {O, X, Y, Vector3(0, 0, 1), Vector3(x, 0, 1), Vector3(0, 1, 1)};
        const ShapePtr shell = ABrepToolsEx::MakeMeshShell(points, 6);
        ASSERT_TRUE(shell) << bad;
        EXPECT_EQ(CountOf(shell, TopAbs_FACE), 1) << bad;
        EXPECT_TRUE(HasBox(shell, O, Vector3(1, 1, 0))) << bad;

        const std::vector<Vector3> kept = {Vector3(9, 9, 9)};
        std::vector<Vector3> out = kept;
        EXPECT_FALSE(ACurveTools::SplineToSegments({O, Vector3(1, x, 0), Vector3(2, 0, 0)}, 4, out)) << bad;
        EXPECT_EQ(out, kept) << bad;
    }
}

TEST(NonFiniteInputOther, ProductsThatOverflowAreRefusedLikeTheirFactors)
{
    LogCapture log;
    const double huge = 1e300;
    EXPECT_FALSE(AFeatureTools::Extrude(Square(), huge, Vector3(0, 0, huge)));
    // Single precision holds the arc's radius: a finite distance beyond its range is refused.
    EXPECT_FALSE(ABrepTools::MakeArc(Vector3(1e39, 0, 0), Vector3(0, 1e39, 0), O));
    EXPECT_FALSE(ABrepToolsEx::MakeBox(Vector3(-huge * 1e8, 0, 0), Vector3(huge * 1e8, 0, 0), 1, 1));
    EXPECT_TRUE(log.Messages().empty());
}

// A shape whose geometry no finite box holds (a corner at NaN, or past the range of a double) was given
// the unit box, which the display took for a shape it could mesh: its box is the infinite one, and its
// reach is infinite, while a shape without end is bounded at the kernel's infinity and one merely huge is
// bounded there in its box but reaches as far as it does.
TEST(NonFiniteBox, ShapesThatNoFiniteBoxHoldsHaveNoFiniteBox)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double big = 1e100; // where the kernel bounds a box open in a direction
    TopoDS_Compound atNaN;
    BRep_Builder builder;
    builder.MakeCompound(atNaN);
    builder.Add(atNaN, BRepBuilderAPI_MakeVertex(gp_Pnt(0, std::nan(""), 0)).Shape());
    TopoDS_Compound empty;
    builder.MakeCompound(empty);
    const struct
    {
        const char* name;
        ShapePtr shape;
        bool finite;
        double minX, maxX; // of a finite box
        double reach;      // within a millionth of itself
    } rows[] = {
        {"a vertex at infinity", Wrap(BRepBuilderAPI_MakeVertex(gp_Pnt(inf, 1, 2)).Shape()), false, 0, 0,
         inf},
        {"a vertex at NaN", Wrap(atNaN), false, 0, 0, inf},
        {"a vertex at 1e300", Wrap(BRepBuilderAPI_MakeVertex(gp_Pnt(1e300, 1, 2)).Shape()), true, big, big,
         1e300},
        {"an edge on a whole line",
         Wrap(BRepBuilderAPI_MakeEdge(gp_Lin(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0))).Shape()), true, -big, big,
         big},
        {"a box", ABrepTools::MakeBox(O, Vector3(0, 0, 1), Vector3(10, 20, 30)), true, 0, 10, 30},
        {"an empty compound", Wrap(empty), true, 0, 1, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.shape);
        const AMath::AxisAlignedBox box = row.shape->GetBBox();
        EXPECT_EQ(row.finite, box.isFinite());
        EXPECT_EQ(!row.finite, box.isInfinite());
        if (row.finite)
        {
            EXPECT_NEAR(row.minX, box.getMinimum().x, 1e-6 * std::max(1.0, std::fabs(row.minX)));
            EXPECT_NEAR(row.maxX, box.getMaximum().x, 1e-6 * std::max(1.0, std::fabs(row.maxX)));
        }
        const double reach = row.shape->GetReach();
        if (std::isinf(row.reach))
            EXPECT_TRUE(std::isinf(reach)) << reach;
        else
            EXPECT_NEAR(row.reach, reach, 1e-6 * std::max(1.0, row.reach));
    }
}
