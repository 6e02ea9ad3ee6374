// Camera operator: standard views, fitting, zoom steps, walking, orbit thresholds and a minimised view.
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>

#include <AMath/Math.h>
#include <AMath/Matrix4.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace ZymCore;
using AMath::Vector2;
using AMath::Vector3;

namespace
{

// Absolute tolerance for positions and directions held in world units; screen positions use the
// looser default of the Vector2 overload.
const double Tol = 1e-5;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, double tol = Tol)
{
    // The length of the difference is one bound for all three axes together. A NaN in either
    // vector makes the comparison false, so a broken camera fails here instead of slipping
    // through.
    if ((actual - expected).length() <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, double tol = 1e-3)
{
    // Each axis is compared on its own, in pixels: by default a point may be off by a thousandth
    // of a pixel both across and down. NaN fails here too.
    if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Detects a division by a zero window size or zero rectangle, which would leave NaN or infinity in
// some entry of the view matrix.
bool AllFinite(const AMath::Matrix4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m[r][c]))
                return false;
    return true;
}

// An orthographic 200 x 100 view, 50 world units wide, looking along +y at (1, 2, 3) from 10 away.
class CameraOperatorTest : public ::testing::Test
{
protected:
    // The operator keeps working on the fixture's own camera and viewport through the pointers
    // given here. Members are built in the order of their declaration, so op has to stay declared
    // after both.
    CameraOperatorTest() : viewport(0, 0, 200, 100), op(&camera, &viewport)
    {
        // Zoom 1 is the base of the zoom factors expected below, such as 0.8 after 100 viewport
        // steps of 0.002.
        viewport.SetZoom(1.0f);
        viewport.UpdateProjectionMatrix();
        op.InitializeCamera(Vector3(1, -8, 3), target);
    }

    // Recomputes the point looked at from the camera alone. After the constructor this is (1, -8,
    // 3) + (0, 1, 0) * 10 = (1, 2, 3), the same as the target member; a test that moves the camera
    // compares the two.
    Vector3 Target() const { return camera.Position() + camera.Direction() * camera.TargetDistance(); }
    Vector2 Screen(const Vector3& p) const { return GrphUtil::WorldPoint2ScreenPoint(p, camera, viewport); }
    // The world point seen at the pixel, on the plane through the target.
    Vector3 World(double x, double y) const
    {
        // The pixel is cut to whole numbers, so callers pass whole pixels; a fraction would give
        // the world point of a neighbouring position.
        const AMath::Ray ray = GrphUtil::ComputeScreenRay(int(x), int(y), camera, viewport);
        const Vector3 d = ray.getDirection();
        // Projects the way from the ray's origin to the target onto the ray direction, which gives
        // the distance to walk along the ray. With parallel rays this ends on the plane through
        // the target that faces the camera.
        return ray.getOrigin() + d * (Target() - ray.getOrigin()).dotProduct(d);
    }

    const Vector3 target{1, 2, 3};
    ACamera camera;
    AViewport viewport;
    ACameraOperator op;
};

TEST_F(CameraOperatorTest, InitializeCameraLooksAtTheTargetWithWorldZUp)
{
    EXPECT_TRUE(Near(camera.Position(), Vector3(1, -8, 3)));
    EXPECT_TRUE(Near(camera.Direction(), Vector3::UNIT_Y));
    EXPECT_TRUE(Near(camera.Up(), Vector3::UNIT_Z));
    EXPECT_FLOAT_EQ(camera.TargetDistance(), 10.0f);
    EXPECT_TRUE(Near(Target(), target));
}

