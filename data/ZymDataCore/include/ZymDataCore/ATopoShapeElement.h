// ATopoShapeElement: a geometry element that keeps the kernel shapes its geometry was made from.
#pragma once

#include <ZymDataCore/AGeometryElement.h>
#include <ZymGeomCore/ATopoShape.h>

#include <list>
#include <memory>

namespace ZymCore
{

// The shapes are never saved. This class makes no entity itself; the procedural element fills the
// shapes by running its script and makes the entity from them. The XML form adds the empty element
// "ATopoShapeElement". Copies copy the list and share the shapes.
class ATopoShapeElement : public AGeometryElement
{
    ZYM_OBJECT(ATopoShapeElement, AGeometryElement)

public:
    typedef std::list<std::shared_ptr<ATopoShape>> ShapeList;

    ATopoShapeElement();
    ATopoShapeElement(const ATopoShapeElement& other);
    ATopoShapeElement& operator=(const ATopoShapeElement& other);
    ~ATopoShapeElement() override;

    const ShapeList& GetTopoShapes() const { return m_TopoShapes; }

protected:
    // Always an empty pointer.
    std::shared_ptr<AEntity> CreateEntity(AModelContext& context) override;

    ShapeList m_TopoShapes;
};

} // namespace ZymCore
