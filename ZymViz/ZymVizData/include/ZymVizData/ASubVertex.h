// ASubVertex: a single point sub-entity.
#pragma once

#include <AMath/Vector3.h>
#include <ZymVizData/ASubEntity.h>

namespace ZymCore
{

// Not filed in the class factory: a point written to a scene stream cannot be made again on reading.
class ASubVertex : public ASubEntity
{
    ZYM_OBJECT_IDENTITY(ASubVertex, ASubEntity)
    ZYM_SCENE_SERIALIZE(ASubEntity)
public:
    // The point starts at the origin.
    ASubVertex() : m_Vertex(AMath::Vector3::ZERO) {}
    ASubVertex(const ASubVertex& other) = default;
    ASubVertex& operator=(const ASubVertex& other) = default;
    ~ASubVertex() override;

    void SetVertex(const AMath::Vector3& vertex) { m_Vertex = vertex; }
    const AMath::Vector3& GetVertex() const { return m_Vertex; }

private:
    AMath::Vector3 m_Vertex;
};

} // namespace ZymCore