TEST_F(CameraOperatorTest, InitializeCameraStraightDownUsesYUpAndRefusesAZeroDistance)
{
    // The view direction is now parallel to world z, so z cannot serve as the up vector and y
    // takes its place.
    op.InitializeCamera(Vector3(0, 0, 5), Vector3(0, 0, 0));
    EXPECT_TRUE(Near(camera.Direction(), Vector3::NEGATIVE_UNIT_Z));
    EXPECT_TRUE(Near(camera.Up(), Vector3::UNIT_Y));
    EXPECT_FLOAT_EQ(camera.TargetDistance(), 5.0f);

    const AMath::Matrix4 before = camera.ViewMatrix();
    // Position and target coincide, so there is no direction to look in. The call must leave both
    // the view and the distance of 5 from the call before.
    op.InitializeCamera(Vector3(2, 2, 2), Vector3(2, 2, 2));
    EXPECT_EQ(camera.ViewMatrix(), before);
    EXPECT_FLOAT_EQ(camera.TargetDistance(), 5.0f);
}

// One standard view: n is the number given to SetStdView, direction and up are the unit vectors
// the camera must have afterwards.
struct StdViewCase
{
    std::string name;
    unsigned int n;
    Vector3 direction;
    Vector3 up;
};

class StdViewTest : public CameraOperatorTest, public ::testing::WithParamInterface<StdViewCase>
{
};

TEST_P(StdViewTest, LooksAlongTheViewDirectionAtTheOldTarget)
{
    const StdViewCase& c = GetParam();
    op.SetStdView(c.n);
    EXPECT_TRUE(Near(camera.Direction(), c.direction));
    EXPECT_TRUE(Near(camera.Up(), c.up));
    // View 7 looks at the world origin, while the other six turn about the target the camera
    // already had. The distance of 10 is kept in either case.
    EXPECT_TRUE(Near(Target(), c.n == 7 ? Vector3::ZERO : target));
    EXPECT_FLOAT_EQ(camera.TargetDistance(), 10.0f);
}

// Components of the unit vectors of the Iso view. (-1, -1, -1) has length sqrt(3) and (-1, -1, 2)
// has length sqrt(6); their dot product is 1 + 1 - 2 = 0, so up is square to the direction.
const double R3 = 1.0 / std::sqrt(3.0);
const double R6 = 1.0 / std::sqrt(6.0);

INSTANTIATE_TEST_SUITE_P(Views, StdViewTest,
                         ::testing::Values(StdViewCase{"Front", 1, Vector3::UNIT_Y, Vector3::UNIT_Z},
                                           StdViewCase{"Back", 2, Vector3::NEGATIVE_UNIT_Y, Vector3::UNIT_Z},
                                           StdViewCase{"Top", 3, Vector3::NEGATIVE_UNIT_Z, Vector3::UNIT_Y},
                                           StdViewCase{"Bottom", 4, Vector3::UNIT_Z, Vector3::UNIT_Y},
                                           StdViewCase{"Left", 5, Vector3::UNIT_X, Vector3::UNIT_Z},
                                           StdViewCase{"Right", 6, Vector3::NEGATIVE_UNIT_X, Vector3::UNIT_Z},
                                           StdViewCase{"Iso", 7, Vector3(-R3, -R3, -R3),
                                                       Vector3(-R6, -R6, 2 * R6)}),
                         ZymTest::CaseName());

TEST_F(CameraOperatorTest, IsoViewSitsOnTheDiagonalAndOtherNumbersChangeNothing)
{
    op.SetStdView(7);
    // The origin less the direction times the distance of 10: each coordinate is 10 / sqrt(3),
    // about 5.77.
    EXPECT_TRUE(Near(camera.Position(), Vector3(10 * R3, 10 * R3, 10 * R3)));

    const AMath::Matrix4 before = camera.ViewMatrix();
    // 0 and 8 lie just outside the valid numbers 1 to 7 and must be ignored without touching the
    // view.
    op.SetStdView(0);
    op.SetStdView(8);
    EXPECT_EQ(camera.ViewMatrix(), before);
}

