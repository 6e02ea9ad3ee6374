// GrphUtil: view and projection matrices, frustum planes, pick rays, world-to-screen points and box splits.
#include <ZymVizData/GrphUtil.h>

#include <AMath/Math.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AFrustum.h>
#include <ZymVizData/AViewport.h>

#include <cmath>

namespace GrphUtil
{

using AMath::AxisAlignedBox;
using AMath::Matrix4;
using AMath::Plane;
using AMath::Vector2;
using AMath::Vector3;

namespace
{

const float kMinLength = 0.000001f;

// Element i of the storage order (e0 ... e15).
double& E(Matrix4& matrix, int i)
{
    return matrix.m[i / 4][i % 4];
}

double E(const Matrix4& matrix, int i)
{
    return matrix.m[i / 4][i % 4];
}

// numerator / length, or 0 when the length is too short to divide by.
double Quotient(double numerator, double length)
{
    return std::fabs(length) >= kMinLength ? numerator / length : 0.0;
}

Matrix4 ViewMatrix(const Vector3& eye, const Vector3& direction, const Vector3& up, bool leftHanded)
{
    Vector3 d = direction;
    d.normalise();
    Vector3 r = d.crossProduct(up);
    r.normalise();
    const Vector3 u = leftHanded ? d.crossProduct(r) : r.crossProduct(d);

    Matrix4 view = Matrix4::IDENTITY;
    for (int i = 0; i < 3; ++i)
    {
        E(view, 4 * i) = r[i];
        E(view, 4 * i + 1) = u[i];
        E(view, 4 * i + 2) = d[i];
    }
    E(view, 12) = -r.dotProduct(eye);
    E(view, 13) = -u.dotProduct(eye);
    E(view, 14) = -d.dotProduct(eye);
    return view;
}

// 1 / (far - near) for the viewport's projections: 0 when the far plane is not beyond the near one.
double DepthScale(float zNear, float zFar)
{
    const float depth = zFar - zNear;
    return depth >= kMinLength ? 1.0 / depth : 0.0;
}

// The camera's view matrix concatenated with the projection: projection * view in the storage order.
Matrix4 ViewProjection(const ZymCore::ACamera& camera, const ZymCore::AViewport& viewport)
{
    return camera.ViewMatrix().concatenate(viewport.ProjectionMatrix());
}

// The corner of the box taking the maximum along each axis marked high, else the minimum.
Vector3 Corner(const AxisAlignedBox& box, bool highX, bool highY, bool highZ)
{
    const Vector3& lo = box.getMinimum();
    const Vector3& hi = box.getMaximum();
    return Vector3(highX ? hi.x : lo.x, highY ? hi.y : lo.y, highZ ? hi.z : lo.z);
}

} // namespace

Matrix4 ComputeViewMatrix(const Vector3& eye, const Vector3& direction, const Vector3& up)
{
    return ViewMatrix(eye, direction, up, false);
}

Matrix4 ComputeViewMatrixLH(const Vector3& eye, const Vector3& direction, const Vector3& up)
{
    return ViewMatrix(eye, direction, up, true);
}

Matrix4 LookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    return ComputeViewMatrix(eye, eye - target, up);
}

Matrix4 ComputeOrthoProjection(double left, double right, double bottom, double top, double zNear,
                               double zFar)
{
    Matrix4 projection = Matrix4::ZERO;
    E(projection, 0) = Quotient(2.0, right - left);
    E(projection, 5) = Quotient(2.0, top - bottom);
    E(projection, 10) = Quotient(-2.0, zFar - zNear);
    E(projection, 12) = Quotient(-(right + left), right - left);
    E(projection, 13) = Quotient(-(top + bottom), top - bottom);
    E(projection, 14) = Quotient(-(zFar + zNear), zFar - zNear);
    E(projection, 15) = 1.0;
    return projection;
}

Matrix4 ComputeOrthoProjection(float width, float height, float zNear, float zFar)
{
    const double q = DepthScale(zNear, zFar);
    Matrix4 projection = Matrix4::IDENTITY;
    E(projection, 0) = Quotient(2.0, width);
    E(projection, 5) = Quotient(2.0, height);
    E(projection, 10) = q;
    E(projection, 14) = q == 0.0 ? -1.0 : -zNear * q;
    return projection;
}

Matrix4 ComputeFOVProjection(float fovY, float aspect, float zNear, float zFar)
{
    const double q = DepthScale(zNear, zFar);
    const float t = std::tan(fovY * 0.5f);
    Matrix4 projection = Matrix4::IDENTITY;
    E(projection, 5) = Quotient(1.0, t);
    E(projection, 0) = Quotient(aspect, t);
    E(projection, 10) = zFar * q;
    E(projection, 11) = 1.0;
    E(projection, 14) = q == 0.0 ? -1.0 : -static_cast<double>(zFar) * zNear * q;
    E(projection, 15) = 0.0;
    return projection;
}

