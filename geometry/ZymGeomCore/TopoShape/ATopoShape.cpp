// ATopoShape: the shared handle, its kind and bounding box, and MakeTopoShape.
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include "MakeTopoShape.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

namespace ZymCore
{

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
        double xmin, ymin, zmin, xmax, ymax, zmax;
        box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
        return AMath::AxisAlignedBox(AMath::Vector3(xmin, ymin, zmin), AMath::Vector3(xmax, ymax, zmax));
    }
    catch (...)
    {
        // A void box (no shape, or nothing with geometry) makes the kernel raise.
        return AMath::AxisAlignedBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_SCALE);
    }
}

std::shared_ptr<ATopoShape> MakeTopoShape(const TopoDS_Shape& shape)
{
    auto handle = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(handle.get(), shape);
    return handle;
}

} // namespace ZymCore
