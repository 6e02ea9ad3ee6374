// Camera, viewport, frustum, working plane and the view math: matrix layouts, rays and screen points.
#include "VizDataTestUtil.h"

#include <ZymTestSupport/CaseName.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AFrustum.h>
#include <ZymVizData/ARenderState.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/AWorkingPlane.h>
#include <ZymVizData/GrphUtil.h>

#include <cmath>
#include <memory>

using namespace ZymCore;
using namespace ZymTest;
using AMath::AxisAlignedBox;
using AMath::Matrix4;
using AMath::Plane;
using AMath::Vector2;
using AMath::Vector3;

namespace
{

// Element i of a matrix in storage order (e0 ... e15).
double E(const Matrix4& matrix, int i)
{
    // The index must lie in 0..15: the quotient picks the stored row and the remainder the place
    // in it, so e14 reads m[3][2].
    return matrix.m[i / 4][i % 4];
}

// A point transformed by a column-major matrix: component r is the sum over c of e[4c + r] * p[c].
Vector3 ApplyColumnMajor(const Matrix4& matrix, const Vector3& p)
{
    // The fourth component is not computed and nothing is divided by it, so this suits view,
    // look-at and orthographic matrices but not a perspective projection.
    Vector3 out;
    for (int r = 0; r < 3; ++r)
        out[r] = E(matrix, r) * p.x + E(matrix, 4 + r) * p.y + E(matrix, 8 + r) * p.z + E(matrix, 12 + r);
    return out;
}

// The second argument is a direction, not a target point, and need not have unit length: the
// oblique cases below pass (-1, 2, -1.5).
ACamera CameraAt(const Vector3& eye, const Vector3& direction, const Vector3& up)
{
    ACamera camera;
    camera.ViewMatrix(GrphUtil::ComputeViewMatrix(eye, direction, up));
    return camera;
}

// The camera at (0, 0, 10) looking down the z axis with y up.
ACamera FrontCamera()
{
    return CameraAt(Vector3(0, 0, 10), Vector3(0, 0, -1), Vector3(0, 1, 0));
}

// Perpendicular distance, taken as the length of the cross product with a unit direction; without
// the normalising step the result would scale with the ray's direction. The ray counts as an
// endless line, so a point behind its origin is measured in the same way.
double DistanceToLine(const AMath::Ray& ray, const Vector3& point)
{
    return (point - ray.getOrigin()).crossProduct(ray.getDirection().normalisedCopy()).length();
}

::testing::AssertionResult PlaneNear(const Plane& actual, const Plane& expected)
{
    // The normal is compared first and its failure is returned as it stands, so the message tells
    // which half of the plane differs. The offset d gets the looser bound of 1e-9, because it
    // grows with world distances while the components of a unit normal do not.
    const ::testing::AssertionResult normal = VectorNear(actual.normal, expected.normal, 1e-12);
    if (!normal)
        return normal;
    if (std::fabs(actual.d - expected.d) > 1e-9)
        return ::testing::AssertionFailure() << "d " << actual.d << " is not " << expected.d;
    return ::testing::AssertionSuccess();
}

// Infinities and NaN both count as not finite, so one bad element out of the sixteen is enough to
// fail.
bool IsFinite(const Matrix4& matrix)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(E(matrix, i)))
            return false;
    return true;
}

} // namespace

// The view is extents times zoom units wide, 50 * 20 = 1000, which gives the scale 2 / 1000 =
// 0.002. The window is square, so the height is also 1000 and the y scale is the same. With near 1
// and far 100000 the depth scale is 1 / (far - near) and the depth translation is -near / (far -
// near).
TEST(Viewport, DefaultIsOrthographicWithItsProjection)
{
    const AViewport viewport;
    EXPECT_EQ(viewport.GetType(), AViewport::PT_ORTHOGRAPHIC);
    EXPECT_EQ(viewport.GetX(), 0.0);
    EXPECT_EQ(viewport.GetY(), 0.0);
    EXPECT_EQ(viewport.GetWidth(), 100.0);
    EXPECT_EQ(viewport.GetHeight(), 100.0);
    EXPECT_EQ(viewport.GetZoom(), 20.0f);
    EXPECT_EQ(viewport.Extents(), 50.0f);
    EXPECT_EQ(viewport.GetNear(), 1.0f);
    EXPECT_EQ(viewport.GetFar(), 100000.0f);
    EXPECT_EQ(viewport.Aspect(), 1.0f);
    EXPECT_TRUE(VectorNear(viewport.Center(), Vector2(50, 50)));
    EXPECT_TRUE(VectorNear(viewport.NearClipPlan(), Vector2(1000, 1000)));

    // Depth runs from 0 at the near plane to 1 at the far plane; the translation sits in e12..e14.
    const Matrix4& p = viewport.ProjectionMatrix();
    EXPECT_DOUBLE_EQ(E(p, 0), 0.002);
    EXPECT_DOUBLE_EQ(E(p, 5), 0.002);
    EXPECT_DOUBLE_EQ(E(p, 10), 1.0 / 99999.0);
    EXPECT_DOUBLE_EQ(E(p, 14), -1.0 / 99999.0);
    EXPECT_EQ(E(p, 15), 1.0);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13})
        EXPECT_EQ(E(p, i), 0.0) << "e" << i;
    EXPECT_EQ(p.m[3][2], E(p, 14)) << "storage order is row by row of the math library";
}