TEST_F(CameraOperatorTest, FitAllCentresTheBoxAndFitsItsViewedSizeAFifthLargerToTheNarrowerSide)
{
    // Seen along +y with z up, the box is 4 wide and 2 high; the 200 x 100 window is half as high
    // as wide, so height and width both ask for a view 4.8 wide.
    op.FitAll(AMath::AxisAlignedBox(Vector3(0, 0, 0), Vector3(4, 10, 2)));
    EXPECT_TRUE(Near(Target(), Vector3(2, 5, 1)));
    // By width 4 * 1.2 = 4.8; by height 2 * 1.2 = 2.4, which takes 2.4 * 200 / 100 = 4.8 of width.
    // The depth of 10 along the view does not count.
    EXPECT_FLOAT_EQ(viewport.NearClipPlan().x, 4.8f);
    EXPECT_TRUE(Near(Screen(Vector3(2, 5, 1)), Vector2(100, 50)));
    // The old distance keeps the box beyond the near plane and stays.
    EXPECT_FLOAT_EQ(camera.TargetDistance(), 10.0f);

    // A flat point keeps the zoom; null and infinite boxes change nothing at all.
    op.FitAll(AMath::AxisAlignedBox(Vector3(7, 7, 7), Vector3(7, 7, 7)));
    // A box without size gives nothing to scale to, so only the target moves and the width of 4.8
    // from the first fit remains.
    EXPECT_TRUE(Near(Target(), Vector3(7, 7, 7)));
    EXPECT_FLOAT_EQ(viewport.NearClipPlan().x, 4.8f);
    const AMath::Matrix4 before = camera.ViewMatrix();
    // The default box is null and the next one is infinite. Neither has a usable centre or size,
    // so both the view matrix and the zoom must come out untouched.
    op.FitAll(AMath::AxisAlignedBox());
    op.FitAll(AMath::AxisAlignedBox(AMath::AxisAlignedBox::EXTENT_INFINITE));
    EXPECT_EQ(camera.ViewMatrix(), before);
    EXPECT_FLOAT_EQ(viewport.NearClipPlan().x, 4.8f);
}

// How the camera is set before Fit All: a standard view, or an orbit away from one.
struct FitCase
{
    std::string name;
    unsigned int stdView;
    int orbitX, orbitY;
    double width, height;
    bool perspective;
};

class FitAllTest : public CameraOperatorTest, public ::testing::WithParamInterface<FitCase>
{
};

// A 120 x 80 x 10 plate away from the origin, larger than the camera's old distance.
TEST_P(FitAllTest, EveryCornerOfTheBoxIsInsideTheWindowAndTheBoxIsCentred)
{
    const FitCase& c = GetParam();
    viewport.Reset(0, 0, c.width, c.height);
    viewport.SetType(c.perspective ? AViewport::PT_PERSPECTIVE : AViewport::PT_ORTHOGRAPHIC);
    op.SetStdView(c.stdView);
    if (c.orbitX != 0 || c.orbitY != 0)
    {
        // FreeRotation refuses very small moves. Stopping here keeps an orbited case from quietly
        // testing the plain standard view.
        ASSERT_TRUE(op.FreeRotation(c.orbitX, c.orbitY));
    }
    const AMath::AxisAlignedBox box(Vector3(30, -20, 5), Vector3(150, 60, 15));
    op.FitAll(box);

    // The centre is (90, 20, 10). The tolerance is wider than Tol because the box and the camera
    // distance are much larger here than in the other tests.
    EXPECT_TRUE(Near(Target(), box.getCenter(), 1e-3));
    EXPECT_TRUE(Near(Screen(box.getCenter()), Vector2(c.width / 2, c.height / 2)));
    // The bounds start at the opposite window edges and are widened by each corner. A corner
    // outside the window still pushes a bound past its edge, so the starting values hide no
    // overshoot.
    double left = c.width, right = 0, top = c.height, bottom = 0;
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of i choose the upper or lower value for x, y and z. For example i =
        // 5 sets bits 0 and 2 and gives the corner (150, -20, 15).
        const Vector3 corner((i & 1) ? 150 : 30, (i & 2) ? 60 : -20, (i & 4) ? 15 : 5);
        const Vector2 p = Screen(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        // In front of the near plane.
        EXPECT_GT((corner - camera.Position()).dotProduct(camera.Direction()), viewport.GetNear()) << i;
    }
    EXPECT_GE(left, 0.0);
    EXPECT_LE(right, c.width);
    EXPECT_GE(top, 0.0);
    EXPECT_LE(bottom, c.height);
    // The box fills the narrower side up to the margin: it is not fitted to the wrong side.
    if (!c.perspective)
    {
        // The larger share of the window must be 1 / 1.2, about 0.833. In the Top case the height
        // decides: 80 * 1.2 = 96 high makes a view 192 wide, so the box takes 80 / 96 = 0.833 of
        // the height and 120 / 192 = 0.625 of the width. In perspective nearer corners look
        // larger, so no such exact share holds.
        EXPECT_NEAR(std::max((right - left) / c.width, (bottom - top) / c.height), 1.0 / 1.2, 1e-3);
    }
}

