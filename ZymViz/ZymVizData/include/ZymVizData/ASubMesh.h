// ASubMesh: a triangle mesh sub-entity, in flat buffers the renderer hands to the device as they stand.
#pragma once

#include <ZymVizData/ASubEntity.h>

#include <vector>

namespace ZymCore
{

// Builders fill the buffers in place: x, y, z per vertex; three vertex indices per triangle; x, y, z
// per vertex of normals (or none); u, v per vertex of texture coordinates (or none).
class ASubMesh : public ASubEntity
{
    ZYM_OBJECT_IDENTITY(ASubMesh, ASubEntity)
    ZYM_SCENE_SERIALIZE(ASubEntity)
public:
    ASubMesh() {}
    ASubMesh(const ASubMesh& other) = default;
    ASubMesh& operator=(const ASubMesh& other) = default;
    ~ASubMesh() override;

    std::vector<float>& VertexBuffer() { return m_VertexBuffer; }
    std::vector<unsigned int>& IndexBuffer() { return m_IndexBuffer; }
    std::vector<float>& NormalBuffer() { return m_NormalBuffer; }
    std::vector<float>& TexCoordBuffer() { return m_TexCoordBuffer; }

private:
    std::vector<float> m_VertexBuffer;
    std::vector<unsigned int> m_IndexBuffer;
    std::vector<float> m_NormalBuffer;
    std::vector<float> m_TexCoordBuffer;
};

} // namespace ZymCore