// With t the tangent of half the field of view, the y scale is 1 / t and the x scale is aspect /
// t, where aspect is height over width, here 100 / 200 = 0.5. Depth uses far / (far - near) and
// -near * far / (far - near). The 1 in e11 copies the forward depth into the fourth component for
// the later division. The matrix is read right after SetType, so a change of type has to rebuild
// it.
TEST(Viewport, PerspectiveProjection)
{
    AViewport viewport(0, 0, 200, 100);
    viewport.SetType(AViewport::PT_PERSPECTIVE);
    const Matrix4& p = viewport.ProjectionMatrix();
    // The tangent stays in float on purpose: the comparisons below allow a few units in the last
    // place of a double, and a tangent computed in double would miss them.
    const float t = std::tan(0.7853975f * 0.5f);
    EXPECT_DOUBLE_EQ(E(p, 5), 1.0 / t);
    EXPECT_DOUBLE_EQ(E(p, 0), 0.5 / t);
    EXPECT_DOUBLE_EQ(E(p, 10), 100000.0 / 99999.0);
    EXPECT_EQ(E(p, 11), 1.0);
    EXPECT_DOUBLE_EQ(E(p, 14), -100000.0 / 99999.0);
    EXPECT_EQ(E(p, 15), 0.0);

    // Switching back rebuilds the orthographic matrix. The view is still 1000 units wide but 1000
    // * 0.5 = 500 high, hence 0.004 for y.
    viewport.SetType(AViewport::PT_ORTHOGRAPHIC);
    EXPECT_DOUBLE_EQ(viewport.ProjectionMatrix().m[0][0], 0.002);
    EXPECT_DOUBLE_EQ(viewport.ProjectionMatrix().m[1][1], 0.004);
}

TEST(Viewport, SettersLeaveTheProjectionUntilUpdated)
{
    AViewport viewport;
    // A copy, not a reference: a reference would follow the later update and make the comparison
    // with the old matrix meaningless.
    const Matrix4 before = viewport.ProjectionMatrix();
    EXPECT_EQ(viewport.SetExtents(25.0f), 25.0f);
    viewport.SetZoom(4.0f);
    viewport.Reset(5, 6, 300, 100);
    EXPECT_EQ(viewport.ProjectionMatrix(), before);
    // Values derived from the window follow Reset at once, unlike the projection: the centre is (5
    // + 300 / 2, 6 + 100 / 2) = (155, 56).
    EXPECT_TRUE(VectorNear(viewport.Center(), Vector2(155, 56)));
    EXPECT_EQ(viewport.Aspect(), 100.0f / 300.0f);

    // The update returns the viewport's own matrix, not a copy. The pending extents and zoom now
    // take effect: 25 * 4 = 100 units across, so the x scale is 2 / 100 = 0.02.
    const Matrix4& after = viewport.UpdateProjectionMatrix();
    EXPECT_EQ(&after, &viewport.ProjectionMatrix());
    EXPECT_DOUBLE_EQ(E(after, 0), 0.02);
    // The height is 100 * 1/3 units. The aspect is written as the same float division the viewport
    // uses, because a quotient in double would round differently and fail the comparison.
    EXPECT_DOUBLE_EQ(E(after, 5), 2.0 / (100.0f * (100.0f / 300.0f)));
}

struct ZoomCase
{
    std::string name;
    float zoom;
    int steps;   // 0: SetZoom(value) in place of Zoom(steps)
    float value; // the argument of SetZoom
    float expected;
};

class ViewportZoom : public ::testing::TestWithParam<ZoomCase>
{
};

TEST_P(ViewportZoom, KeepsTheLowerBound)
{
    const ZoomCase& c = GetParam();
    AViewport viewport;
    viewport.SetZoom(c.zoom);
    // Zero steps selects the setter, so a call of Zoom(0) cannot be expressed in this table.
    if (c.steps == 0)
        viewport.SetZoom(c.value);
    else
        viewport.Zoom(c.steps);
    EXPECT_FLOAT_EQ(viewport.GetZoom(), c.expected);
}

// The expected values follow from a factor of 1 - 0.002 * steps: 100 steps give 20 * 0.8 = 16 and
// -100 give 20 * 1.2 = 24. The factor for 600 steps would be -0.2 and is raised to 0.05. In the
// last case 0.06 * 0.05 = 0.003 lies below the bound of 0.05, so the old zoom stays. The bound
// itself is an accepted value, and NaN is refused like a value below it.
INSTANTIATE_TEST_SUITE_P(Cases, ViewportZoom,
                         ::testing::Values(ZoomCase{"SetBelowBoundKeeps", 20.0f, 0, 0.04f, 20.0f},
                                           ZoomCase{"SetAtBoundSets", 20.0f, 0, 0.05f, 0.05f},
                                           ZoomCase{"SetNotANumberKeeps", 20.0f, 0, std::nanf(""), 20.0f},
                                           ZoomCase{"InHundredSteps", 20.0f, 100, 0.0f, 16.0f},
                                           ZoomCase{"OutHundredSteps", 20.0f, -100, 0.0f, 24.0f},
                                           ZoomCase{"FactorClampedToBound", 1.0f, 600, 0.0f, 0.05f},
                                           ZoomCase{"ResultBelowBoundKeeps", 0.06f, 1000, 0.0f, 0.06f}),
                         CaseName());