// The 900 x 120 and 150 x 700 windows force the limit onto height and width in turn, which a fit
// that looked at one side alone would not pass.
INSTANTIATE_TEST_SUITE_P(
    Views, FitAllTest,
    ::testing::Values(FitCase{"Front", 1, 0, 0, 200, 100, false}, FitCase{"Back", 2, 0, 0, 200, 100, false},
                      FitCase{"Top", 3, 0, 0, 200, 100, false}, FitCase{"Bottom", 4, 0, 0, 200, 100, false},
                      FitCase{"Left", 5, 0, 0, 200, 100, false}, FitCase{"Right", 6, 0, 0, 200, 100, false},
                      FitCase{"Iso", 7, 0, 0, 200, 100, false},
                      FitCase{"Orbited", 7, 37, -23, 200, 100, false},
                      FitCase{"WideShort", 7, 0, 0, 900, 120, false},
                      FitCase{"TallNarrow", 3, 0, 0, 150, 700, false},
                      FitCase{"PerspectiveIso", 7, 0, 0, 200, 100, true},
                      FitCase{"PerspectiveTall", 1, 0, 0, 100, 300, true}),
    ZymTest::CaseName());

struct ZoomCase
{
    std::string name;
    int n;
    // The division by 5 drops the remainder towards zero: 4 and -4 give no step, -7 gives one step
    // back and 1.002, and 120 gives 24 steps and 1 - 0.048 = 0.952.
    float factor; // of the viewport's zoom: 1 - 0.002 per viewport step, n / 5 steps
};

class ZoomStepTest : public CameraOperatorTest, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P(ZoomStepTest, FiveWheelStepsMakeOneViewportStep)
{
    const Vector3 position = camera.Position();
    op.Zoom(GetParam().n);
    EXPECT_FLOAT_EQ(viewport.GetZoom(), GetParam().factor);
    // In an orthographic view zooming only scales the viewport; the camera itself must stay where
    // it is.
    EXPECT_TRUE(Near(camera.Position(), position));
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomStepTest,
                         ::testing::Values(ZoomCase{"Four", 4, 1.0f},
                                           ZoomCase{"OneTwenty", 120, 1.0f - 0.048f},
                                           ZoomCase{"MinusSeven", -7, 1.0f + 0.002f},
                                           ZoomCase{"MinusFour", -4, 1.0f}),
                         ZymTest::CaseName());

TEST_F(CameraOperatorTest, PerspectiveZoomWalksAlongTheView)
{
    viewport.SetType(AViewport::PT_PERSPECTIVE);
    // In perspective n is a distance along the view: y goes from -8 to -5, then back by 5 to -10.
    // The cursor given to the second call does not bend the path, and the viewport's zoom stays 1.
    op.Zoom(3);
    EXPECT_TRUE(Near(camera.Position(), Vector3(1, -5, 3)));
    op.Zoom(-5, Vector2(10, 10));
    EXPECT_TRUE(Near(camera.Position(), Vector3(1, -10, 3)));
    EXPECT_FLOAT_EQ(viewport.GetZoom(), 1.0f);
}

