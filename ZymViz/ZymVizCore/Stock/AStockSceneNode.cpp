// The stock scene node base: dispatch to the custom visit, and no claim of hits by default.
#include <ZymVizCore/AStockSceneNode.h>

#include <ZymVizData/ASceneNodeVisitor.h>

namespace ZymCore
{

AStockSceneNode::~AStockSceneNode() {}

void AStockSceneNode::Visit(ASceneNodeVisitor* visitor)
{
    visitor->OnCustomVisit(this);
}

int AStockSceneNode::Select(ASelectBBoxContext&, ASelectedNode*)
{
    return 0;
}

} // namespace ZymCore