TEST(Viewport, ZeroSizeWindowKeepsFiniteResults)
{
    const ACamera camera = FrontCamera();
    // The three windows lack both sides, the height and the width in turn. In each of them the
    // aspect falls back to 1 instead of dividing by zero.
    for (const Vector2& size : {Vector2(0, 0), Vector2(100, 0), Vector2(0, 100)})
    {
        for (AViewport::ProjectionType type : {AViewport::PT_ORTHOGRAPHIC, AViewport::PT_PERSPECTIVE})
        {
            AViewport viewport(0, 0, size.x, size.y);
            viewport.SetType(type);
            EXPECT_EQ(viewport.Aspect(), 1.0f);
            EXPECT_TRUE(IsFinite(viewport.ProjectionMatrix())) << size.x << "x" << size.y;

            // Along an axis without pixels every pick goes through the centre (the eye is at x = y = 0).
            const AMath::Ray ray = GrphUtil::ComputeScreenRay(3, 4, camera, viewport);
            EXPECT_TRUE(std::isfinite(ray.getOrigin().x) && std::isfinite(ray.getOrigin().y));
            if (size.x == 0)
            {
                EXPECT_NEAR(ray.getOrigin().x, 0.0, 1e-9);
            }
            if (size.y == 0)
            {
                EXPECT_NEAR(ray.getOrigin().y, 0.0, 1e-9);
            }
            // The opposite direction is checked with a point off the view axis, so neither
            // coordinate gets through merely by being zero from the start.
            const Vector2 screen = GrphUtil::WorldPoint2ScreenPoint(Vector3(1, 2, 3), camera, viewport);
            EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
        }
    }
}

TEST(ViewMath, ViewMatrixIsStoredColumnMajor)
{
    const Vector3 eye(0, 0, 10);
    const Matrix4 view = GrphUtil::ComputeViewMatrix(eye, Vector3(0, 0, -1), Vector3(0, 1, 0));
    // Rows right, up, direction lie in e0/e4/e8, e1/e5/e9, e2/e6/e10; the translation in e12..e14.
    const double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 10, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(E(view, i), expected[i]) << "e" << i;
    // The eye lands at the origin of view space and the world origin 10 units along positive z, so
    // depth grows in the direction of view.
    EXPECT_TRUE(VectorNear(ApplyColumnMajor(view, eye), Vector3::ZERO));
    EXPECT_TRUE(VectorNear(ApplyColumnMajor(view, Vector3(0, 0, 0)), Vector3(0, 0, 10)));

    // The camera gets nothing but the matrix, so position and axes have to be recovered from it.
    // This ties the layout checked above to the accessors.
    ACamera camera;
    camera.ViewMatrix(view);
    EXPECT_TRUE(VectorNear(camera.Direction(), Vector3(0, 0, -1)));
    EXPECT_TRUE(VectorNear(camera.Position(), eye));
    EXPECT_TRUE(VectorNear(camera.Up(), Vector3(0, 1, 0)));
    EXPECT_TRUE(VectorNear(camera.Right(), Vector3(1, 0, 0)));
}

TEST(ViewMath, ViewMatrixFormsOfAnObliqueEye)
{
    const Vector3 eye(300, -200, 150);
    const Vector3 target(10, 20, 30);
    const Vector3 up(0, 0, 1);
    const Matrix4 view = GrphUtil::ComputeViewMatrix(eye, target - eye, up);
    // The two forms share the right and direction rows and differ in the sign of the up row. The
    // translation e13 changes sign with it, being minus the dot product of that row and the eye.
    const Matrix4 left = GrphUtil::ComputeViewMatrixLH(eye, target - eye, up);
    for (int i : {0, 4, 8, 2, 6, 10, 12, 14})
        EXPECT_DOUBLE_EQ(E(left, i), E(view, i)) << "e" << i;
    for (int i : {1, 5, 9, 13})
        EXPECT_DOUBLE_EQ(E(left, i), -E(view, i)) << "e" << i;

    // The z row of LookAtMatrix points from the target back to the eye.
    const Matrix4 look = GrphUtil::LookAtMatrix(eye, target, up);
    const Vector3 back = (eye - target).normalisedCopy();
    EXPECT_TRUE(VectorNear(Vector3(E(look, 2), E(look, 6), E(look, 10)), back));
    // In this form the view runs down negative z, the reverse of ComputeViewMatrix. Eye and target
    // differ by (290, -220, 120), so the target lands at about z = -383.3.
    EXPECT_TRUE(VectorNear(ApplyColumnMajor(look, target), Vector3(0, 0, -(eye - target).length()), 1e-9));

    // The camera's frame is orthonormal and sees the target straight ahead.
    const ACamera camera(&view, nullptr);
    EXPECT_TRUE(VectorNear(camera.Position(), eye, 1e-9));
    EXPECT_TRUE(VectorNear(camera.Direction(), (target - eye).normalisedCopy()));
    EXPECT_NEAR(camera.Right().dotProduct(camera.Up()), 0.0, 1e-12);
    EXPECT_NEAR(camera.Right().dotProduct(camera.Direction()), 0.0, 1e-12);
    EXPECT_NEAR(camera.Up().length(), 1.0, 1e-12);
    // The length and right-angle checks would also accept a frame turned upside down; the positive
    // z of the up axis rules that out.
    EXPECT_GT(camera.Up().z, 0.0);
}

