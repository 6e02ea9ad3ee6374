// AGroupSceneNode: a scene node holding child nodes, shared with whoever else holds them.
#pragma once

#include <ZymVizData/ASceneNode.h>

#include <list>
#include <memory>

namespace ZymCore
{

class AGroupSceneNode : public ASceneNode
{
    ZYM_OBJECT_IDENTITY(AGroupSceneNode, ASceneNode)
    ZYM_SCENE_SERIALIZE(ASceneNode)
public:
    AGroupSceneNode() {}
    AGroupSceneNode(const AGroupSceneNode& other) = default;
    AGroupSceneNode& operator=(const AGroupSceneNode& other) = default;
    ~AGroupSceneNode() override;

    // Appends the child and merges its box, moved by its transform, into the group's box. An empty
    // child is asserted "SceneNode is NULL!" and the group stays as it was.
    void AddChildNode(std::shared_ptr<ASceneNode> child);
    // No children and a null box.
    void ClearChildren();
    const std::list<std::shared_ptr<ASceneNode>>& GetChildNodes() const { return m_Children; }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }

    // Calls OnVisit(AGroupSceneNode*); the visitor descends itself.
    void Visit(ASceneNodeVisitor* visitor) override;

private:
    std::list<std::shared_ptr<ASceneNode>> m_Children;
};

} // namespace ZymCore