TEST_F(CameraOperatorTest, ZoomAboutTheCursorKeepsThePointUnderIt)
{
    const Vector2 cursor(40, 20);
    // The world point has to be taken before zooming, because the same pixel shows another point
    // afterwards.
    const Vector3 under = World(cursor.x, cursor.y);
    op.Zoom(500, cursor);
    // 500 / 5 = 100 steps of 0.002 take 0.2 off the zoom. The camera must shift sideways to make
    // up for it, or the point would drift from the cursor.
    EXPECT_FLOAT_EQ(viewport.GetZoom(), 0.8f);
    EXPECT_TRUE(Near(Screen(under), cursor));

    const AMath::Matrix4 before = camera.ViewMatrix();
    op.Zoom(0, cursor);
    EXPECT_EQ(camera.ViewMatrix(), before);
    EXPECT_FLOAT_EQ(viewport.GetZoom(), 0.8f);
}

TEST_F(CameraOperatorTest, FitRectangleCentresTheRectangleAndZoomsByTheTighterRatio)
{
    // World point at the middle of the rectangle from (0, 0) to (100, 50), read before the fit
    // changes the view.
    const Vector3 centre = World(50, 25);
    // The corners are given lower right first, so the result may not depend on the order of the
    // drag. The rectangle is half the window both ways, hence a zoom of 0.5.
    op.FitRectangle(Vector2(100, 50), Vector2(0, 0));
    EXPECT_TRUE(Near(Screen(centre), Vector2(100, 50)));
    EXPECT_FLOAT_EQ(viewport.GetZoom(), 0.5f);

    // No width: the height ratio alone; a point: no zoom at all.
    op.FitRectangle(Vector2(100, 25), Vector2(100, 75));
    // Height 50 of 100 gives a ratio of 0.5, applied on top of the zoom already there: 0.5 * 0.5 =
    // 0.25. A zero width must not enter as a ratio of 0, which would collapse the view.
    EXPECT_FLOAT_EQ(viewport.GetZoom(), 0.25f);
    op.FitRectangle(Vector2(100, 50), Vector2(100, 50));
    EXPECT_FLOAT_EQ(viewport.GetZoom(), 0.25f);
    EXPECT_TRUE(AllFinite(camera.ViewMatrix()));
}

TEST_F(CameraOperatorTest, PanMovesTheSceneByWholePixels)
{
    const Vector2 before = Screen(target);
    // The camera moves right and up in window terms, so the scene runs left and down on screen.
    op.Pan(10, 7);
    EXPECT_TRUE(Near(Screen(target), before + Vector2(-10, 7)));
    EXPECT_TRUE(Near(camera.Direction(), Vector3::UNIT_Y));
}

// Letter keys are given as upper-case character codes, and 37 to 40 are the arrow keys. A non-zero
// x in moved marks a sideways step, with minus meaning left.
struct WalkCase
{
    std::string name;
    unsigned int key;
    Vector3 moved; // for a step of 2, looking along +y with +z up
};

class WalkTest : public CameraOperatorTest, public ::testing::WithParamInterface<WalkCase>
{
};

TEST_P(WalkTest, MovesAlongTheViewOrSideways)
{
    const Vector3 position = camera.Position();
    const Vector3 right = camera.Right();
    EXPECT_TRUE(op.Walk(GetParam().key, 2.0));
    const Vector3 m = GetParam().moved;
    // Sideways moves follow the camera's own right vector.
    const Vector3 expected = position + (m.x != 0 ? right * m.x : m);
    EXPECT_TRUE(Near(camera.Position(), expected));
    EXPECT_TRUE(Near(camera.Direction(), Vector3::UNIT_Y));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WalkTest,
    ::testing::Values(WalkCase{"W", 'W', Vector3(0, 2, 0)}, WalkCase{"Up", 38, Vector3(0, 2, 0)},
                      WalkCase{"S", 'S', Vector3(0, -2, 0)}, WalkCase{"Down", 40, Vector3(0, -2, 0)},
                      WalkCase{"A", 'A', Vector3(-2, 0, 0)}, WalkCase{"Left", 37, Vector3(-2, 0, 0)},
                      WalkCase{"D", 'D', Vector3(2, 0, 0)}, WalkCase{"Right", 39, Vector3(2, 0, 0)}),
    ZymTest::CaseName());

