// AEntity: the entity base's identity, its part of the scene stream form and the "AEntity" collector.
#include <ZymVizData/AEntity.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/RegisterScenePtrCollector.h>

namespace ZymCore
{

ZYM_OBJECT_IDENTITY_IMPL(AEntity, L"AEntity")

static const RegisterScenePtrCollector<AEntity> s_EntityCollector;

AEntity::~AEntity() {}

void AEntity::Serialize(ASceneSerializeContext& context)
{
    context.Field(m_Tag);
    context.Field(m_BBox);
}

} // namespace ZymCore
