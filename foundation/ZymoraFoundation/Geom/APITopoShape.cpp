// TopoShape: the null test and box of a kernel shape, and the list that collects shapes.
#include <ZymoraFoundation/TopoShape.h>
#include <ZymoraFoundation/TopoShapeList.h>

#include "Core/APICheck.h"

#include <ZymGeomCore/ATopoShape.h>

namespace Zymora
{
namespace API
{

template class APIObject<std::shared_ptr<ZymCore::ATopoShape>>;

namespace
{
const char* const kSource = "..\\Geom\\APITopoShape";
}

TopoShape::TopoShape() {}
TopoShape::TopoShape(const std::shared_ptr<ZymCore::ATopoShape>& impl) : APIObject(impl) {}
TopoShape::TopoShape(const TopoShape& other) = default;
TopoShape& TopoShape::operator=(const TopoShape& other) = default;
TopoShape::~TopoShape() {}

bool TopoShape::IsNull() const
{
    if (!API_HELD(m_pImpl, "TopoShape::IsNull"))
        return true;
    return m_pImpl->IsNull();
}

AABox TopoShape::GetBBox() const
{
    if (!API_HELD(m_pImpl, "TopoShape::GetBBox"))
        return AABox();
    const AMath::AxisAlignedBox box = m_pImpl->GetBBox();
    return AABox(Detail::FromCore(box.getMinimum()), Detail::FromCore(box.getMaximum()));
}

TopoShapeList::TopoShapeList() {}
TopoShapeList::TopoShapeList(const TopoShapeList& other) = default;
TopoShapeList& TopoShapeList::operator=(const TopoShapeList& other) = default;
TopoShapeList::~TopoShapeList() {}

void TopoShapeList::Add(const TopoShape& shape)
{
    if (!shape.IsNull())
        m_Impl.push_back(shape.GetImpl());
}

int TopoShapeList::Size() const
{
    return static_cast<int>(m_Impl.size());
}

} // namespace API
} // namespace Zymora