TEST_F(CameraOperatorTest, WalkRefusesOtherKeys)
{
    const AMath::Matrix4 before = camera.ViewMatrix();
    // Refused keys include the lower-case letter and 41, the code just after the arrow keys. The
    // caller learns of the refusal by the false result.
    EXPECT_FALSE(op.Walk('Q', 1.0));
    EXPECT_FALSE(op.Walk('w', 1.0));
    EXPECT_FALSE(op.Walk(41, 1.0));
    EXPECT_EQ(camera.ViewMatrix(), before);
}

TEST_F(CameraOperatorTest, LookTurnsInPlace)
{
    // Half the window's width turns a quarter turn about the up vector.
    op.Look(100, 0);
    EXPECT_TRUE(Near(camera.Position(), Vector3(1, -8, 3)));
    // 100 of 200 pixels is a turn of 90 degrees, so the new direction is square to +y and still
    // level. The test leaves open whether the turn goes left or right.
    EXPECT_NEAR(camera.Direction().dotProduct(Vector3::UNIT_Y), 0.0, Tol);
    EXPECT_NEAR(camera.Direction().z, 0.0, Tol);
    op.Look(0, 50);
    EXPECT_TRUE(Near(camera.Position(), Vector3(1, -8, 3)));
    // 50 of 100 pixels tips the view by 45 degrees, half the angle that the same share of the
    // width turns; only the size of the tilt is checked.
    EXPECT_NEAR(std::abs(camera.Direction().z), std::sin(AMath::Math::PI / 4), Tol);
}

TEST_F(CameraOperatorTest, RotationFollowsTheLargerDeltaOnly)
{
    const AMath::Matrix4 before = camera.ViewMatrix();
    // The sizes of the two deltas are compared without their signs, so 5 and 5, or -3 and 3, are a
    // tie. A tie picks neither axis and leaves the view alone.
    op.Rotation(5, 5);
    op.Rotation(0, 0);
    op.Rotation(-3, 3);
    EXPECT_EQ(camera.ViewMatrix(), before);

    // Horizontal: a turn about world z through the target.
    op.Rotation(5, 4);
    // The smaller delta of 4 must be dropped entirely: the height of 3 and the level direction
    // show that no vertical turn was mixed in.
    EXPECT_TRUE(Near(Target(), target));
    EXPECT_NEAR(camera.Position().z, 3.0, Tol);
    EXPECT_NEAR(camera.Direction().z, 0.0, Tol);
    EXPECT_TRUE(Near(camera.Up(), Vector3::UNIT_Z));
    EXPECT_GT(std::abs(camera.Direction().x), 0.01);

    // Vertical: the camera tips about its right vector, still through the target.
    op.Rotation(4, 5);
    EXPECT_TRUE(Near(Target(), target));
    EXPECT_GT(std::abs(camera.Direction().z), 0.01);
}

TEST_F(CameraOperatorTest, RotationAboutACentreKeepsTheDistanceAndRefusesThePole)
{
    const Vector3 centre(0, 0, 0);
    // From straight above, the up vector is +y with z = 0, right at the limit. The smallest
    // vertical turn therefore takes it above or below the horizon.
    op.InitializeCamera(Vector3(0, 0, 10), centre);
    const AMath::Matrix4 top = camera.ViewMatrix();

    op.Rotation(0, 10, centre);
    const bool downChanged = camera.ViewMatrix() != top;
    // The view is set afresh so that both vertical turns start from the same pole position;
    // otherwise the second would begin where the first ended.
    op.InitializeCamera(Vector3(0, 0, 10), centre);
    op.Rotation(0, -10, centre);
    const bool upChanged = camera.ViewMatrix() != top;
    // Exactly one of the two vertical turns tips the up vector below the horizon.
    EXPECT_NE(downChanged, upChanged);
    // When the second turn was the refused one, the camera still sits at the pole. The accepted
    // turn is repeated so that the checks below see a tipped camera in both cases.
    if (!upChanged)
        op.Rotation(0, 10, centre);
    EXPECT_GT(camera.Up().z, 0.0);
    EXPECT_NEAR(camera.Position().distance(centre), 10.0, Tol);

    op.Rotation(20, 3, centre);
    EXPECT_NEAR(camera.Position().distance(centre), 10.0, Tol);
}

