// The feature tools: what each operation builds, how each refuses, the pipe-shell modes and spline sampling.
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/ACurveTools.h>
#include <ZymGeomCore/AFeatureTools.h>
#include "GeomTestUtil.h"

#include <AMath/Math.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <functional>
#include <limits>

using namespace ZymCore;
using namespace GeomTest;
using AMath::Vector3;

namespace
{

const double kPi = AMath::Math::PI;
const double kSkip = std::numeric_limits<double>::quiet_NaN();

std::list<ShapePtr> List(std::initializer_list<ShapePtr> shapes)
{
    return std::list<ShapePtr>(shapes);
}

// A planar face in z = 0 from (x0, y0) to (x1, y1).
ShapePtr RectangleXY(double x0, double y0, double x1, double y1)
{
    return Wrap(BRepBuilderAPI_MakeFace(gp_Pln(), x0, x1, y0, y1).Shape());
}

// A planar face in y = 0 spanning x0..x1 and z0..z1, the profile of the revolutions about Z.
ShapePtr RectangleXZ(double x0, double x1, double z0, double z1)
{
    // The plane's X axis is world X and its Y axis world Z.
    const gp_Pln plane(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)));
    return Wrap(BRepBuilderAPI_MakeFace(plane, x0, x1, z0, z1).Shape());
}

ShapePtr SquareWire(double size)
{
    const Vector3 corners[] = {O, Vector3(size, 0, 0), Vector3(size, size, 0), Vector3(0, size, 0)};
    return ABrepTools::MakePolygon(corners, 4);
}

ShapePtr Cube(double size)
{
    return BoxBetween(O, Vector3(size, size, size));
}

// The box over the right half of Cube(10) and as far again beyond it.
ShapePtr RightBox()
{
    return BoxBetween(Vector3(5, 0, 0), Vector3(15, 10, 10));
}

ShapePtr CylinderLateralFace()
{
    return Wrap(BRepPrimAPI_MakeCylinder(2, 5).Face());
}

// A circle of the radius in the plane z = height.
ShapePtr CircleAt(double height, double radius)
{
    return ABrepTools::MakeCircle(Vector3(0, 0, height), radius, Z);
}

// A sweep along the Z axis from 0 to 20 of a circle of radius 2 about it.
APipeShellParam StraightPipe(int mode)
{
    APipeShellParam param;
    param.m_Spine = ABrepTools::MakeLine(O, Vector3(0, 0, 20));
    param.m_Mode = mode;
    APipeShellParam::SectionProfile profile;
    profile.m_Profile = CircleAt(0, 2);
    param.AddProfile(profile);
    return param;
}

ShapePtr Pipe(int mode, const std::function<void(APipeShellParam&)>& adjust)
{
    APipeShellParam param = StraightPipe(mode);
    adjust(param);
    return AFeatureTools::MakePipeShell(param);
}

// The volume of a cube of the side with every edge rounded by the radius.
double RoundedCubeVolume(double side, double r)
{
    const double core = side - 2 * r;
    return core * core * core + 6 * r * core * core + 3 * kPi * r * r * core + 4.0 / 3.0 * kPi * r * r * r;
}

// One operation that must succeed: kind, checker verdict, box, volume and faces where they are exact.
struct BuildCase
{
    const char* name;
    std::function<ShapePtr()> make;
    TopoShapeType kind;
    Vector3 min, max;
    double boxTolerance;
    double volume; // kSkip when the result encloses none
    double volumeTolerance;
    int faces; // -1 when the count depends on the kernel's release
    int solids;
};

std::ostream& operator<<(std::ostream& out, const BuildCase& c)
{
    return out << c.name;
}

// Revolutions of the ring profile x 5..10, z 0..2 about Z.
const double kRingVolume = kPi * (100 - 25) * 2;
ShapePtr Ring(double angle)
{
    return AFeatureTools::Revol(RectangleXZ(5, 10, 0, 2), O, Z, angle);
}

