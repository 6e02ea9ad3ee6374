// SceneCheck3ds: reaching the entity nodes and sub-meshes of an imported 3DS scene in the tests.
#pragma once

#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AEntityVisitor.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASubMesh.h>

#include <AMath/AxisAlignedBox.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace SceneCheck3ds
{

using namespace ZymCore;

class MeshCollector : public AEntityVisitor
{
public:
    MeshCollector() { SetFilter(VisitFaces); }
    bool OnVisit(const std::shared_ptr<ASubText>&) override { return true; }
    bool OnVisit(const std::shared_ptr<ASubVertex>&) override { return true; }
    bool OnVisit(const std::shared_ptr<ASubEdge>&) override { return true; }
    bool OnVisit(const std::shared_ptr<ASubPolygon>&) override { return true; }
    bool OnVisit(const std::shared_ptr<ASubMesh>& mesh) override
    {
        meshes.push_back(mesh);
        return true;
    }
    std::vector<std::shared_ptr<ASubMesh>> meshes;
};

// The entity nodes under the root group, in order; empty when the root is no group.
inline std::vector<std::shared_ptr<AEntitySceneNode>> EntityNodes(const std::shared_ptr<ASceneNode>& root)
{
    std::vector<std::shared_ptr<AEntitySceneNode>> nodes;
    const auto group = std::dynamic_pointer_cast<AGroupSceneNode>(root);
    if (!group)
        return nodes;
    for (const std::shared_ptr<ASceneNode>& child : group->GetChildNodes())
        nodes.push_back(std::dynamic_pointer_cast<AEntitySceneNode>(child));
    return nodes;
}

// The one sub-mesh of an entity node, or null.
inline std::shared_ptr<ASubMesh> SubMeshOf(const std::shared_ptr<AEntitySceneNode>& node)
{
    if (!node || !node->GetEntity())
        return nullptr;
    MeshCollector collector;
    node->GetEntity()->Visit(collector);
    return collector.meshes.size() == 1 ? collector.meshes.front() : nullptr;
}

// The box around x, y, z triples.
inline AMath::AxisAlignedBox BoxOf(const std::vector<float>& xyz)
{
    AMath::AxisAlignedBox box;
    for (size_t i = 0; i + 2 < xyz.size(); i += 3)
        box.merge(AMath::Vector3(xyz[i], xyz[i + 1], xyz[i + 2]));
    return box;
}

} // namespace SceneCheck3ds
