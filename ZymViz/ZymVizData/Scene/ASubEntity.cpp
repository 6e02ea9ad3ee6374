// ASubEntity: the sub-entity base's identity, its part of the scene stream form and the "ASubEntity"
// collector.
#include <ZymVizData/ASubEntity.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/RegisterScenePtrCollector.h>

namespace ZymCore
{

ZYM_OBJECT_IDENTITY_IMPL(ASubEntity, L"ASubEntity")

static const RegisterScenePtrCollector<ASubEntity> s_SubEntityCollector;

ASubEntity::~ASubEntity() {}

void ASubEntity::Serialize(ASceneSerializeContext& context)
{
    context.Field(m_Tag);
    context.Field(m_BBox);
}

} // namespace ZymCore