void ExtractPlanes(ZymCore::AFrustum& frustum, const ZymCore::ACamera& camera,
                   const ZymCore::AViewport& viewport)
{
    const Vector3 p = camera.Position();
    const Vector3 r = camera.Right().normalisedCopy();
    const Vector3 u = camera.Up().normalisedCopy();
    const Vector3 d = camera.Direction().normalisedCopy();
    const Vector2 half = viewport.NearClipPlan() * 0.5;

    frustum.SetPlane(0, Plane(r, p - r * half.x));
    frustum.SetPlane(1, Plane(-r, p + r * half.x));
    frustum.SetPlane(2, Plane(-u, p + u * half.y));
    frustum.SetPlane(3, Plane(u, p - u * half.y));
    frustum.SetPlane(4, Plane(d, p + d * viewport.GetNear()));
    frustum.SetPlane(5, Plane(-d, p + d * viewport.GetFar()));
}

void ExtractPlanes(ZymCore::AFrustum& frustum, const Matrix4& matrix)
{
    // Plane i is the matrix's fourth row (e3, e7, e11, e15) plus (sign 1) or minus (sign -1) its row
    // `row` (e[row], e[4 + row], e[8 + row], e[12 + row]).
    static const struct
    {
        int row;
        double sign;
    } kPlanes[6] = {{0, 1.0}, {0, -1.0}, {1, -1.0}, {1, 1.0}, {2, 1.0}, {2, -1.0}};
    for (int i = 0; i < 6; ++i)
    {
        double n[4];
        for (int c = 0; c < 4; ++c)
            n[c] = E(matrix, 4 * c + 3) + kPlanes[i].sign * E(matrix, 4 * c + kPlanes[i].row);
        Plane plane(Vector3(n[0], n[1], n[2]), n[3]);
        plane.normalise();
        frustum.SetPlane(i, plane);
    }
}

AMath::Ray ComputeScreenRay(int x, int y, const ZymCore::ACamera& camera, const ZymCore::AViewport& viewport)
{
    const Matrix4 inverse = ViewProjection(camera, viewport).inverse().transpose();
    // A window with no width or height has only its centre to pick through.
    const double width = viewport.GetWidth();
    const double height = viewport.GetHeight();
    const float nx = width > 0.0 ? static_cast<float>(2.0 * x / width - 1.0) : 0.0f;
    const float ny = height > 0.0 ? static_cast<float>(-(2.0 * y / height - 1.0)) : 0.0f;
    // The math library divides by the resulting w: a no-op for the orthographic projection, which
    // keeps w at 1, and the point on the near plane for a perspective one.
    const Vector3 point = inverse * Vector3(nx, ny, 0.0);

    const Vector3 direction = camera.Direction().normalisedCopy();
    return AMath::Ray(point - direction * 10000.0, direction);
}

Vector2 WorldPoint2ScreenPoint(const Vector3& point, const ZymCore::ACamera& camera,
                               const ZymCore::AViewport& viewport)
{
    // The storage transposed is projection * view in the library's own reading; the library divides
    // by w, so a perspective view foreshortens.
    const Vector3 ndc = ViewProjection(camera, viewport).transpose() * point;
    return Vector2(static_cast<float>((ndc.x * 0.5 + 0.5) * viewport.GetWidth()),
                   static_cast<float>((0.5 - ndc.y * 0.5) * viewport.GetHeight()));
}

bool isPlaneOutside(const Plane& plane, const AxisAlignedBox& box)
{
    const Vector3& lo = box.getMinimum();
    const Vector3& hi = box.getMaximum();
    Vector3 nearest;
    for (int i = 0; i < 3; ++i)
        nearest[i] = plane.normal[i] >= 0.0 ? lo[i] : hi[i];
    return plane.getDistance(nearest) >= 0.0;
}

void SubBox8(const AxisAlignedBox& box, AxisAlignedBox (&subBoxes)[8])
{
    if (!box.isFinite())
    {
        for (AxisAlignedBox& sub : subBoxes)
            sub = box;
        return;
    }
    // Which half each octant takes along x, y and z (true: the high half).
    static const bool kHigh[8][3] = {{false, false, false}, {true, true, true},  {true, false, false},
                                     {false, true, false},  {true, true, false}, {true, false, true},
                                     {false, true, true},   {false, false, true}};
    const Vector3 centre = box.getCenter();
    for (int i = 0; i < 8; ++i)
        subBoxes[i].setExtents(centre, Corner(box, kHigh[i][0], kHigh[i][1], kHigh[i][2]));
}

void SubBox2(const AxisAlignedBox& box, AxisAlignedBox (&subBoxes)[2])
{
    if (!box.isFinite())
    {
        subBoxes[0] = box;
        subBoxes[1] = box;
        return;
    }
    const Vector3 h = box.getHalfSize();
    int axis = 2;
    if (h.x > h.y && h.z < h.x)
        axis = 0;
    else if (h.x < h.y && h.z < h.y)
        axis = 1;

    const double middle = box.getCenter()[axis];
    Vector3 lowerMax = box.getMaximum();
    Vector3 upperMin = box.getMinimum();
    lowerMax[axis] = middle;
    upperMin[axis] = middle;
    subBoxes[0].setExtents(box.getMinimum(), lowerMax);
    subBoxes[1].setExtents(upperMin, box.getMaximum());
}

} // namespace GrphUtil