TEST(ViewMath, OrthographicProjectionFromSixNumbers)
{
    const Matrix4 p = GrphUtil::ComputeOrthoProjection(0.0, 200.0, 0.0, 100.0, -1.0, 3.0);
    // For left 0 and right 200 the x scale is 2 / 200 = 0.01 and the shift is -1. For near -1 and
    // far 3 the depth scale is -2 / 4 = -0.5 and the shift is -(3 - 1) / 4 = -0.5. Depth spans
    // -1..1 here, not the 0..1 of the viewport's own projection.
    const double expected[16] = {0.01, 0, 0, 0, 0, 0.02, 0, 0, 0, 0, -0.5, 0, -1, -1, -0.5, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(E(p, i), expected[i]) << "e" << i;
    // Near and far are distances in front of an eye that looks down -z.
    EXPECT_TRUE(VectorNear(ApplyColumnMajor(p, Vector3(200, 100, 1)), Vector3(1, 1, -1)));
    EXPECT_TRUE(VectorNear(ApplyColumnMajor(p, Vector3(0, 0, -3)), Vector3(-1, -1, 1)));

    // A flat box has no scale across it and no infinities.
    const Matrix4 flat = GrphUtil::ComputeOrthoProjection(5.0, 5.0, 0.0, 100.0, 2.0, 2.0);
    EXPECT_TRUE(IsFinite(flat));
    EXPECT_EQ(E(flat, 0), 0.0);
    EXPECT_EQ(E(flat, 10), 0.0);
}

TEST(ViewMath, NoDepthRangeGivesMinusOneTranslation)
{
    // The far plane lies first on the near plane at 5 and then in front of it at 4. The plain
    // formula would divide by zero in the first case and reverse the depth in the second; both are
    // treated as having no depth range.
    for (float zFar : {5.0f, 4.0f})
    {
        const Matrix4 ortho = GrphUtil::ComputeOrthoProjection(100.0f, 100.0f, 5.0f, zFar);
        EXPECT_EQ(E(ortho, 10), 0.0);
        EXPECT_EQ(E(ortho, 14), -1.0);
        const Matrix4 perspective = GrphUtil::ComputeFOVProjection(0.7853975f, 1.0f, 5.0f, zFar);
        EXPECT_EQ(E(perspective, 10), 0.0);
        EXPECT_EQ(E(perspective, 14), -1.0);
    }
    // A zero field of view has a zero tangent, and a window without size has a zero extent. Both
    // would put an infinity into the matrix if divided by.
    EXPECT_TRUE(IsFinite(GrphUtil::ComputeFOVProjection(0.0f, 1.0f, 1.0f, 10.0f)));
    EXPECT_TRUE(IsFinite(GrphUtil::ComputeOrthoProjection(0.0f, 0.0f, 1.0f, 10.0f)));
}

// Camera, window and projection of one case. The window sizes are doubles but get cut to int for
// pixel positions, so whole numbers belong here.
struct RayCase
{
    std::string name;
    Vector3 eye;
    Vector3 direction;
    Vector3 up;
    AViewport::ProjectionType type;
    double x, y, width, height;
    float zoom;
};

class ScreenRoundTrip : public ::testing::TestWithParam<RayCase>
{
protected:
    void SetUp() override
    {
        const RayCase& c = GetParam();
        // The zoom goes in before the type, because SetZoom leaves the projection as it was and
        // SetType is the call that rebuilds it.
        m_Camera = CameraAt(c.eye, c.direction, c.up);
        m_Viewport = AViewport(c.x, c.y, c.width, c.height);
        m_Viewport.SetZoom(c.zoom);
        m_Viewport.SetType(c.type);
    }

    ACamera m_Camera;
    AViewport m_Viewport;
};

TEST_P(ScreenRoundTrip, PixelToRayToPixel)
{
    const RayCase& c = GetParam();
    const int w = static_cast<int>(c.width);
    const int h = static_cast<int>(c.height);
    const bool ortho = c.type == AViewport::PT_ORTHOGRAPHIC;
    // First pixel, centre, last pixel and one position with unequal coordinates, which would
    // reveal swapped axes. The last pixel is at size minus one, and (17, 3) fits even the smallest
    // window of 100 by 100.
    for (const Vector2& pixel : {Vector2(0, 0), Vector2(w / 2, h / 2), Vector2(w - 1, h - 1), Vector2(17, 3)})
    {
        const AMath::Ray ray = GrphUtil::ComputeScreenRay(int(pixel.x), int(pixel.y), m_Camera, m_Viewport);
        // The perspective cases meet this too: the ray runs parallel to the view direction instead
        // of fanning out from the eye. Its point on the near plane is therefore the one that
        // projects back to the pixel, and the loop below tries just that distance for perspective.
        EXPECT_TRUE(VectorNear(ray.getDirection(), m_Camera.Direction().normalisedCopy()));
        // The ray starts 10000 units behind the near plane; every point of an orthographic ray lies
        // under the same pixel.
        for (double along : ortho ? std::vector<double>{10000.0, 0.0, 10500.0} : std::vector<double>{10000.0})
        {
            const Vector2 back = GrphUtil::WorldPoint2ScreenPoint(ray.getPoint(along), m_Camera, m_Viewport);
            EXPECT_TRUE(VectorNear(back, pixel, 1e-3)) << "pixel " << pixel.x << "," << pixel.y;
        }
        // Projecting onto the unit ray direction gives the depth ahead of the eye. At 10000 along
        // the ray this must equal the near distance, 1 by default.
        const double depth = (ray.getPoint(10000.0) - m_Camera.Position()).dotProduct(ray.getDirection());
        EXPECT_NEAR(depth, m_Viewport.GetNear(), 1e-6);
    }
}

TEST_P(ScreenRoundTrip, CentreRayPassesThroughTheEye)
{
    // All widths and heights in the table are even, so the halved size is an exact pixel and the
    // ray can pass through the eye within 1e-6. On the axis the perspective offset is zero, so a
    // point 50 units ahead still projects to the centre.
    const AMath::Ray ray = GrphUtil::ComputeScreenRay(int(GetParam().width / 2), int(GetParam().height / 2),
                                                      m_Camera, m_Viewport);
    EXPECT_LT(DistanceToLine(ray, m_Camera.Position()), 1e-6);
    EXPECT_TRUE(VectorNear(GrphUtil::WorldPoint2ScreenPoint(m_Camera.Position() + ray.getDirection() * 50.0,
                                                            m_Camera, m_Viewport),
                           Vector2(GetParam().width / 2, GetParam().height / 2), 1e-3));
}

// Each projection type is tried with a plain front view and an oblique one. The oblique cases also
// move the window to (30, 40), which must not leak into the pixel positions, and use a zoom of
// 2.5, which makes the orthographic view 50 * 2.5 = 125 units wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenRoundTrip,
    ::testing::Values(RayCase{"FrontDefault", Vector3(0, 0, 10), Vector3(0, 0, -1), Vector3(0, 1, 0),
                              AViewport::PT_ORTHOGRAPHIC, 0, 0, 100, 100, 20.0f},
                      RayCase{"ObliqueWideOffset", Vector3(300, -200, 150), Vector3(-1, 2, -1.5),
                              Vector3(0, 0, 1), AViewport::PT_ORTHOGRAPHIC, 30, 40, 640, 480, 2.5f},
                      RayCase{"FrontPerspective", Vector3(0, 0, 10), Vector3(0, 0, -1), Vector3(0, 1, 0),
                              AViewport::PT_PERSPECTIVE, 0, 0, 200, 100, 20.0f},
                      RayCase{"ObliquePerspective", Vector3(300, -200, 150), Vector3(-1, 2, -1.5),
                              Vector3(0, 0, 1), AViewport::PT_PERSPECTIVE, 30, 40, 640, 480, 2.5f}),
    CaseName());

