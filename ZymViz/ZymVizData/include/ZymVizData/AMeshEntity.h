// AMeshEntity: one triangle mesh.
#pragma once

#include <ZymVizData/ASimpleEntity.h>

namespace ZymCore
{

// Fixes the single-item entity template to the mesh trait and declares no fields, so state and
// copying come from the base.
class AMeshEntity : public ASimpleEntity<DrawMeshTrait>
{
    ZYM_OBJECT_IDENTITY(AMeshEntity, ASimpleEntity<DrawMeshTrait>)
public:
    AMeshEntity() {}
    AMeshEntity(const AMeshEntity& other) = default;
    AMeshEntity& operator=(const AMeshEntity& other) = default;
    ~AMeshEntity() override;
};

} // namespace ZymCore