const BuildCase kBuildCases[] = {
    {"ExtrudeScalesByTheDirectionLength",
     [] { return AFeatureTools::Extrude(RectangleXY(0, 0, 10, 10), 10, Z * 2); }, TOPO_SOLID, O,
     Vector3(10, 10, 20), 1e-6, 2000, 1e-6, 6, 1},
    {"ExtrudeAWireGivesAShell", [] { return AFeatureTools::Extrude(SquareWire(4), 3, Vector3(0, 0, -1)); },
     TOPO_SHELL, Vector3(0, 0, -3), Vector3(4, 4, 0), 1e-6, kSkip, 0, 4, 0},
    {"ExtrudeAnEdgeGivesAFace", [] { return AFeatureTools::Extrude(ABrepTools::MakeLine(O, X), 3, Y); },
     TOPO_FACE, O, Vector3(1, 3, 0), 1e-6, kSkip, 0, 1, 0},
    {"RevolAtZeroIsTheFullTurn", [] { return Ring(0); }, TOPO_SOLID, Vector3(-10, -10, 0), Vector3(10, 10, 2),
     1e-6, kRingVolume, 1e-6, 4, 1},
    {"RevolAboveTwoPiIsTheFullTurn", [] { return Ring(7); }, TOPO_SOLID, Vector3(-10, -10, 0),
     Vector3(10, 10, 2), 1e-6, kRingVolume, 1e-6, 4, 1},
    {"RevolNegativeIsTheFullTurn", [] { return Ring(-kPi / 2); }, TOPO_SOLID, Vector3(-10, -10, 0),
     Vector3(10, 10, 2), 1e-6, kRingVolume, 1e-6, 4, 1},
    {"RevolByExactlyTwoPi", [] { return Ring(2 * kPi); }, TOPO_SOLID, Vector3(-10, -10, 0),
     Vector3(10, 10, 2), 1e-6, kRingVolume, 1e-6, -1, 1},
    {"RevolByAQuarterTurnInRadians", [] { return Ring(kPi / 2); }, TOPO_SOLID, O, Vector3(10, 10, 2), 1e-6,
     kRingVolume / 4, 1e-6, 6, 1},
    {"RevolBySmallestAngle", [] { return Ring(0.01); }, TOPO_SOLID, Vector3(5 * std::cos(0.01), 0, 0),
     Vector3(10, 10 * std::sin(0.01), 2), 1e-6, kRingVolume * 0.01 / (2 * kPi), 1e-9, 6, 1},
    {"BooleanFuse", [] { return AFeatureTools::Boolean(Cube(10), RightBox(), BOOLEAN_FUSE); }, TOPO_COMPOUND,
     O, Vector3(15, 10, 10), 1e-6, 1500, 1e-6, -1, 1},
    {"BooleanCommon", [] { return AFeatureTools::Boolean(Cube(10), RightBox(), BOOLEAN_COMMON); },
     TOPO_COMPOUND, Vector3(5, 0, 0), Vector3(10, 10, 10), 1e-6, 500, 1e-6, 6, 1},
    {"BooleanCutRemovesTheSecondFromTheFirst",
     [] { return AFeatureTools::Boolean(Cube(10), RightBox(), BOOLEAN_CUT); }, TOPO_COMPOUND, O,
     Vector3(5, 10, 10), 1e-6, 500, 1e-6, 6, 1},
    {"BooleanCutTheOtherWay", [] { return AFeatureTools::Boolean(RightBox(), Cube(10), BOOLEAN_CUT); },
     TOPO_COMPOUND, Vector3(10, 0, 0), Vector3(15, 10, 10), 1e-6, 500, 1e-6, 6, 1},
    // The fillet and chamfer builders hand back a compound holding the one solid.
    {"FilletRoundsEveryEdgeOfASolid", [] { return AFeatureTools::Fillet(Cube(10), 1); }, TOPO_COMPOUND, O,
     Vector3(10, 10, 10), 1e-3, RoundedCubeVolume(10, 1), 0.05, 26, 1},
    {"ChamferCutsEveryEdge", [] { return AFeatureTools::Chamfer(Cube(10), 1, 2); }, TOPO_COMPOUND, O,
     Vector3(10, 10, 10), 1e-6, kSkip, 0, 26, 1},
    {"LoftSolidThroughTwoCircles",
     [] {
         return AFeatureTools::MakeLoft(List({CircleAt(0, 5), CircleAt(10, 5)}), true);
     },
     TOPO_SOLID, Vector3(-5, -5, 0), Vector3(5, 5, 10), 1e-3, kPi * 25 * 10, 1e-3, 3, 1},
    {"LoftShellThroughTwoCircles",
     [] {
         return AFeatureTools::MakeLoft(List({CircleAt(0, 5), CircleAt(10, 5)}), false);
     },
     TOPO_SHELL, Vector3(-5, -5, 0), Vector3(5, 5, 10), 1e-3, kSkip, 0, 1, 0},
    {"LoftTakesAnEdgeAsASection",
     []
     {
         const ShapePtr circle = CircleAt(10, 2);
         TopExp_Explorer edge(Occ(circle), TopAbs_EDGE);
         return AFeatureTools::MakeLoft(List({CircleAt(0, 4), Wrap(edge.Current())}), true);
     },
     TOPO_SOLID, Vector3(-4, -4, 0), Vector3(4, 4, 10), 1e-3, kPi * 10 / 3 * (16 + 8 + 4), 1e-3, 3, 1},
    {"SurfaceSectionOfTwoBoxes",
     [] { return AFeatureTools::SurfaceSection(Cube(10), BoxBetween(Vector3(5, 2, 2), Vector3(15, 8, 8))); },
     TOPO_WIRE, Vector3(10, 2, 2), Vector3(10, 8, 8), 1e-6, kSkip, 0, 0, 0},
};

