// OccConvert: math-library vectors as OpenCASCADE points and directions, and the shape behind a pointer.
#pragma once

#include "ATopoShape.h"
#include "ATopoShapeImpl.h"

#include <AMath/Vector3.h>

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <memory>

namespace ZymCore
{
namespace Occ
{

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
inline const TopoDS_Shape* ShapeOf(const std::shared_ptr<ATopoShape>& shape)
{
    if (!shape)
        return nullptr;
    const TopoDS_Shape& s = ATopoShapeImpl::GetShape(shape.get());
    return s.IsNull() ? nullptr : &s;
}

} // namespace Occ
} // namespace ZymCore
