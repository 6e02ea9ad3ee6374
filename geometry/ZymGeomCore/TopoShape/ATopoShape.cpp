// ATopoShape: the shared handle, its kind and bounding box, and MakeTopoShape.
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include "MakeTopoShape.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <algorithm>
#include <cmath>

namespace ZymCore
{

namespace
{

// Where the kernel puts the faces of a box open in a direction (geometry without end).
const double kUnbounded = 1e100;

// The box of a shape that has no geometry to bound.
AMath::AxisAlignedBox UnitBox()
{
    return AMath::AxisAlignedBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_SCALE);
}

} // namespace

ATopoShape::ATopoShape() : m_Impl(std::make_shared<ATopoShapeImpl>()) {}

ATopoShape::ATopoShape(const ATopoShape& other) : m_Impl(other.m_Impl) {}

ATopoShape& ATopoShape::operator=(const ATopoShape& other)
{
    m_Impl = other.m_Impl;
    return *this;
}

ATopoShape::~ATopoShape() {}

bool ATopoShape::IsNull() const
{
    return m_Impl->GetShape().IsNull();
}

TopoShapeType ATopoShape::GetShapeType() const
{
    const TopoDS_Shape& shape = m_Impl->GetShape();
    if (shape.IsNull())
        return TOPO_SHAPE;
    return static_cast<TopoShapeType>(shape.ShapeType());
}

AMath::AxisAlignedBox ATopoShape::GetBBox() const
{
    try
    {
        Bnd_Box box;
        BRepBndLib::Add(m_Impl->GetShape(), box);
        double corner[6];
        box.Get(corner[0], corner[1], corner[2], corner[3], corner[4], corner[5]);
        for (double& value : corner)
        {
            // Geometry that is not finite has no place to show: as for a shape without geometry.
            if (std::isnan(value))
                return UnitBox();
            // Geometry beyond the range of a double reaches as far as an unbounded box does.
            value = std::max(-kUnbounded, std::min(value, kUnbounded));
        }
        return AMath::AxisAlignedBox(AMath::Vector3(corner[0], corner[1], corner[2]),
                                     AMath::Vector3(corner[3], corner[4], corner[5]));
    }
    catch (...)
    {
        // A void box (no shape, or nothing with geometry) makes the kernel raise.
        return UnitBox();
    }
}

std::shared_ptr<ATopoShape> MakeTopoShape(const TopoDS_Shape& shape)
{
    auto handle = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(handle.get(), shape);
    return handle;
}

} // namespace ZymCore