TEST(ViewMath, WorldPointsOnTheScreen)
{
    const ACamera camera = FrontCamera();
    const AViewport viewport(30, 40, 100, 100);
    // The view is 1000 units wide; the viewport's own corner is not added.
    EXPECT_TRUE(
        VectorNear(GrphUtil::WorldPoint2ScreenPoint(Vector3(0, 0, -40), camera, viewport), Vector2(50, 50)));
    // Pixel (0, 0) is the upper left corner: 1000 units over 100 pixels is 10 units a pixel, and
    // screen y runs downwards. The point 100 units up therefore sits 10 pixels above the centre,
    // at y = 40.
    EXPECT_TRUE(VectorNear(GrphUtil::WorldPoint2ScreenPoint(Vector3(-500, 500, 0), camera, viewport),
                           Vector2(0, 0), 1e-4));
    const Vector2 above = GrphUtil::WorldPoint2ScreenPoint(Vector3(0, 100, 0), camera, viewport);
    EXPECT_TRUE(VectorNear(above, Vector2(50, 40), 1e-4));

    // A world point under a whole pixel lies on that pixel's ray.
    const Vector3 point(-250, -250, -40);
    EXPECT_TRUE(VectorNear(GrphUtil::WorldPoint2ScreenPoint(point, camera, viewport), Vector2(25, 75), 1e-4));
    EXPECT_LT(DistanceToLine(GrphUtil::ComputeScreenRay(25, 75, camera, viewport), point), 1e-6);
}

TEST(ViewMath, PerspectiveScreenPointsShrinkWithDistance)
{
    const ACamera camera = FrontCamera();
    AViewport viewport;
    viewport.SetType(AViewport::PT_PERSPECTIVE);
    const double t = std::tan(0.7853975f * 0.5f);
    for (double distance : {10.0, 100.0})
    {
        const Vector2 screen =
            GrphUtil::WorldPoint2ScreenPoint(Vector3(1, 1, 10 - distance), camera, viewport);
        // Half the window is 50 pixels and a point one unit off the axis sits at 1 / (t *
        // distance) of that half. This gives about 12.07 pixels at distance 10 and 1.207 at 100.
        // It is subtracted for y because the screen runs downwards.
        const double offset = 50.0 / t / distance;
        EXPECT_TRUE(VectorNear(screen, Vector2(50 + offset, 50 - offset), 1e-4)) << distance;
    }
}

