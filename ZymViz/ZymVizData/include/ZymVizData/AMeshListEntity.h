// AMeshListEntity: a list of triangle meshes (the faces of a shape).
#pragma once

#include <ZymVizData/AListEntity.h>

namespace ZymCore
{

class AMeshListEntity : public AListEntity<DrawMeshTrait>
{
    ZYM_OBJECT_IDENTITY(AMeshListEntity, AListEntity<DrawMeshTrait>)
public:
    AMeshListEntity() {}
    AMeshListEntity(const AMeshListEntity& other) = default;
    AMeshListEntity& operator=(const AMeshListEntity& other) = default;
    ~AMeshListEntity() override;
};

} // namespace ZymCore