TEST_F(CameraOperatorTest, FreeRotationNeedsTwoPixelsAndKeepsTheOrbitDistance)
{
    const AMath::Matrix4 before = camera.ViewMatrix();
    // One pixel each way is refused although the parts add up to two, while two pixels along one
    // axis are enough.
    EXPECT_FALSE(op.FreeRotation(1, -1));
    EXPECT_FALSE(op.FreeRotation(0, 0, Vector3::ZERO));
    EXPECT_EQ(camera.ViewMatrix(), before);

    EXPECT_TRUE(op.FreeRotation(2, 0));
    EXPECT_TRUE(Near(Target(), target));
    EXPECT_NE(camera.ViewMatrix(), before);

    const Vector3 centre(5, 5, 5);
    // Measured here and not written as a number, because the orbit just before has already moved
    // the camera.
    const double r = camera.Position().distance(centre);
    EXPECT_TRUE(op.FreeRotation(-7, 30, centre));
    EXPECT_NEAR(camera.Position().distance(centre), r, Tol);
}

TEST_F(CameraOperatorTest, MinimisedViewDividesByNothing)
{
    // Covers an empty window, one side of zero at a time, and a window smaller than one pixel,
    // since each of these sizes can end up as a divisor.
    for (const Vector2 size : {Vector2(0, 0), Vector2(0, 100), Vector2(200, 0), Vector2(0.5, 0.5)})
    {
        viewport.Reset(0, 0, size.x, size.y);
        // Taken anew for each size, as the zoom about the cursor at the end of a pass is free to
        // move the camera.
        const AMath::Matrix4 before = camera.ViewMatrix();
        op.Look(10, 10);
        op.Rotation(10, 3);
        op.Rotation(3, 10, Vector3::ZERO);
        EXPECT_FALSE(op.FreeRotation(10, 10));
        EXPECT_FALSE(op.FreeRotation(10, 10, Vector3::ZERO));
        op.Pan(10, 10);
        op.FitRectangle(Vector2(0, 0), Vector2(10, 10));
        EXPECT_EQ(camera.ViewMatrix(), before);
        EXPECT_FLOAT_EQ(viewport.GetZoom(), 1.0f);

        op.Zoom(-10, Vector2(5, 5));
        EXPECT_TRUE(AllFinite(camera.ViewMatrix()));
        // Zooming is still allowed without a window: -10 / 5 = -2 steps give 1.004. The zoom is
        // set back afterwards so that the next size starts from 1.
        EXPECT_FLOAT_EQ(viewport.GetZoom(), 1.004f);
        viewport.SetZoom(1.0f);
    }
}

TEST(CameraOperatorNull, WithoutACameraEveryOperationIsRefused)
{
    ZymTest::LogCapture log;
    // Built with neither camera nor viewport. The later Pan has a viewport but still no camera,
    // which shows that one of the two is not enough.
    ACameraOperator op;
    EXPECT_EQ(op.GetZoom(), 0);
    EXPECT_FALSE(op.Walk('W', 1.0));
    AViewport viewport;
    op.SetViewport(&viewport);
    op.Pan(1, 1);
    // The message is expected three times, matching the three calls GetZoom, Walk and Pan; setting
    // the viewport adds none.
    EXPECT_TRUE(ZymTest::LoggedExactly(
        log, {"Camera or viewport is NULL!", "Camera or viewport is NULL!", "Camera or viewport is NULL!"}));
}

} // namespace
