// AEdgeListEntity: a list of polylines (the edges of a shape).
#pragma once

#include <ZymVizData/AListEntity.h>

namespace ZymCore
{

// Its class-id string, factory key and stream class name is "AListEntity".
class AEdgeListEntity : public AListEntity<DrawEdgeTrait>
{
    ZYM_OBJECT_IDENTITY(AEdgeListEntity, AListEntity<DrawEdgeTrait>)
public:
    AEdgeListEntity() {}
    AEdgeListEntity(const AEdgeListEntity& other) = default;
    AEdgeListEntity& operator=(const AEdgeListEntity& other) = default;
    ~AEdgeListEntity() override;
};

} // namespace ZymCore