TEST(Frustum, PlanesOfTheCameraBoxAndVisibility)
{
    const ACamera camera = FrontCamera();
    const AViewport viewport;
    AFrustum frustum;
    GrphUtil::ExtractPlanes(frustum, camera, viewport);
    // The order is left, right, top, bottom, near, far, with the normals pointing into the box and
    // the signed distance being normal * p + d. The near plane is at z = 10 - 1 = 9, so d is 9 for
    // the normal (0, 0, -1); the far plane is at z = 10 - 100000 = -99990.
    EXPECT_TRUE(PlaneNear(frustum.GetPlane(0), Plane(Vector3(1, 0, 0), 500.0)));
    EXPECT_TRUE(PlaneNear(frustum.GetPlane(1), Plane(Vector3(-1, 0, 0), 500.0)));
    EXPECT_TRUE(PlaneNear(frustum.GetPlane(2), Plane(Vector3(0, -1, 0), 500.0)));
    EXPECT_TRUE(PlaneNear(frustum.GetPlane(3), Plane(Vector3(0, 1, 0), 500.0)));
    EXPECT_TRUE(PlaneNear(frustum.GetPlane(4), Plane(Vector3(0, 0, -1), 9.0)));
    EXPECT_TRUE(PlaneNear(frustum.GetPlane(5), Plane(Vector3(0, 0, 1), 99990.0)));

    // Visibility looks at the four side planes and leaves out near and far. A box counts as hidden
    // once it lies wholly beyond one side, as at y = 501 past the limit of 500; one that straddles
    // a side stays visible. A null box is hidden and an infinite one visible.
    EXPECT_TRUE(frustum.IsVisible(Box(-400, -400, -10, 400, 400, 0)));
    EXPECT_FALSE(frustum.IsVisible(Box(-700, 0, 0, -600, 1, 1)));
    EXPECT_FALSE(frustum.IsVisible(Box(0, 501, 0, 1, 600, 1)));
    EXPECT_TRUE(frustum.IsVisible(Box(-10, -10, 20, 10, 10, 30))) << "behind the eye, inside the sides";
    EXPECT_TRUE(frustum.IsVisible(Box(-550, 0, 0, -450, 1, 1)));
    EXPECT_FALSE(frustum.IsVisible(AxisAlignedBox()));
    EXPECT_TRUE(frustum.IsVisible(AxisAlignedBox::BOX_INFINITE));

    EXPECT_TRUE(frustum.IsVisible(Vector3(0, 0, 0)));
    EXPECT_TRUE(frustum.IsVisible(Vector3(0, 0, 50)));
    EXPECT_FALSE(frustum.IsVisible(Vector3(600, 0, 0)));

    // This asks whether the box crosses a plane, and here the near plane at z = 9 counts as well.
    // A box wholly inside crosses nothing, so the answer is false although it is visible.
    EXPECT_TRUE(frustum.IsInterset(Box(-550, 0, 0, -450, 1, 1)));
    EXPECT_TRUE(frustum.IsInterset(Box(-10, -10, 0, 10, 10, 20))) << "across the near plane";
    EXPECT_FALSE(frustum.IsInterset(Box(-10, -10, -10, 10, 10, 0)));
}

TEST(Frustum, MatrixPlanesMatchTheCameraBoxSides)
{
    for (const RayCase& c : {RayCase{"", Vector3(0, 0, 10), Vector3(0, 0, -1), Vector3(0, 1, 0),
                                     AViewport::PT_ORTHOGRAPHIC, 0, 0, 100, 100, 20.0f},
                             RayCase{"", Vector3(300, -200, 150), Vector3(-1, 2, -1.5), Vector3(0, 0, 1),
                                     AViewport::PT_ORTHOGRAPHIC, 30, 40, 640, 480, 2.5f}})
    {
        const ACamera camera = CameraAt(c.eye, c.direction, c.up);
        AViewport viewport(c.x, c.y, c.width, c.height);
        viewport.SetZoom(c.zoom);
        // SetZoom does not touch the projection. Without this call the matrix would keep the
        // default view of 1000 units, while the planes taken from the camera follow the zoom, 125
        // units in the second case.
        viewport.UpdateProjectionMatrix();
        AFrustum fromCamera;
        AFrustum fromMatrix;
        GrphUtil::ExtractPlanes(fromCamera, camera, viewport);
        // The view stands on the left because the stored matrices are transposes of the usual
        // column form, and transposing a product reverses its factors. The effect is still view
        // first, then projection.
        GrphUtil::ExtractPlanes(fromMatrix, camera.ViewMatrix().concatenate(viewport.ProjectionMatrix()));
        // The comparison stops at the sides. Plane 4 is checked below by its normal alone, and
        // plane 5 by a point at the far distance that has to lie on it.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(VectorNear(fromMatrix.GetPlane(i).normal, fromCamera.GetPlane(i).normal, 1e-9)) << i;
            EXPECT_NEAR(fromMatrix.GetPlane(i).d, fromCamera.GetPlane(i).d, 1e-6) << i;
        }
        // The matrix's near plane is depth 0 in OpenGL's -1..1 range, its far plane depth 1.
        EXPECT_TRUE(VectorNear(fromMatrix.GetPlane(4).normal, camera.Direction().normalisedCopy(), 1e-9));
        EXPECT_NEAR(
            fromMatrix.GetPlane(5).getDistance(camera.Position() + camera.Direction() * viewport.GetFar()),
            0.0, 1e-3);
    }
}

TEST(Frustum, PlaneIndexOutOfRangeIsReported)
{
    AFrustum frustum;
    frustum.SetPlane(2, Plane(Vector3(0, 1, 0), 3.0));
    const AFrustum copy = frustum;
    EXPECT_EQ(copy.GetPlane(2), Plane(Vector3(0, 1, 0), 3.0));

    // The capture begins after the valid calls, so the two critical messages must come from the
    // indices 6 and -1.
    LogCapture log;
    frustum.SetPlane(6, Plane(Vector3(1, 0, 0), 1.0));
    EXPECT_EQ(frustum.GetPlane(-1), Plane());
    EXPECT_TRUE(LoggedExactly(log, {"Frustum plane index out of range!", "Frustum plane index out of range!"},
                              LOG_CRITICAL));
    // The rejected plane must not have landed in another slot. The read with -1 above hands back a
    // default plane instead of a stored one.
    for (const Plane& plane : frustum.SetPlanes())
        EXPECT_NE(plane.normal, Vector3(1, 0, 0));
}

struct OutsideCase
{
    std::string name;
    Plane plane;
    AxisAlignedBox box;
    bool outside;
};

class PlaneOutside : public ::testing::TestWithParam<OutsideCase>
{
};

