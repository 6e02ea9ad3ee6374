// AFeatureTools transforms: mirror, scale, rotation, translation and matrix, as copies and in place.
#include <ZymGeomCore/AFeatureTools.h>
#include "MakeTopoShape.h"
#include "OccConvert.h"

#include <AMath/Math.h>
#include <AMath/Radian.h>

#include <BRepBuilderAPI_Transform.hxx>
#include <Precision.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

namespace ZymCore
{

namespace
{

typedef std::shared_ptr<ATopoShape> ShapePtr;

using Occ::HeldShapeOf;
using Occ::ToDir;
using Occ::ToPnt;

// The shape moved by the transformation, sharing its geometry where the move allows it. Raises when
// the kernel cannot apply it, and for a transformation that is not finite: the kernel would apply a
// NaN offset or angle without complaint and leave a shape that no longer has a place.
TopoDS_Shape Apply(const TopoDS_Shape& shape, const gp_Trsf& trsf)
{
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 4; ++column)
            if (!std::isfinite(trsf.Value(row, column)))
                throw Standard_ConstructionError("the transformation is not finite");
    // A move keeps the shape and gives it a new place; a scale or a mirror image makes the shape anew,
    // walking every occurrence of its sub-shapes.
    const bool remade =
        trsf.IsNegative() || std::abs(std::abs(trsf.ScaleFactor()) - 1.0) > TopLoc_Location::ScalePrec();
    if (remade && !Occ::AffordsWalk(shape))
        throw Standard_ConstructionError("the shape holds more sub-shapes than the memory left can walk");
    BRepBuilderAPI_Transform transform(shape, trsf, Standard_False);
    return transform.Shape();
}

// A new handle holding the transformed shape; the empty pointer for no shape or a raised failure.
template <class MakeTrsf> ShapePtr TransformedCopy(const ShapePtr& shape, MakeTrsf&& makeTrsf)
{
    const TopoDS_Shape* s = HeldShapeOf(shape);
    if (!s)
        return ShapePtr();
    return RunGuarded<ShapePtr>([&] { return MakeTopoShape(Apply(*s, makeTrsf())); });
}

// Replaces the shape every sharing handle sees, only once the transformed shape exists.
template <class MakeTrsf> bool TransformInPlace(const ShapePtr& shape, MakeTrsf&& makeTrsf)
{
    const TopoDS_Shape* s = HeldShapeOf(shape);
    if (!s)
        return false;
    return RunGuarded<bool>(
        [&]
        {
            const TopoDS_Shape moved = Apply(*s, makeTrsf());
            ATopoShapeImpl::SetShape(shape.get(), moved);
            return true;
        });
}

gp_Trsf ScaleTrsf(const AMath::Vector3& centre, double factor)
{
    gp_Trsf trsf;
    trsf.SetScale(ToPnt(centre), factor);
    return trsf;
}

// The quaternion turns shapes about an axis through the origin.
gp_Trsf QuaternionTrsf(const AMath::Quaternion& q)
{
    // The math library reads a quaternion with a NaN part as no turn at all.
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        throw Standard_ConstructionError("the rotation is not finite");
    AMath::Radian angle;
    AMath::Vector3 axis;
    q.ToAngleAxis(angle, axis);
    axis.normalise();
    gp_Trsf trsf;
    trsf.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), ToDir(axis)), angle.valueRadians());
    return trsf;
}

gp_Trsf TranslationTrsf(const AMath::Vector3& offset)
{
    gp_Trsf trsf;
    trsf.SetTranslation(Occ::ToVec(offset));
    return trsf;
}

// Raises unless the block is a rotation (or a reflection) times a uniform non-zero scale. The kernel's
// own SetValues silently orthogonalises any block, which would turn a stretch into some rotation.
void RequireSimilarity(const gp_Mat& block)
{
    const double determinant = block.Determinant();
    if (!(std::fabs(determinant) > gp::Resolution()))
        throw Standard_ConstructionError("the transformation collapses space");
    const double scale = std::cbrt(determinant);
    gp_Mat unit = block.Divided(scale);
    gp_Mat product = unit.Transposed().Multiplied(unit);
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
        {
            const double expected = row == column ? 1.0 : 0.0;
            // The negation also rejects NaN entries.
            if (!(std::fabs(product(row, column) - expected) <= Precision::Angular()))
                throw Standard_ConstructionError("the transformation is not a similarity");
        }
}

gp_Trsf MatrixTrsf(const AMath::Matrix4& m)
{
    RequireSimilarity(
        gp_Mat(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]));
    gp_Trsf trsf;
    trsf.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1],
                   m[2][2], m[2][3]);
    return trsf;
}

} // namespace

ShapePtr AFeatureTools::MakeMirror(ShapePtr shape, const AMath::Vector3& p1, const AMath::Vector3& p2)
{
    return TransformedCopy(shape,
                           [&]
                           {
                               gp_Trsf trsf;
                               trsf.SetMirror(gp_Ax1(ToPnt(p1), ToDir(p2 - p1)));
                               return trsf;
                           });
}

ShapePtr AFeatureTools::MakeMirrorPlane(ShapePtr shape, const AMath::Vector3& point,
                                        const AMath::Vector3& normal)
{
    return TransformedCopy(shape,
                           [&]
                           {
                               gp_Trsf trsf;
                               trsf.SetMirror(gp_Ax2(ToPnt(point), ToDir(normal)));
                               return trsf;
                           });
}

ShapePtr AFeatureTools::Scale(ShapePtr shape, const AMath::Vector3& centre, double factor)
{
    return TransformedCopy(shape, [&] { return ScaleTrsf(centre, factor); });
}

ShapePtr AFeatureTools::Rotation(ShapePtr shape, const AMath::Quaternion& q)
{
    return TransformedCopy(shape, [&] { return QuaternionTrsf(q); });
}

ShapePtr AFeatureTools::Rotation(ShapePtr shape, const AMath::Vector3& point, const AMath::Vector3& direction,
                                 double degrees)
{
    return TransformedCopy(shape,
                           [&]
                           {
                               gp_Trsf trsf;
                               trsf.SetRotation(gp_Ax1(ToPnt(point), ToDir(direction)),
                                                degrees * AMath::Math::fDeg2Rad);
                               return trsf;
                           });
}

ShapePtr AFeatureTools::Translate(ShapePtr shape, const AMath::Vector3& offset)
{
    return TransformedCopy(shape, [&] { return TranslationTrsf(offset); });
}

ShapePtr AFeatureTools::Transform(ShapePtr shape, const AMath::Matrix4& m)
{
    return TransformedCopy(shape, [&] { return MatrixTrsf(m); });
}

bool AFeatureTools::ScaleInplace(ShapePtr shape, const AMath::Vector3& centre, double factor)
{
    return TransformInPlace(shape, [&] { return ScaleTrsf(centre, factor); });
}

bool AFeatureTools::RotationInplace(ShapePtr shape, const AMath::Quaternion& q)
{
    return TransformInPlace(shape, [&] { return QuaternionTrsf(q); });
}

bool AFeatureTools::TranslateInplace(ShapePtr shape, const AMath::Vector3& offset)
{
    return TransformInPlace(shape, [&] { return TranslationTrsf(offset); });
}

} // namespace ZymCore
