// ASceneManager: the node and selection layers of a view's scene and the bookkeeping of its box.
#include <ZymVizData/ASceneManager.h>

#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

namespace
{

// Keeps shared scene nodes and selected-node records in separate lists for each layer, plus one
// box that follows the scene layer alone. Methods that take a layer check it with IsLayer first:
// outside 0 and 1 it asserts, the lists stay as they are and the getters return an empty list.
// Adding a scene-layer node grows the box, but removing one does not shrink it; ComputeBBox
// rebuilds it from the nodes that remain.
bool IsLayer(int layer)
{
    return AcAssert::Assert(layer >= 0 && layer < 2, "Scene layer out of range!", __FILE__, __LINE__);
}

} // namespace

// The box starts as a cube from -100 to 100, not as a null box, so a first node spanning 0 to 10
// leaves it unchanged. ClearNodes on the scene layer or ComputeBBox drops the cube.
ASceneManager::ASceneManager()
    : m_BBox(AMath::Vector3(-100.0, -100.0, -100.0), AMath::Vector3(100.0, 100.0, 100.0)),
      m_Camera(std::make_shared<ACamera>()), m_Environment(std::make_shared<AEnvironment>())
{
}

// Copies member by member: the new lists are separate, but their pointers lead to the same node
// objects.
ASceneManager::ASceneManager(const ASceneManager& other) = default;

ASceneManager& ASceneManager::operator=(const ASceneManager& other) = default;

ASceneManager::~ASceneManager() {}

const ASceneManager::NodeList& ASceneManager::GetNodes(NodeLayer layer) const
{
    static const NodeList s_NoNodes;
    return IsLayer(layer) ? m_Nodes[layer] : s_NoNodes;
}

const ASceneManager::SelectedNodeList& ASceneManager::GetSelectedNodes(SelectedLayer layer) const
{
    static const SelectedNodeList s_NoRecords;
    return IsLayer(layer) ? m_SelectedNodes[layer] : s_NoRecords;
}

void ASceneManager::MergeIntoBBox(const ASceneNode& node)
{
    // Works on a copy, because transform changes the box in place and the node's own box must stay
    // untransformed.
    AMath::AxisAlignedBox box = node.GetBBox();
    box.transform(node.GetTransform());
    m_BBox.merge(box);
}

void ASceneManager::AddNode(const std::shared_ptr<ASceneNode>& node, NodeLayer layer)
{
    // Null nodes are refused here, so the id lookup in RemoveNode and the loop in ComputeBBox can
    // dereference list entries without a check.
    if (!AcAssert::Assert(node != nullptr, "SceneNode is NULL!", __FILE__, __LINE__) || !IsLayer(layer))
        return;
    m_Nodes[layer].push_back(node);
    if (layer == SceneLayer)
        MergeIntoBBox(*node);
}

void ASceneManager::RemoveNode(const std::shared_ptr<ASceneNode>& node, NodeLayer layer)
{
    if (IsLayer(layer))
        m_Nodes[layer].remove(node);
}

void ASceneManager::RemoveNode(long id, NodeLayer layer)
{
    // Removes every node with this id, not just the first. Nodes start with id -1, so passing -1
    // drops all that were never given one.
    if (IsLayer(layer))
        m_Nodes[layer].remove_if([id](const std::shared_ptr<ASceneNode>& node)
                                 { return node->GetId() == id; });
}

void ASceneManager::ClearNodes(NodeLayer layer)
{
    if (!IsLayer(layer))
        return;
    m_Nodes[layer].clear();
    if (layer == SceneLayer)
        m_BBox.setNull();
}

void ASceneManager::ComputeBBox()
{
    // Starting from null forgets removed nodes and the initial cube; an empty scene layer leaves
    // the box null.
    m_BBox.setNull();
    for (const std::shared_ptr<ASceneNode>& node : m_Nodes[SceneLayer])
        MergeIntoBBox(*node);
}

void ASceneManager::AddSelectedNode(const std::shared_ptr<ASelectedNode>& record, SelectedLayer layer)
{
    if (IsLayer(layer))
        m_SelectedNodes[layer].push_back(record);
}

void ASceneManager::ClearSelectedNodes(SelectedLayer layer)
{
    if (IsLayer(layer))
        m_SelectedNodes[layer].clear();
}

void ASceneManager::SetSelectedNodes(const SelectedNodeList& records, SelectedLayer layer)
{
    if (IsLayer(layer) && &records != &m_SelectedNodes[layer])
        m_SelectedNodes[layer] = records;
}

} // namespace ZymCore
