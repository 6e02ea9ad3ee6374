// AStockSceneNode: the base of scene nodes that draw and pick themselves.
#pragma once

#include <ZymVizData/ASceneNode.h>

namespace ZymCore
{

class ARenderContext;
class ASelectBBoxContext;
class ASelectedNode;

// The frame drawer hands a stock node to its Render and the picker to its Select, through the
// visitors' OnCustomVisit. A stock node keeps the scene node's class id and scene stream form.
class AStockSceneNode : public ASceneNode
{
public:
    AStockSceneNode() {}
    AStockSceneNode(const AStockSceneNode& other) = default;
    AStockSceneNode& operator=(const AStockSceneNode& other) = default;
    ~AStockSceneNode() override;

    // Calls the visitor's OnCustomVisit(this).
    void Visit(ASceneNodeVisitor* visitor) override;
    // Draws the node in the model-view matrix current when it is reached.
    virtual void Render(ARenderContext& context) = 0;
    // The number of hits the node claims, filling the record; 0 lets the picker test its box.
    virtual int Select(ASelectBBoxContext& context, ASelectedNode* record);
};

} // namespace ZymCore
