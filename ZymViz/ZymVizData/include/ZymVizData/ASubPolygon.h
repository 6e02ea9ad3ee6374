// ASubPolygon: a planar polygon sub-entity with one normal.
#pragma once

#include <AMath/Vector3.h>
#include <ZymVizData/ASubEntity.h>

#include <vector>

namespace ZymCore
{

// x, y, z per corner in order along the outline; u, v per corner (or none).
class ASubPolygon : public ASubEntity
{
    ZYM_OBJECT_IDENTITY(ASubPolygon, ASubEntity)
    ZYM_SCENE_SERIALIZE(ASubEntity)
public:
    ASubPolygon() : m_Normal(AMath::Vector3::UNIT_X) {}
    ASubPolygon(const ASubPolygon& other) = default;
    ASubPolygon& operator=(const ASubPolygon& other) = default;
    ~ASubPolygon() override;

    std::vector<float>& VertexBuffer() { return m_VertexBuffer; }
    std::vector<float>& TexCoordBuffer() { return m_TexCoordBuffer; }
    void SetNormal(const AMath::Vector3& normal) { m_Normal = normal; }
    const AMath::Vector3& GetNormal() const { return m_Normal; }

private:
    std::vector<float> m_VertexBuffer;
    std::vector<float> m_TexCoordBuffer;
    AMath::Vector3 m_Normal;
};

} // namespace ZymCore
