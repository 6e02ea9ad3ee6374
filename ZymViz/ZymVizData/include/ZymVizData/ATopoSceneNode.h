// ATopoSceneNode: a scene node that shows the face and edge lists of one shape.
#pragma once

#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/ASceneNode.h>

#include <memory>

namespace ZymCore
{

// The lists are shared; setting them leaves the node's box alone.
class ATopoSceneNode : public ASceneNode
{
    ZYM_OBJECT_IDENTITY(ATopoSceneNode, ASceneNode)
    ZYM_SCENE_SERIALIZE(ASceneNode)
public:
    ATopoSceneNode() {}
    ATopoSceneNode(const ATopoSceneNode& other) = default;
    ATopoSceneNode& operator=(const ATopoSceneNode& other) = default;
    ~ATopoSceneNode() override;

    void SetFaces(const std::shared_ptr<AMeshListEntity>& faces) { m_Faces = faces; }
    const std::shared_ptr<AMeshListEntity>& GetFaces() const { return m_Faces; }
    void SetEdges(const std::shared_ptr<AEdgeListEntity>& edges) { m_Edges = edges; }
    const std::shared_ptr<AEdgeListEntity>& GetEdges() const { return m_Edges; }

    void Visit(ASceneNodeVisitor* visitor) override;

private:
    std::shared_ptr<AMeshListEntity> m_Faces;
    std::shared_ptr<AEdgeListEntity> m_Edges;
};

} // namespace ZymCore
