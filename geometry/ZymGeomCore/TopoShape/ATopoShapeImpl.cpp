// ATopoShapeImpl: the holder of one OpenCASCADE shape and the accessors the format plug-ins use.
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymGeomCore/ATopoShape.h>

namespace ZymCore
{

// The held shape starts null, so ATopoShape::IsNull is true until one is set.
ATopoShapeImpl::ATopoShapeImpl() {}

ATopoShapeImpl::ATopoShapeImpl(const TopoDS_Shape& shape) : m_Shape(shape) {}

// Both holders then refer to the same underlying geometry, but setting a shape in one leaves the
// other's alone.
ATopoShapeImpl::ATopoShapeImpl(const ATopoShapeImpl& other) : m_Shape(other.m_Shape) {}

ATopoShapeImpl& ATopoShapeImpl::operator=(const ATopoShapeImpl& other)
{
    m_Shape = other.m_Shape;
    return *this;
}

ATopoShapeImpl::~ATopoShapeImpl() {}

void ATopoShapeImpl::SetShape(const TopoDS_Shape& shape)
{
    m_Shape = shape;
}

// The reference is to the member itself, so a later SetShape changes what it shows.
TopoDS_Shape& ATopoShapeImpl::GetShape()
{
    return m_Shape;
}

ATopoShapeImpl::operator TopoDS_Shape&()
{
    return m_Shape;
}

// Handles copied from one another share this holder, so all of them see the new shape; the handle
// must not be null.
void ATopoShapeImpl::SetShape(ATopoShape* handle, const TopoDS_Shape& shape)
{
    handle->m_Impl->m_Shape = shape;
}

TopoDS_Shape& ATopoShapeImpl::GetShape(ATopoShape* handle)
{
    return handle->m_Impl->m_Shape;
}

} // namespace ZymCore
