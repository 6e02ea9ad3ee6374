// ASceneManager: the scene of one view: node and selection layers, scene box, camera and environment.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/AEnvironment.h>
#include <ZymVizData/ASceneNode.h>
#include <ZymVizData/ASelectedNode.h>

#include <list>
#include <memory>

namespace ZymCore
{

// The view fills the scene layer from the document, the editors put their auxiliary nodes into the
// overlay layer, the picking code writes the selection layers and the renderer draws from here.
// Copies share the camera, the environment, the nodes and the records.
class ASceneManager
{
public:
    enum NodeLayer
    {
        SceneLayer = 0,  // the model's nodes: the only layer in the scene box and under the pick
        OverlayLayer = 1 // the editors' auxiliary nodes, drawn after the scene layer
    };
    enum SelectedLayer
    {
        SelectionLayer = 0, // the current selection
        HighlightLayer = 1  // the pre-selection under the moving pointer
    };
    typedef std::list<std::shared_ptr<ASceneNode>> NodeList;
    typedef std::list<std::shared_ptr<ASelectedNode>> SelectedNodeList;

    ASceneManager();
    ASceneManager(const ASceneManager& other);
    ASceneManager& operator=(const ASceneManager& other);
    virtual ~ASceneManager();

    // Starts as the cube from -100 to 100 on each axis, which only grows as nodes are added until
    // ClearNodes(SceneLayer) or ComputeBBox.
    const AMath::AxisAlignedBox& GetBBox() const { return m_BBox; }
    void SetBBox(const AMath::AxisAlignedBox& box) { m_BBox = box; }
    // Owned by the manager (and its copies).
    ACamera* GetCamera() const { return m_Camera.get(); }
    AEnvironment* GetEnviornment() const { return m_Environment.get(); }

    // A layer outside the enumeration is reported: the getters then answer an empty list and the
    // other operations change nothing.
    const NodeList& GetNodes(NodeLayer layer) const;
    const SelectedNodeList& GetSelectedNodes(SelectedLayer layer) const;

    // Appends the node (twice when added twice); a node added to the scene layer widens the scene
    // box by its box under its transform. An empty pointer is reported and not added.
    void AddNode(const std::shared_ptr<ASceneNode>& node, NodeLayer layer);
    // Remove every entry of the layer holding this very node, or a node of this id. The scene box
    // keeps its size until ComputeBBox.
    void RemoveNode(const std::shared_ptr<ASceneNode>& node, NodeLayer layer);
    void RemoveNode(long id, NodeLayer layer);
    // Empties the layer; for the scene layer the scene box becomes null.
    void ClearNodes(NodeLayer layer);
    // The scene box becomes the union of the scene layer's boxes under their transforms (null when the
    // layer is empty); visibility plays no part.
    void ComputeBBox();

    void AddSelectedNode(const std::shared_ptr<ASelectedNode>& record, SelectedLayer layer);
    void ClearSelectedNodes(SelectedLayer layer);
    // The layer becomes a copy of the list, in order.
    void SetSelectedNodes(const SelectedNodeList& records, SelectedLayer layer);

private:
    static const int kLayers = 2;

    void MergeIntoBBox(const ASceneNode& node);

    AMath::AxisAlignedBox m_BBox;
    std::shared_ptr<ACamera> m_Camera;
    std::shared_ptr<AEnvironment> m_Environment;
    NodeList m_Nodes[kLayers];
    SelectedNodeList m_SelectedNodes[kLayers];
};

} // namespace ZymCore
