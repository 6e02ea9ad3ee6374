// AEntitySceneNode: a scene node that shows one display entity.
#pragma once

#include <ZymVizData/AEntity.h>
#include <ZymVizData/ASceneNode.h>

#include <memory>

namespace ZymCore
{

class AEntitySceneNode : public ASceneNode
{
    ZYM_OBJECT_IDENTITY(AEntitySceneNode, ASceneNode)
    ZYM_SCENE_SERIALIZE(ASceneNode)
public:
    AEntitySceneNode() {}
    AEntitySceneNode(const AEntitySceneNode& other) = default;
    AEntitySceneNode& operator=(const AEntitySceneNode& other) = default;
    ~AEntitySceneNode() override;

    // Stores the entity (shared) and takes a copy of its box; an empty entity leaves the box.
    void SetEntity(const std::shared_ptr<AEntity>& entity);
    const std::shared_ptr<AEntity>& GetEntity() const { return m_Entity; }

    void Visit(ASceneNodeVisitor* visitor) override;

private:
    std::shared_ptr<AEntity> m_Entity;
};

} // namespace ZymCore
