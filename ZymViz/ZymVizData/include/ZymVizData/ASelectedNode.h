// ASelectedNode: the record of one picked scene node, with child records for picks inside groups.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/Matrix4.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/ASceneNode.h>

#include <cstdint>
#include <list>
#include <memory>

namespace ZymCore
{

class ASceneNodeVisitor;

// Filled by the picking code: the scene node hit, the picked part of its entity, the distance of the
// hit along the pick ray, and for a hit inside a group a child record for the hit child, down to the
// leaf. Copies share entity, scene node and child records.
class ASelectedNode
{
public:
    // Id 0, visible, no entity, hit position 0, no child records.
    explicit ASelectedNode(std::shared_ptr<ASceneNode> node);
    ASelectedNode(const ASelectedNode& other) = default;
    ASelectedNode& operator=(const ASelectedNode& other) = default;
    virtual ~ASelectedNode();

    int GetId() const { return m_Id; }
    void SetId(int id) { m_Id = id; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    const std::shared_ptr<AEntity>& GetEntity() const { return m_Entity; }
    void SetEntity(const std::shared_ptr<AEntity>& entity) { m_Entity = entity; }
    double GetHitPos() const { return m_HitPos; }
    void SetHitPos(double hitPos) { m_HitPos = hitPos; }
    const std::shared_ptr<ASceneNode>& GetSceneNode() const { return m_SceneNode; }

    const std::list<std::shared_ptr<ASelectedNode>>& GetChildNodes() const { return m_ChildNodes; }
    // Appends the record, an empty one too.
    void AddChildNode(std::shared_ptr<ASelectedNode> child) { m_ChildNodes.push_back(child); }
    void ClearChildNodes() { m_ChildNodes.clear(); }

    // The scene node's transform, box and style slot. A record without a scene node asserts and gives
    // the identity, the null box and an empty style.
    const AMath::Matrix4& GetTransform() const;
    const AMath::AxisAlignedBox& GetBBox() const;
    const std::shared_ptr<ANodeStyle>& GetStyle(AStyleIndex index) const;

    // Follows the first child record down to a record without children and gives its scene node;
    // an empty record on the way is asserted and gives an empty node.
    std::shared_ptr<ASceneNode> GetLeafSceneNode() const;
    // The root when it has the id, else its first direct child record with the id, else empty; the
    // search does not go below the direct children.
    static std::shared_ptr<ASelectedNode> FindNode(const std::shared_ptr<ASelectedNode>& root, int id);

    // Calls the visitor's OnVisit(ASelectedNode*) with this record.
    void Visit(ASceneNodeVisitor* visitor);

private:
    bool HasSceneNode() const;

    int32_t m_Id;
    bool m_bVisible;
    std::shared_ptr<AEntity> m_Entity;
    double m_HitPos;
    std::shared_ptr<ASceneNode> m_SceneNode;
    std::list<std::shared_ptr<ASelectedNode>> m_ChildNodes;
};

} // namespace ZymCore
