// OccConvert: math-library vectors as OpenCASCADE points and directions, the shape behind a pointer, and
// the spline through a point list.
#pragma once

#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/AShapeOccurrences.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <AMath/Vector3.h>

#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ZymCore
{
namespace Occ
{

// The kernel takes NaN and infinite coordinates without complaint and makes shapes that no
// tessellation or sampling of theirs ever finishes; every tool refuses them first.
inline bool IsFinite(const AMath::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool AreFinite(const AMath::Vector3* points, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (!IsFinite(points[i]))
            return false;
    return true;
}

// A length the tools can build with: a finite number above 0 (false for NaN).
inline bool IsPositive(double value)
{
    return value > 0.0 && std::isfinite(value);
}

inline gp_Pnt ToPnt(const AMath::Vector3& v)
{
    return gp_Pnt(v.x, v.y, v.z);
}

// Raises Standard_ConstructionError for a vector of (nearly) zero length.
inline gp_Dir ToDir(const AMath::Vector3& v)
{
    return gp_Dir(v.x, v.y, v.z);
}

inline gp_Vec ToVec(const AMath::Vector3& v)
{
    return gp_Vec(v.x, v.y, v.z);
}

inline AMath::Vector3 ToVector3(const gp_Pnt& p)
{
    return AMath::Vector3(p.X(), p.Y(), p.Z());
}

// The kernel shape of a pointer, or null when the pointer is empty or holds a null shape.
inline const TopoDS_Shape* HeldShapeOf(const std::shared_ptr<ATopoShape>& shape)
{
    if (!shape)
        return nullptr;
    const TopoDS_Shape& s = ATopoShapeImpl::GetShape(shape.get());
    return s.IsNull() ? nullptr : &s;
}

// What the kernel's operations spend walking their input, for each occurrence of a sub-shape (a
// Boolean, a fillet or a mirror image of a million occurrences walks them for seconds), counted as
// memory: the walk is done before any budget is asked.
constexpr std::size_t kBytesPerWalkedOccurrence = 256;

// Whether the budgets in force can afford a walk over every occurrence of the shape's sub-shapes: a
// compound of compounds may hold one shape a hundred million times in a few kilobytes. Counted without
// the walk; a refusal stops the run as one that needed more than its cap.
inline bool AffordsWalk(const TopoDS_Shape& shape)
{
    if (!AKernelBudget::Current())
        return true;
    const std::uint64_t occurrences = AShapeOccurrences().Of(shape);
    if (occurrences > std::uint64_t(std::size_t(-1) / kBytesPerWalkedOccurrence))
        return AKernelBudget::Affordable(std::size_t(-1));
    return AKernelBudget::Affordable(std::size_t(occurrences) * kBytesPerWalkedOccurrence);
}

// The kernel shape of a pointer for an operation that walks it: null as HeldShapeOf is, and for a shape
// whose walk the budgets in force cannot afford (AffordsWalk).
inline const TopoDS_Shape* ShapeOf(const std::shared_ptr<ATopoShape>& shape)
{
    const TopoDS_Shape* s = HeldShapeOf(shape);
    return s && AffordsWalk(*s) ? s : nullptr;
}

// The non-periodic B-spline through the count points in order, interpolated with tolerance 0.0.
// Raises when the kernel cannot interpolate them (repeated consecutive points among others).
inline Handle(Geom_BSplineCurve) InterpolatingSpline(const AMath::Vector3* points, int count)
{
    Handle(TColgp_HArray1OfPnt) poles = new TColgp_HArray1OfPnt(1, count);
    for (int i = 0; i < count; ++i)
        poles->SetValue(i + 1, ToPnt(points[i]));
    GeomAPI_Interpolate interpolate(poles, Standard_False, 0.0);
    interpolate.Perform();
    return interpolate.Curve();
}

} // namespace Occ
} // namespace ZymCore
