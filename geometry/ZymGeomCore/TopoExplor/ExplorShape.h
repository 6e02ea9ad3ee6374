// ExplorShape: the checks every list explorer makes before it looks inside a shape.
#pragma once

#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymCoreService/AcAssert.h>

#include <memory>

namespace ZymCore
{

// The kernel shape to explore, or null after "Null TopoShape!" (empty pointer) or "Null Shape!".
inline const TopoDS_Shape* ExplorShape(const std::shared_ptr<ATopoShape>& shape)
{
    if (!AcAssert::Assert(static_cast<bool>(shape), "Null TopoShape!", __FILE__, __LINE__))
        return nullptr;
    const TopoDS_Shape& s = ATopoShapeImpl::GetShape(shape.get());
    if (!AcAssert::Assert(!s.IsNull(), "Null Shape!", __FILE__, __LINE__))
        return nullptr;
    return &s;
}

} // namespace ZymCore
