// APolygonListEntity: a list of planar polygons.
#pragma once

#include <ZymVizData/AListEntity.h>

namespace ZymCore
{

// Pairs the list entity template with the same trait as the single-polygon entity, adding a
// separate class identity but no fields of its own.
class APolygonListEntity : public AListEntity<DrawPolygonTrait>
{
    ZYM_OBJECT_IDENTITY(APolygonListEntity, AListEntity<DrawPolygonTrait>)
public:
    APolygonListEntity() {}
    APolygonListEntity(const APolygonListEntity& other) = default;
    APolygonListEntity& operator=(const APolygonListEntity& other) = default;
    ~APolygonListEntity() override;
};

} // namespace ZymCore
