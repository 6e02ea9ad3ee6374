// GrphUtil: view and projection matrices, frustum planes, pick rays, world-to-screen points and box splits.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/Matrix4.h>
#include <AMath/Plane.h>
#include <AMath/Ray.h>
#include <AMath/Vector2.h>
#include <AMath/Vector3.h>

namespace ZymCore
{
class ACamera;
class AFrustum;
class AViewport;
} // namespace ZymCore

// Every matrix made or taken here is stored in the order OpenGL loads it (column-major: e12, e13, e14
// hold the translation), the transpose of the math library's row-major reading. A division by a
// length below 1e-6 (a flat view volume, a zero field of view) gives 0 in place of its quotient, so
// degenerate arguments give a singular matrix rather than infinities.
namespace GrphUtil
{

// The view matrix of an eye looking along the direction: rows right, up and direction (view-space z
// grows in the viewing direction). The LH form turns the up row over.
AMath::Matrix4 ComputeViewMatrix(const AMath::Vector3& eye, const AMath::Vector3& direction,
                                 const AMath::Vector3& up);
AMath::Matrix4 ComputeViewMatrixLH(const AMath::Vector3& eye, const AMath::Vector3& direction,
                                   const AMath::Vector3& up);
// ComputeViewMatrix with the direction eye - target.
AMath::Matrix4 LookAtMatrix(const AMath::Vector3& eye, const AMath::Vector3& target,
                            const AMath::Vector3& up);

// The OpenGL orthographic matrix: depth from -1 at the near to 1 at the far plane.
AMath::Matrix4 ComputeOrthoProjection(double left, double right, double bottom, double top, double zNear,
                                      double zFar);
// The viewport's projections: depth from 0 at the near to 1 at the far plane. The aspect of the
// perspective form is height / width; its field of view is vertical, in radians.
AMath::Matrix4 ComputeOrthoProjection(float width, float height, float zNear, float zFar);
AMath::Matrix4 ComputeFOVProjection(float fovY, float aspect, float zNear, float zFar);

// The orthographic view box of the camera and viewport, whatever the projection kind.
void ExtractPlanes(ZymCore::AFrustum& frustum, const ZymCore::ACamera& camera,
                   const ZymCore::AViewport& viewport);
// The planes of a projection * view matrix.
void ExtractPlanes(ZymCore::AFrustum& frustum, const AMath::Matrix4& matrix);

// The pick ray through the pixel, counted from the viewport's top-left corner with y downwards. The
// rays of one view are parallel to the viewing direction and start well behind the near plane.
AMath::Ray ComputeScreenRay(int x, int y, const ZymCore::ACamera& camera, const ZymCore::AViewport& viewport);
// The pixel of a world point, counted as ComputeScreenRay counts; the viewport's own x and y are not
// added.
AMath::Vector2 WorldPoint2ScreenPoint(const AMath::Vector3& point, const ZymCore::ACamera& camera,
                                      const ZymCore::AViewport& viewport);

// Whether the box lies wholly on the plane's positive side (touching counts).
bool isPlaneOutside(const AMath::Plane& plane, const AMath::AxisAlignedBox& box);

// The eight octants of the box, ordered by low or high half along x, y, z: LLL, HHH, HLL, LHL, HHL,
// HLH, LHH, LLH. A null or infinite box gives eight copies of itself.
void SubBox8(const AMath::AxisAlignedBox& box, AMath::AxisAlignedBox (&subBoxes)[8]);
// The lower and upper halves of the box across its longest axis; a tie between the two longest
// splits along z. A null or infinite box gives two copies of itself.
void SubBox2(const AMath::AxisAlignedBox& box, AMath::AxisAlignedBox (&subBoxes)[2]);

} // namespace GrphUtil
