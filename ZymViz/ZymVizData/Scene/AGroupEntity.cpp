// AGroupEntity: adding and visiting children, and the group's scene stream form.
#include <ZymVizData/AGroupEntity.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/TScenePtrCollector.h>

namespace ZymCore
{

ZYM_OBJECT_IDENTITY_IMPL(AGroupEntity, L"AGroupEntity")
ZYM_OBJECT_REGISTER(AGroupEntity)

AGroupEntity::~AGroupEntity() {}

void AGroupEntity::AddEntity(const std::shared_ptr<AEntity>& entity)
{
    if (!AcAssert::Assert(entity != nullptr, "Entity is NULL!", __FILE__, __LINE__))
        return;
    m_BBox.merge(entity->GetBBox());
    m_Entities.push_back(entity);
}

bool AGroupEntity::Visit(AEntityVisitor& visitor)
{
    for (const std::shared_ptr<AEntity>& entity : m_Entities)
    {
        if (!entity->Visit(visitor))
            return false;
    }
    return true;
}

// The box is the one stored; reading the children merges nothing.
void AGroupEntity::Serialize(ASceneSerializeContext& context)
{
    AEntity::Serialize(context);
    context.ReferenceList<AEntity>(m_Entities);
}

} // namespace ZymCore
