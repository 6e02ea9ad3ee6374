// ATopoEntity: the display form of one B-rep shape: a mesh list for its faces, an edge list for its edges.
#pragma once

#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/AMeshListEntity.h>

#include <memory>

namespace ZymCore
{

class ATopoEntity : public AEntity
{
    ZYM_OBJECT_IDENTITY(ATopoEntity, AEntity)
    ZYM_SCENE_SERIALIZE(AEntity)
public:
    ATopoEntity() {}
    ATopoEntity(const ATopoEntity& other) = default;
    ATopoEntity& operator=(const ATopoEntity& other) = default;
    ~ATopoEntity() override;

    // Stores the list and merges its box into the entity's (a null list merges nothing).
    void SetFaces(const std::shared_ptr<AMeshListEntity>& faces);
    void SetEdges(const std::shared_ptr<AEdgeListEntity>& edges);
    const std::shared_ptr<AMeshListEntity>& GetFaces() const { return m_Faces; }
    const std::shared_ptr<AEdgeListEntity>& GetEdges() const { return m_Edges; }

    // The faces' meshes (filter bit 0x1), then the edges' polylines (0x2), walked here rather than
    // through the lists' Visit. Always true: a visitor's false neither stops the walk nor is passed on.
    bool Visit(AEntityVisitor& visitor) override;

private:
    std::shared_ptr<AMeshListEntity> m_Faces;
    std::shared_ptr<AEdgeListEntity> m_Edges;
};

} // namespace ZymCore
