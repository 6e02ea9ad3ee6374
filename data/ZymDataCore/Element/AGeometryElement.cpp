// AGeometryElement: the cached display entity, made on demand and renewed by Geometry regeneration.
#include <ZymDataCore/AGeometryElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/ASceneNode.h>

namespace ZymCore
{

// Abstract: not filed in the class factory.
ZYM_OBJECT_IDENTITY_IMPL(AGeometryElement, L"AGeometryElement")
ZYM_OBJECT_SERIALIZE_IMPL(AGeometryElement)

template <class ZymStream> void AGeometryElement::SerializeMembers(ZymStream&) {}

AGeometryElement::AGeometryElement() : m_bRegenMadeNothing(false) {}

// The entity is shared with the source, and the flag goes with it because GetEntity reads the two
// together.
AGeometryElement::AGeometryElement(const AGeometryElement& other)
    : ATypeElement(other), m_pEntity(other.m_pEntity), m_bRegenMadeNothing(other.m_bRegenMadeNothing)
{
}

AGeometryElement& AGeometryElement::operator=(const AGeometryElement& other)
{
    ATypeElement::operator=(other);
    m_pEntity = other.m_pEntity;
    m_bRegenMadeNothing = other.m_bRegenMadeNothing;
    return *this;
}

AGeometryElement::~AGeometryElement() {}

// Makes the entity on first use and returns the cached one afterwards. If the last Geometry
// regeneration made nothing, the flag prevents another attempt and null is returned. A null result
// from the creation here does not set the flag, so the next call tries again.
const std::shared_ptr<AEntity>& AGeometryElement::GetEntity(AModelContext& context)
{
    if (!m_pEntity && !m_bRegenMadeNothing)
        m_pEntity = CreateEntity(context);
    return m_pEntity;
}

void AGeometryElement::Regenerate(unsigned int hints)
{
    if ((hints & ARegenHint::Geometry) == 0)
        return;
    AModelContext context;
    m_pEntity = CreateEntity(context);
    // Assigned in both cases, so a successful rebuild clears the mark of an earlier empty one.
    m_bRegenMadeNothing = m_pEntity == nullptr;
}

std::shared_ptr<ASceneNode> AGeometryElement::GetAnnotationNode()
{
    // Null stands for no annotations; AGeometryInstanceElement adds a child node only for a
    // non-null result.
    return std::shared_ptr<ASceneNode>();
}

void AGeometryElement::ApplyNodeStyle(const std::shared_ptr<ASceneNode>&) {}

} // namespace ZymCore
