// ATopoShapeElement: the shape list of a geometry element that makes no entity itself.
#include <ZymDataCore/ATopoShapeElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymVizData/AEntity.h>

namespace ZymCore
{

// Carries a list of shapes through copying for geometry elements that derive from it. The list is
// not written to the stream by this class.
ZYM_OBJECT_IDENTITY_IMPL(ATopoShapeElement, L"ATopoShapeElement")
ZYM_OBJECT_SERIALIZE_IMPL(ATopoShapeElement)

template <class ZymStream> void ATopoShapeElement::SerializeMembers(ZymStream&) {}

ATopoShapeElement::ATopoShapeElement() {}

ATopoShapeElement::ATopoShapeElement(const ATopoShapeElement& other)
    : AGeometryElement(other), m_TopoShapes(other.m_TopoShapes)
{
}

ATopoShapeElement& ATopoShapeElement::operator=(const ATopoShapeElement& other)
{
    AGeometryElement::operator=(other);
    m_TopoShapes = other.m_TopoShapes;
    return *this;
}

ATopoShapeElement::~ATopoShapeElement() {}

// The default is no entity; a derived class that can build one supplies its own version, as
// AProceduralElement does after filling m_TopoShapes.
std::shared_ptr<AEntity> ATopoShapeElement::CreateEntity(AModelContext&)
{
    return std::shared_ptr<AEntity>();
}

} // namespace ZymCore
