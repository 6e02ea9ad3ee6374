// ASubEdge: an open polyline sub-entity.
#pragma once

#include <ZymVizData/ASubEntity.h>

#include <vector>

namespace ZymCore
{

// x, y, z per point, in order along the line.
class ASubEdge : public ASubEntity
{
    ZYM_OBJECT_IDENTITY(ASubEdge, ASubEntity)
    ZYM_SCENE_SERIALIZE(ASubEntity)
public:
    ASubEdge() {}
    ASubEdge(const ASubEdge& other) = default;
    ASubEdge& operator=(const ASubEdge& other) = default;
    ~ASubEdge() override;

    std::vector<float>& VertexBuffer() { return m_VertexBuffer; }
    const std::vector<float>& VertexBuffer() const { return m_VertexBuffer; }

private:
    std::vector<float> m_VertexBuffer;
};

} // namespace ZymCore