TEST_P(PlaneOutside, WhollyOnThePositiveSide)
{
    // True when no corner has a negative distance to the plane; a corner exactly on it is allowed.
    EXPECT_EQ(GrphUtil::isPlaneOutside(GetParam().plane, GetParam().box), GetParam().outside);
}

// The corner nearest the negative side decides. NegativeNormal has 5 - 2 = 3 at x = 2, while
// NegativeNormalAcross reaches 5 - 6 = -1. The oblique plane measures x - y, so the corner (1,
// 0.5) gives 0.5 and the corner (1, 1.5) gives -0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneOutside,
    ::testing::Values(
        OutsideCase{"Beyond", Plane(Vector3(1, 0, 0), 0.0), Box(1, 0, 0, 2, 1, 1), true},
        OutsideCase{"Touching", Plane(Vector3(1, 0, 0), 0.0), Box(0, 0, 0, 2, 1, 1), true},
        OutsideCase{"Across", Plane(Vector3(1, 0, 0), 0.0), Box(-1, 0, 0, 2, 1, 1), false},
        OutsideCase{"NegativeNormal", Plane(Vector3(-1, 0, 0), 5.0), Box(1, 0, 0, 2, 1, 1), true},
        OutsideCase{"NegativeNormalAcross", Plane(Vector3(-1, 0, 0), 5.0), Box(4, 0, 0, 6, 1, 1), false},
        OutsideCase{"Oblique", Plane(Vector3(1, -1, 0), Vector3(0, 0, 0)), Box(1, -2, 0, 3, 0.5, 1), true},
        OutsideCase{"ObliqueCornerAcross", Plane(Vector3(1, -1, 0), Vector3(0, 0, 0)),
                    Box(1, -2, 0, 3, 1.5, 1), false},
        OutsideCase{"InfiniteBox", Plane(Vector3(1, 0, 0), 0.0), AxisAlignedBox::BOX_INFINITE, false}),
    CaseName());

TEST(BoxSplit, EightOctantsInOrder)
{
    AxisAlignedBox octants[8];
    GrphUtil::SubBox8(Box(0, 0, 0, 2, 4, 6), octants);
    // The order is not a binary count: all lower halves, all upper halves, then the upper half in
    // x, in y, in x and y, in x and z, in y and z, and in z. The edges 2, 4 and 6 differ so that
    // mixed-up axes would show. Callers that index the octants depend on this order.
    const AxisAlignedBox expected[8] = {Box(0, 0, 0, 1, 2, 3), Box(1, 2, 3, 2, 4, 6), Box(1, 0, 0, 2, 2, 3),
                                        Box(0, 2, 0, 1, 4, 3), Box(1, 2, 0, 2, 4, 3), Box(1, 0, 3, 2, 2, 6),
                                        Box(0, 2, 3, 1, 4, 6), Box(0, 0, 3, 1, 2, 6)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(DescribeBox(octants[i]), DescribeBox(expected[i])) << i;

    // The array still holds the boxes of the first split, so the null boxes must really be written
    // for this to pass.
    GrphUtil::SubBox8(AxisAlignedBox(), octants);
    for (const AxisAlignedBox& octant : octants)
        EXPECT_TRUE(octant.isNull());
}

struct HalvesCase
{
    std::string name;
    AxisAlignedBox box;
    AxisAlignedBox lower;
    AxisAlignedBox upper;
};

class BoxHalves : public ::testing::TestWithParam<HalvesCase>
{
};

TEST_P(BoxHalves, SplitAcrossTheLongestAxis)
{
    AxisAlignedBox halves[2];
    GrphUtil::SubBox2(GetParam().box, halves);
    EXPECT_EQ(DescribeBox(halves[0]), DescribeBox(GetParam().lower));
    EXPECT_EQ(DescribeBox(halves[1]), DescribeBox(GetParam().upper));
}

// X or Y is split only when it is longer than both other axes; otherwise the cut goes across Z.
// That is why a 4 by 4 by 2 box is cut across its shortest axis. An infinite box has no middle, so
// both halves are the whole of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxHalves,
    ::testing::Values(
        HalvesCase{"LongX", Box(0, 0, 0, 4, 2, 2), Box(0, 0, 0, 2, 2, 2), Box(2, 0, 0, 4, 2, 2)},
        HalvesCase{"LongY", Box(0, 0, 0, 2, 4, 2), Box(0, 0, 0, 2, 2, 2), Box(0, 2, 0, 2, 4, 2)},
        HalvesCase{"LongZ", Box(0, 0, 0, 2, 2, 4), Box(0, 0, 0, 2, 2, 2), Box(0, 0, 2, 2, 2, 4)},
        HalvesCase{"CubeAlongZ", Box(-1, -1, -1, 1, 1, 1), Box(-1, -1, -1, 1, 1, 0), Box(-1, -1, 0, 1, 1, 1)},
        HalvesCase{"TieXYAlongZ", Box(0, 0, 0, 4, 4, 2), Box(0, 0, 0, 4, 4, 1), Box(0, 0, 1, 4, 4, 2)},
        HalvesCase{"Infinite", AxisAlignedBox::BOX_INFINITE, AxisAlignedBox::BOX_INFINITE,
                   AxisAlignedBox::BOX_INFINITE}),
    CaseName());

