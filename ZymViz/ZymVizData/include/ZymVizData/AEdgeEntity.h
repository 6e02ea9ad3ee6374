// AEdgeEntity: one polyline.
#pragma once

#include <ZymVizData/ASimpleEntity.h>

namespace ZymCore
{

// Gives the edge instance of ASimpleEntity a class name and object identity; copying is memberwise
// and left to the base.
class AEdgeEntity : public ASimpleEntity<DrawEdgeTrait>
{
    ZYM_OBJECT_IDENTITY(AEdgeEntity, ASimpleEntity<DrawEdgeTrait>)
public:
    AEdgeEntity() {}
    AEdgeEntity(const AEdgeEntity& other) = default;
    AEdgeEntity& operator=(const AEdgeEntity& other) = default;
    ~AEdgeEntity() override;
};

} // namespace ZymCore