class FeatureBuild : public ::testing::TestWithParam<BuildCase>
{
};

TEST_P(FeatureBuild, BuildsAValidShapeOfTheKindBoxAndVolume)
{
    const BuildCase& c = GetParam();
    LogCapture log;
    const ShapePtr shape = c.make();
    ASSERT_TRUE(IsValidShape(shape, c.kind));
    EXPECT_TRUE(HasBox(shape, c.min, c.max, c.boxTolerance));
    if (!std::isnan(c.volume))
    {
        EXPECT_TRUE(HasVolume(shape, c.volume, c.volumeTolerance));
    }
    if (c.faces >= 0)
    {
        EXPECT_EQ(CountOf(shape, TopAbs_FACE), c.faces);
    }
    EXPECT_EQ(CountOf(shape, TopAbs_SOLID), c.solids);
    EXPECT_TRUE(log.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Features, FeatureBuild, ::testing::ValuesIn(kBuildCases), CaseName());

const FailureCase kFailureCases[] = {
    {"BooleanOfAnUnknownType",
     [] { return AFeatureTools::Boolean(Cube(1), Cube(2), static_cast<ABooleanOp>(3)); },
     {"Invalid Boolean type!"}},
    {"BooleanWithoutASecondShape",
     [] { return AFeatureTools::Boolean(Cube(1), ShapePtr(), BOOLEAN_FUSE); },
     {}},
    {"ExtrudeAlongNothing", [] { return AFeatureTools::Extrude(RectangleXY(0, 0, 1, 1), 10, O); }, {}},
    {"ExtrudeByZero", [] { return AFeatureTools::Extrude(RectangleXY(0, 0, 1, 1), 0, Z); }, {}},
    {"ExtrudeWithoutAShape", [] { return AFeatureTools::Extrude(ShapePtr(), 1, Z); }, {}},
    {"RevolAboutAZeroAxis", [] { return AFeatureTools::Revol(RectangleXZ(5, 10, 0, 2), O, O, 1); }, {}},
    {"FilletOfAWire", [] { return AFeatureTools::Fillet(SquareWire(10), 1); }, {}},
    {"FilletOfAnEdge", [] { return AFeatureTools::Fillet(ABrepTools::MakeLine(O, X), 1); }, {}},
    {"FilletOfAVertex", [] { return AFeatureTools::Fillet(ABrepTools::MakeVertex(O), 1); }, {}},
    {"FilletOfACurvedFace", [] { return AFeatureTools::Fillet(CylinderLateralFace(), 1); }, {}},
    {"FilletOfAFaceTooLarge", [] { return AFeatureTools::Fillet(RectangleXY(0, 0, 10, 10), 20); }, {}},
    {"FilletOfANullHandle", [] { return AFeatureTools::Fillet(std::make_shared<ATopoShape>(), 1); }, {}},
    {"ChamferOfAnEdgeWithoutAFace",
     [] { return AFeatureTools::Chamfer(ABrepTools::MakeLine(O, X), 1, 1); },
     {}},
    {"LoftOfOneSection", [] { return AFeatureTools::MakeLoft(List({CircleAt(0, 1)}), true); }, {}},
    {"LoftOfNothing", [] { return AFeatureTools::MakeLoft({}, false); }, {}},
    // The kernel's loft makes a "solid" of open sections that its checker refuses.
    {"SolidLoftOfOpenSections",
     []
     {
         const Vector3 low[] = {O, Vector3(1, 0, 0), Vector3(1, 1, 0)};
         const Vector3 high[] = {Vector3(0, 0, 5), Vector3(1, 0, 5), Vector3(1, 1, 5)};
         return AFeatureTools::MakeLoft(
             List({ABrepTools::MakePolyline(low, 3), ABrepTools::MakePolyline(high, 3)}), true);
     },
     {}},
    {"LoftLeftWithOneSection",
     [] {
         return AFeatureTools::MakeLoft(List({CircleAt(0, 1), ShapePtr()}), true);
     },
     {"section 2 is empty"}},
    {"PipeOfAnOpenProfile",
     []
     {
         return Pipe(0, [](APipeShellParam& p)
                     { p.m_Profiles.front().m_Profile = ABrepTools::MakeArc(X * 2, Y * 2, O); });
     },
     {}},
    {"PipeWithoutProfiles", [] { return Pipe(0, [](APipeShellParam& p) { p.m_Profiles.clear(); }); }, {""}},
    {"PipeWithOnlyAnEmptyProfile",
     [] { return Pipe(0, [](APipeShellParam& p) { p.m_Profiles.front().m_Profile.reset(); }); },
     {""}},
    {"PipeMode3WithoutSupport", [] { return Pipe(3, [](APipeShellParam&) {}); }, {""}},
    {"PipeMode4WithoutAuxiliaryPath", [] { return Pipe(4, [](APipeShellParam&) {}); }, {""}},
    {"PipeMode4WithAFaceAsAuxiliaryPath",
     [] { return Pipe(4, [](APipeShellParam& p) { p.m_Auxiliary = RectangleXY(0, 0, 1, 1); }); },
     {}},
    {"PipeAlongAFace",
     [] { return Pipe(0, [](APipeShellParam& p) { p.m_Spine = RectangleXY(0, 0, 1, 1); }); },
     {}},
    {"PipeWithoutASpine", [] { return Pipe(0, [](APipeShellParam& p) { p.m_Spine.reset(); }); }, {}},
    {"PipeWithAProfilePlacedOffThePathsVertices",
     []
     {
         return Pipe(0,
                     [](APipeShellParam& p)
                     {
                         p.m_Profiles.front().m_UseLocation = true;
                         p.m_Profiles.front().m_Location = Vector3(0, 0, 10);
                     });
     },
     {}},
    {"PipeMode1WithAZeroDirection",
     [] { return Pipe(1, [](APipeShellParam& p) { p.m_Direction = O; }); },
     {}},
    {"SurfaceSectionOfDisjointBoxes",
     [] { return AFeatureTools::SurfaceSection(Cube(1), BoxBetween(Vector3(5, 5, 5), Vector3(6, 6, 6))); },
     {}},
};

class FeatureRefusal : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(FeatureRefusal, GivesTheEmptyPointerWithTheListedMessages)
{
    const FailureCase& c = GetParam();
    LogCapture log;
    const ShapePtr shape = c.make();
    EXPECT_TRUE(FailedWith(shape, log, c.messages));
}

INSTANTIATE_TEST_SUITE_P(Features, FeatureRefusal, ::testing::ValuesIn(kFailureCases), CaseName());

// The pipe-shell modes, each sweeping the circle of radius 2 along the Z axis from 0 to 20: a
// straight path leaves every orientation mode the same cylinder. Modes that approximate the swept
// surface get a box bounded by its control points, hence a looser tolerance there.
struct PipeModeCase
{
    const char* name;
    int mode;
    std::function<void(APipeShellParam&)> adjust;
    double boxTolerance = 1e-3;
    double volumeTolerance = 1e-3;
};

std::ostream& operator<<(std::ostream& out, const PipeModeCase& c)
{
    return out << c.name;
}

const PipeModeCase kPipeModes[] = {
    {"Frenet", 0, [](APipeShellParam&) {}},
    {"FixedFrame", 1,
     [](APipeShellParam& p)
     {
         p.m_Location = O;
         p.m_Direction = Z;
     }},
    {"ConstantBinormal", 2, [](APipeShellParam& p) { p.m_Direction = X; }},
    {"SupportShape", 3, [](APipeShellParam& p) { p.m_Auxiliary = RectangleXZ(0, 5, 0, 20); }},
    {"AuxiliaryPath", 4,
     [](APipeShellParam& p)
     {
         p.m_Auxiliary = ABrepTools::MakeLine(Vector3(3, 0, 0), Vector3(3, 0, 20));
         p.m_CurvilinearEquivalence = true;
     },
     4.0},
    // Keeping contact with the auxiliary path moves the section: only the solid and its rough size
    // are the kernel's contract.
    {"AuxiliaryPathKeepingContact", 4,
     [](APipeShellParam& p)
     {
         p.m_Auxiliary = ABrepTools::MakeLine(Vector3(2, 0, 0), Vector3(2, 0, 20));
         p.m_KeepContact = true;
     },
     kSkip, 0.05 * kPi * 4 * 20},
    {"UnknownModeKeepsTheDefault", 9, [](APipeShellParam&) {}},
    {"SpineAsAWire", 0,
     [](APipeShellParam& p) { p.m_Spine = ABrepTools::MakeWire(List({ABrepTools::MakeLine(O, Z * 20)})); }},
    {"ProfilePlacedAtTheStart", 0,
     [](APipeShellParam& p)
     {
         p.m_Profiles.front().m_UseLocation = true;
         p.m_Profiles.front().m_Location = O;
     }},
};

class PipeShellMode : public ::testing::TestWithParam<PipeModeCase>
{
};

TEST_P(PipeShellMode, SweepsTheCircleIntoACylinder)
{
    const PipeModeCase& c = GetParam();
    LogCapture log;
    const ShapePtr pipe = Pipe(c.mode, c.adjust);
    ASSERT_TRUE(IsValidShape(pipe, TOPO_SOLID));
    if (!std::isnan(c.boxTolerance))
    {
        EXPECT_TRUE(HasBox(pipe, Vector3(-2, -2, 0), Vector3(2, 2, 20), c.boxTolerance));
    }
    EXPECT_TRUE(HasVolume(pipe, kPi * 4 * 20, c.volumeTolerance));
    EXPECT_TRUE(log.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Features, PipeShellMode, ::testing::ValuesIn(kPipeModes), CaseName());

// The modes again, sweeping the circle of radius 2 along a quarter circle of radius 20 about Z from
// (20, 0, 0) to (0, 20, 0): on a curved path they turn the section differently. A section that
// stays normal to the path sweeps the quarter torus, 4 pi * (pi / 2 * 20). A section whose normal n
// is held elsewhere sweeps the disc's area times the path's advance along n, the integral of |t . n|.
const double kQuarterTorus = kPi * 4 * (kPi / 2 * 20);

struct CurvedPipeCase
{
    const char* name;
    int mode;
    std::function<void(APipeShellParam&)> adjust;
    double volume;
};

std::ostream& operator<<(std::ostream& out, const CurvedPipeCase& c)
{
    return out << c.name;
}

ShapePtr QuarterArc(double radius, double z)
{
    const double half = radius / std::sqrt(2.0);
    return ABrepTools::MakeArc3Pts(Vector3(radius, 0, z), Vector3(0, radius, z), Vector3(half, half, z));
}

const CurvedPipeCase kCurvedPipeModes[] = {
    {"Frenet", 0, [](APipeShellParam&) {}, kQuarterTorus},
    // The section keeps its first normal, the path's first tangent +Y: it advances 20 along it.
    {"FixedFrame", 1,
     [](APipeShellParam& p)
     {
         p.m_Location = O;
         p.m_Direction = Z;
     },
     kPi * 4 * 20},
    // The section's normal is the tangent made normal to the binormal b = (1, 0, 1) / sqrt 2; along
    // t = (-sin a, cos a, 0) that gives |t . n| = sqrt(1 - sin^2 a / 2), whose integral over the
    // quarter turn is the complete elliptic integral E(1 / sqrt 2).
    {"ConstantBinormal", 2, [](APipeShellParam& p) { p.m_Direction = Vector3(1, 0, 1); },
     kPi * 4 * 20 * std::comp_ellint_2(1 / std::sqrt(2.0))},
    // The binormal of the path itself leaves the section normal to the path.
    {"ConstantBinormalOfThePathsPlane", 2, [](APipeShellParam& p) { p.m_Direction = Z; }, kQuarterTorus},
    {"SupportPlaneOfThePath", 3, [](APipeShellParam& p) { p.m_Auxiliary = RectangleXY(-50, -50, 50, 50); },
     kQuarterTorus},
    {"AuxiliaryPathAlongside", 4, [](APipeShellParam& p) { p.m_Auxiliary = QuarterArc(25, 0); },
     kQuarterTorus},
    {"UnknownModeKeepsTheDefault", 9, [](APipeShellParam&) {}, kQuarterTorus},
};

class PipeShellModeOnACurve : public ::testing::TestWithParam<CurvedPipeCase>
{
};

TEST_P(PipeShellModeOnACurve, TurnsTheSectionAsTheModeSays)
{
    const CurvedPipeCase& c = GetParam();
    APipeShellParam param;
    param.m_Spine = QuarterArc(20, 0);
    param.m_Mode = c.mode;
    APipeShellParam::SectionProfile profile;
    profile.m_Profile = ABrepTools::MakeCircle(Vector3(20, 0, 0), 2, Y);
    param.AddProfile(profile);
    c.adjust(param);
    LogCapture log;
    const ShapePtr pipe = AFeatureTools::MakePipeShell(param);
    ASSERT_TRUE(IsValidShape(pipe, TOPO_SOLID));
    EXPECT_TRUE(HasVolume(pipe, c.volume, 0.05));
    EXPECT_TRUE(log.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Features, PipeShellModeOnACurve, ::testing::ValuesIn(kCurvedPipeModes), CaseName());

} // namespace

TEST(FeatureRevol, AProfileOnTheAxisGivesANullHandleNotAnEmptyPointer)
{
    // The X axis, about which the face is turned, runs through the face.
    const ShapePtr revolved = AFeatureTools::Revol(RectangleXZ(-5, 5, -1, 2), O, X, 0);
    ASSERT_TRUE(revolved);
    EXPECT_TRUE(revolved->IsNull());
}

TEST(FeatureFillet, RoundsEachCornerOfAFaceWithTheRadius)
{
    const ShapePtr rounded = AFeatureTools::Fillet(RectangleXY(0, 0, 10, 10), 1);
    ASSERT_TRUE(IsValidShape(rounded, TOPO_FACE));
    EXPECT_TRUE(HasTopology(rounded, 1, 8, 8));
    EXPECT_NEAR(AreaOf(rounded), 100 - 4 * (1 - kPi / 4), 1e-6);
}

TEST(FeatureChamfer, CutsEveryEdgeByBothDistances)
{
    // Equal distances make the result independent of which face comes first: every edge loses a
    // prism of section d * d / 2 between the corners, and each corner, cut by a triangle, 5/6 d^3.
    // The tolerance leaves the kernel room in how it closes a corner.
    const ShapePtr even = AFeatureTools::Chamfer(Cube(10), 1, 1);
    ASSERT_TRUE(IsValidShape(even, TOPO_COMPOUND));
    const double d = 1, a = 10;
    EXPECT_TRUE(
        HasVolume(even, a * a * a - 12 * (d * d / 2) * (a - 2 * d) - 8 * (5.0 / 6.0 * d * d * d), 1.0));

    // Unequal distances remove more than the smaller and less than the larger even chamfer.
    const ShapePtr uneven = AFeatureTools::Chamfer(Cube(10), 1, 2);
    ASSERT_TRUE(IsValidShape(uneven, TOPO_COMPOUND));
    const ShapePtr wide = AFeatureTools::Chamfer(Cube(10), 2, 2);
    ASSERT_TRUE(wide);
    EXPECT_LT(VolumeOf(uneven), VolumeOf(even));
    EXPECT_GT(VolumeOf(uneven), VolumeOf(wide));
}

TEST(FeatureChamfer, TheFirstDistanceLiesOnTheFirstFaceOfEachEdge)
{
    // A box 10 x 20 x 30 lists its faces as x = 0, x = 10, y = 0, y = 20, z = 0, z = 30: an edge's
    // first face is its face across X where it has one, else its face across Y. Each face keeps
    // the rectangle inside the distances measured on it: faces across X lose 1 at every edge,
    // faces across Z lose 2, faces across Y lose 2 at their edges with X faces and 1 at those with Z.
    const ShapePtr chamfered = AFeatureTools::Chamfer(BoxBetween(O, Vector3(10, 20, 30)), 1, 2);
    ASSERT_TRUE(IsValidShape(chamfered, TOPO_COMPOUND));
    EXPECT_TRUE(HasBox(chamfered, O, Vector3(10, 20, 30), 1e-6));
    const std::pair<Vector3, Vector3> kept[] = {
        {Vector3(0, 1, 1), Vector3(0, 19, 29)}, {Vector3(10, 1, 1), Vector3(10, 19, 29)},
        {Vector3(2, 0, 1), Vector3(8, 0, 29)},  {Vector3(2, 20, 1), Vector3(8, 20, 29)},
        {Vector3(2, 2, 0), Vector3(8, 18, 0)},  {Vector3(2, 2, 30), Vector3(8, 18, 30)},
    };
    for (const auto& face : kept)
    {
        int found = 0;
        for (TopExp_Explorer f(Occ(chamfered), TopAbs_FACE); f.More(); f.Next())
            found += HasBox(Wrap(f.Current()), face.first, face.second, 1e-6) ? 1 : 0;
        EXPECT_EQ(found, 1) << Str(face.first) << " - " << Str(face.second);
    }
    // The other way round the faces keep other rectangles and the corners cut other volumes.
    const ShapePtr swapped = AFeatureTools::Chamfer(BoxBetween(O, Vector3(10, 20, 30)), 2, 1);
    ASSERT_TRUE(IsValidShape(swapped, TOPO_COMPOUND));
    EXPECT_GT(std::fabs(VolumeOf(chamfered) - VolumeOf(swapped)), 0.5);
}

// A union of two boxes keeps the faces of its operands that lie in one plane apart, along edges across
// which no bevel or rounding runs: its chamfer failed at any distance. The chamfer and the fillet merge
// such faces first, so that the union bevels and rounds as the same L extruded from its profile does,
// and the union given stays as it was.
TEST(FeatureChamfer, BevelsAndRoundsAUnionOfBoxesAsTheSameSolidExtruded)
{
    const ShapePtr fused = AFeatureTools::Boolean(BoxBetween(O, Vector3(30, 10, 10)),
                                                  BoxBetween(O, Vector3(10, 10, 30)), BOOLEAN_FUSE);
    ASSERT_TRUE(fused);
    const int fusedFaces = CountOf(fused, TopAbs_FACE);
    const Vector3 profile[] = {
        O, Vector3(30, 0, 0), Vector3(30, 0, 10), Vector3(10, 0, 10), Vector3(10, 0, 30), Vector3(0, 0, 30)};
    const ShapePtr extruded =
        AFeatureTools::Extrude(ABrepTools::MakeFace(ABrepTools::MakePolygon(profile, 6)), 10, Y);
    ASSERT_TRUE(extruded);
    // The operands' sides that lie in the L's sides split them.
    ASSERT_GT(fusedFaces, CountOf(extruded, TopAbs_FACE));
    const struct
    {
        const char* name;
        std::function<ShapePtr(const ShapePtr&)> make;
    } cases[] = {
        {"a chamfer of 0.1", [](const ShapePtr& l) { return AFeatureTools::Chamfer(l, 0.1, 0.1); }},
        {"a chamfer of 1.5", [](const ShapePtr& l) { return AFeatureTools::Chamfer(l, 1.5, 1.5); }},
        {"a fillet of 0.1", [](const ShapePtr& l) { return AFeatureTools::Fillet(l, 0.1); }},
        {"a fillet of 1.5", [](const ShapePtr& l) { return AFeatureTools::Fillet(l, 1.5); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const ShapePtr ofUnion = c.make(fused);
        const ShapePtr ofExtrusion = c.make(extruded);
        ASSERT_TRUE(IsValidShape(ofExtrusion, TOPO_COMPOUND));
        ASSERT_TRUE(IsValidShape(ofUnion, TOPO_COMPOUND)) << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(CountOf(ofUnion, TopAbs_FACE), CountOf(ofExtrusion, TopAbs_FACE));
        EXPECT_TRUE(HasVolume(ofUnion, VolumeOf(ofExtrusion), 1e-6 * VolumeOf(ofExtrusion)));
        EXPECT_TRUE(HasBox(ofUnion, O, Vector3(30, 10, 30), 1e-6));
        EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(CountOf(fused, TopAbs_FACE), fusedFaces);
        EXPECT_TRUE(HasVolume(fused, 5000, 1e-6));
    }
}

TEST(FeatureLoft, SkipsAndReportsSectionsItCannotUse)
{
    LogCapture log;
    const ShapePtr loft = AFeatureTools::MakeLoft(List({CircleAt(0, 5), ShapePtr(), RectangleXY(0, 0, 1, 1),
                                                        std::make_shared<ATopoShape>(), CircleAt(10, 5)}),
                                                  true);
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"section 2 is empty", "section 3 is a face, not a wire or an edge",
                                        "section 4 is empty"}));
    ASSERT_TRUE(IsValidShape(loft, TOPO_SOLID));
    EXPECT_TRUE(HasVolume(loft, kPi * 25 * 10, 1e-3));
}

TEST(FeaturePipeShell, SkipsAnEmptyProfileAfterReportingIt)
{
    LogCapture log;
    const ShapePtr pipe =
        Pipe(0, [](APipeShellParam& p) { p.m_Profiles.push_front(APipeShellParam::SectionProfile()); });
    EXPECT_EQ(log.Messages(), std::vector<std::string>{""});
    ASSERT_TRUE(IsValidShape(pipe, TOPO_SOLID));
    EXPECT_TRUE(HasVolume(pipe, kPi * 4 * 20, 1e-3));
}

TEST(FeaturePipeShell, FollowsACurvedPath)
{
    // A quarter circle of radius 20 about the Z axis, swept by a circle of radius 2: a quarter torus.
    APipeShellParam param;
    const double half = 20 / std::sqrt(2.0);
    param.m_Spine = ABrepTools::MakeArc3Pts(Vector3(20, 0, 0), Vector3(0, 20, 0), Vector3(half, half, 0));
    APipeShellParam::SectionProfile profile;
    // The section stands at the start of the path, normal to it.
    profile.m_Profile = ABrepTools::MakeCircle(Vector3(20, 0, 0), 2, Y);
    param.AddProfile(profile);
    const ShapePtr pipe = AFeatureTools::MakePipeShell(param);
    ASSERT_TRUE(IsValidShape(pipe, TOPO_SOLID));
    EXPECT_TRUE(HasVolume(pipe, kPi * 4 * (kPi / 2 * 20), 0.05));
    // The box of a swept surface is bounded by its control points, hence the loose tolerance.
    EXPECT_TRUE(HasBox(pipe, Vector3(0, 0, -2), Vector3(22, 22, 2), 2.0));
}

// A face is swept whole, its holes with it, into a solid; the pipe takes it alone and in the default
// orientation only.
TEST(FeaturePipeShell, SweepsAFaceWithItsHolesIntoASolid)
{
    const ShapePtr disc = ABrepTools::MakeFace(CircleAt(0, 2));
    BRepBuilderAPI_MakeFace holed(TopoDS::Face(Occ(disc)));
    holed.Add(TopoDS::Wire(Occ(CircleAt(0, 1)).Reversed()));
    const ShapePtr ring = Wrap(holed.Shape());
    struct Case
    {
        const char* name;
        std::function<void(APipeShellParam&)> adjust;
        // 0 when the sweep fails.
        double volume;
    };
    const Case cases[] = {
        {"a disc", [&](APipeShellParam& p) { p.m_Profiles.front().m_Profile = disc; }, kPi * 4 * 20},
        {"a ring", [&](APipeShellParam& p) { p.m_Profiles.front().m_Profile = ring; }, kPi * 3 * 20},
        {"a disc in a fixed frame",
         [&](APipeShellParam& p)
         {
             p.m_Mode = 1;
             p.m_Direction = Z;
             p.m_Profiles.front().m_Profile = disc;
         },
         0},
        {"a disc placed on the path",
         [&](APipeShellParam& p)
         {
             p.m_Profiles.front().m_Profile = disc;
             p.m_Profiles.front().m_UseLocation = true;
         },
         0},
        {"a disc after a circle",
         [&](APipeShellParam& p)
         {
             APipeShellParam::SectionProfile face;
             face.m_Profile = disc;
             p.AddProfile(face);
         },
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const ShapePtr pipe = Pipe(0, c.adjust);
        EXPECT_TRUE(log.Messages().empty());
        if (c.volume == 0)
        {
            EXPECT_EQ(pipe, nullptr);
            continue;
        }
        ASSERT_TRUE(IsValidShape(pipe, TOPO_SOLID));
        EXPECT_TRUE(HasVolume(pipe, c.volume, 1e-3));
        EXPECT_TRUE(HasBox(pipe, Vector3(-2, -2, 0), Vector3(2, 2, 20), 1e-3));
    }
}

TEST(FeatureParam, ADefaultProfileHasNoShapeAndNoFlags)
{
    const APipeShellParam param;
    EXPECT_EQ(param.m_Mode, 0);
    EXPECT_FALSE(param.m_Spine);
    EXPECT_TRUE(param.m_Profiles.empty());
    const APipeShellParam::SectionProfile profile;
    EXPECT_FALSE(profile.m_Profile || profile.m_WithContact || profile.m_WithCorrection ||
                 profile.m_UseLocation);
}

TEST(CurveSplineToSegments, SamplesFromTheFirstToTheLastPointReplacingTheOutput)
{
    const std::vector<Vector3> points = {O, Vector3(1, 1, 0), Vector3(2, 0, 0)};
    std::vector<Vector3> out(10, Vector3(9, 9, 9));
    ASSERT_TRUE(ACurveTools::SplineToSegments(points, 2, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(Near(out[0], points[0], 1e-9)) << Str(out[0]);
    // The points are symmetric, so the middle of the parameter range is the middle point.
    EXPECT_TRUE(Near(out[1], points[1], 1e-9)) << Str(out[1]);
    EXPECT_TRUE(Near(out[2], points[2], 1e-9)) << Str(out[2]);

    ASSERT_TRUE(ACurveTools::SplineToSegments(points, 7, out));
    EXPECT_EQ(out.size(), 8u);
    EXPECT_TRUE(Near(out.back(), points.back(), 1e-9)) << Str(out.back());
}

TEST(CurveSplineToSegments, RefusesLeavingTheOutputAsItWas)
{
    const std::vector<Vector3> kept = {Vector3(9, 9, 9)};
    struct Case
    {
        const char* name;
        std::vector<Vector3> points;
        int segments;
    };
    const Case cases[] = {
        {"TwoPoints", {O, X}, 4},
        {"OneSegment", {O, X, Y}, 1},
        {"NoSegments", {O, X, Y}, 0},
        {"CoincidentPoints", {O, O, O}, 4},
    };
    for (const Case& c : cases)
    {
        std::vector<Vector3> out = kept;
        EXPECT_FALSE(ACurveTools::SplineToSegments(c.points, c.segments, out)) << c.name;
        EXPECT_EQ(out, kept) << c.name;
    }
}