TEST(WorkingPlane, DefaultsAndCellCounts)
{
    AWorkingPlane plane;
    EXPECT_EQ(plane.GetStartPos(), Vector3(-500, -500, 0));
    // The comparison above cannot tell -0 from 0, so the sign of the zero is checked by itself.
    EXPECT_TRUE(std::signbit(plane.GetStartPos().z));
    EXPECT_EQ(plane.GetCellSize(), Vector3(100, 100, 1));
    EXPECT_EQ(plane.GetInnerCellCount(), Vector3(5, 5, 1));
    EXPECT_EQ(plane.GetZoomFactor(), 1.0f);
    EXPECT_TRUE(plane.IsDynamicAdjust());
    // The default plane runs from -500 to 500, so cells of 100 give 10 on x and y, and 5 inner
    // divisions give 20 units each.
    EXPECT_EQ(plane.GetCellCount(), Vector3(10, 10, 0));
    EXPECT_EQ(plane.GetInnerCellSize(), Vector3(20, 20, 1));

    // This setter stores a cell size, as the next checks show; the count is derived from the span,
    // 1000 / 50 = 20. The zeros exercise both divisions: a zero size on y and a zero inner count
    // on z.
    plane.SetCellCount(Vector3(50, 0, 1));
    plane.SetInnerCellCount(Vector3(2, 4, 0));
    EXPECT_EQ(plane.GetCellSize(), Vector3(50, 0, 1));
    EXPECT_EQ(plane.GetCellCount(), Vector3(20, 0, 0)) << "an axis without a cell size has no cells";
    EXPECT_EQ(plane.GetInnerCellSize(), Vector3(25, 0, 1)) << "no minor division keeps the whole cell";

    const AWorkingPlane copy = plane;
    EXPECT_EQ(copy.GetCellSize(), Vector3(50, 0, 1));
}

TEST(WorkingPlane, AdjustPlaneOnlyWidens)
{
    AWorkingPlane plane;
    // The start and end move to one whole cell beyond the box: -600 becomes -700 and 700 becomes
    // 800, which makes 15 cells. On y the range 0..50 already fits into -500..500 and nothing
    // changes.
    plane.AdjustPlane(Box(-600, 0, 0, 700, 50, 5));
    EXPECT_EQ(plane.GetStartPos(), Vector3(-700, -500, 0));
    EXPECT_EQ(plane.GetCellCount(), Vector3(15, 10, 0)) << "runs to (800, 500)";

    // Now y grows to -1000..1000, while x keeps its earlier width although this box is much
    // narrower. The depth of the box has no influence.
    plane.AdjustPlane(Box(-10, -900, -50, 10, 900, 50));
    EXPECT_EQ(plane.GetStartPos(), Vector3(-700, -1000, 0));
    EXPECT_EQ(plane.GetCellCount(), Vector3(15, 20, 0));

    // A null box, an infinite box and one that already fits must each leave the plane as the two
    // calls above left it.
    for (const AxisAlignedBox& box :
         {AxisAlignedBox(), AxisAlignedBox::BOX_INFINITE, Box(-1, -1, -1, 1, 1, 1)})
    {
        plane.AdjustPlane(box);
        EXPECT_EQ(plane.GetStartPos(), Vector3(-700, -1000, 0)) << DescribeBox(box);
        EXPECT_EQ(plane.GetCellCount(), Vector3(15, 20, 0)) << DescribeBox(box);
    }
}

TEST(Camera, ConstructionCopiesAndClones)
{
    // Null pointers are accepted and stand for an identity view: eye at the origin, looking along
    // positive z.
    const ACamera identity(nullptr, nullptr);
    EXPECT_EQ(identity.ViewMatrix(), Matrix4::IDENTITY);
    EXPECT_EQ(identity.Position(), Vector3::ZERO);
    EXPECT_EQ(identity.Direction(), Vector3::UNIT_Z);
    EXPECT_EQ(ACamera().ViewMatrix(), Matrix4::IDENTITY);
    EXPECT_EQ(ACamera().TargetDistance(), 0.0f);

    ACamera camera = CameraAt(Vector3(1, 2, 3), Vector3(0, 1, 0), Vector3(0, 0, 1));
    // A value other than the default 0, so a copy that carried over just the matrix would be
    // noticed.
    camera.TargetDistance(42.0f);
    // Clone returns a base pointer to a new object that the caller has to delete, hence the cast
    // and the owning pointer.
    std::unique_ptr<ACamera> clone(static_cast<ACamera*>(camera.Clone()));
    ACamera copied(camera);
    for (const ACamera* other : {clone.get(), &copied})
    {
        EXPECT_EQ(other->ViewMatrix(), camera.ViewMatrix());
        EXPECT_EQ(other->TargetDistance(), 42.0f);
        EXPECT_TRUE(VectorNear(other->Position(), Vector3(1, 2, 3)));
    }
    ACamera assigned;
    assigned = camera;
    EXPECT_TRUE(VectorNear(assigned.Direction(), Vector3(0, 1, 0)));
    EXPECT_EQ(assigned.TargetDistance(), 42.0f);
}

TEST(RenderState, Defaults)
{
    ARenderState state;
    EXPECT_EQ(state.m_DisplayStyle, 21);
    EXPECT_EQ(state.m_SelectFilter, 15);
    EXPECT_EQ(state.m_SelectMethod, 0);
    EXPECT_TRUE(state.m_WorkplaneOn);
    // Both changed fields differ from the defaults checked above, so the assignment cannot appear
    // to work without copying them.
    ARenderState other;
    other.m_SelectMethod = 2;
    other.m_WorkplaneOn = false;
    state = other;
    EXPECT_EQ(state.m_SelectMethod, 2);
    EXPECT_FALSE(state.m_WorkplaneOn);
}
