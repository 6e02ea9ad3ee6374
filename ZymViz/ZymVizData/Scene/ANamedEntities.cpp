// The seven named list and simple entities: identities and class-factory registrations.
#include <ZymVizData/AEdgeEntity.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AMeshEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/APolygonEntity.h>
#include <ZymVizData/APolygonListEntity.h>
#include <ZymVizData/ATextListEntity.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

ZYM_OBJECT_IDENTITY_IMPL(AMeshListEntity, L"AMeshListEntity")
ZYM_OBJECT_REGISTER(AMeshListEntity)
AMeshListEntity::~AMeshListEntity() {}

ZYM_OBJECT_IDENTITY_IMPL(APolygonListEntity, L"APolygonListEntity")
ZYM_OBJECT_REGISTER(APolygonListEntity)
APolygonListEntity::~APolygonListEntity() {}

// Files written by the system name the edge list so; the name stays.
ZYM_OBJECT_IDENTITY_IMPL(AEdgeListEntity, L"AListEntity")
ZYM_OBJECT_REGISTER(AEdgeListEntity)
AEdgeListEntity::~AEdgeListEntity() {}

ZYM_OBJECT_IDENTITY_IMPL(ATextListEntity, L"ATextListEntity")
ZYM_OBJECT_REGISTER(ATextListEntity)
ATextListEntity::~ATextListEntity() {}

ZYM_OBJECT_IDENTITY_IMPL(AMeshEntity, L"AMeshEntity")
ZYM_OBJECT_REGISTER(AMeshEntity)
AMeshEntity::~AMeshEntity() {}

ZYM_OBJECT_IDENTITY_IMPL(APolygonEntity, L"APolygonEntity")
ZYM_OBJECT_REGISTER(APolygonEntity)
APolygonEntity::~APolygonEntity() {}

ZYM_OBJECT_IDENTITY_IMPL(AEdgeEntity, L"AEdgeEntity")
ZYM_OBJECT_REGISTER(AEdgeEntity)
AEdgeEntity::~AEdgeEntity() {}

} // namespace ZymCore
