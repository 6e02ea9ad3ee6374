// APolygonEntity: one planar polygon.
#pragma once

#include <ZymVizData/ASimpleEntity.h>

namespace ZymCore
{

// Gives the single-item entity template its polygon form through the trait argument; the defaulted
// copies do just what the base's copies do.
class APolygonEntity : public ASimpleEntity<DrawPolygonTrait>
{
    ZYM_OBJECT_IDENTITY(APolygonEntity, ASimpleEntity<DrawPolygonTrait>)
public:
    APolygonEntity() {}
    APolygonEntity(const APolygonEntity& other) = default;
    APolygonEntity& operator=(const APolygonEntity& other) = default;
    ~APolygonEntity() override;
};

} // namespace ZymCore
