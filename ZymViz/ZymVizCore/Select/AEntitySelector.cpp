// The pick walk: box tests of nodes under their transforms, records of the hits.
#include <ZymVizCore/AEntitySelector.h>
#include <ZymVizCore/ASelectBBoxContext.h>
#include <ZymVizCore/ASelectSceneNodeVisitor.h>
#include <ZymVizCore/AStockSceneNode.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ASceneNode.h>
#include <ZymVizData/ASelectedNode.h>

namespace ZymCore
{

namespace
{

// A record for the node hit at the distance, filled by a scene-node visitor and added to the hits.
void Record(ASelectBBoxContext& context, const std::shared_ptr<ASceneNode>& node, int id, double distance)
{
    auto record = std::make_shared<ASelectedNode>(node);
    record->SetId(id);
    record->SetHitPos(distance);
    // The visit must run while the node's matrix is still in force, since the visitor tests the
    // inner boxes under it.
    ASelectSceneNodeVisitor visitor(context, record);
    node->Visit(&visitor);
    context.AddHitNode(record);
}

} // namespace

// Returns how many nodes were hit and numbers their records from 1 in list order: for nodes that
// are hit, hidden, missed and hit, the two records get ids 1 and 2.
int AEntitySelector::Select(const std::list<std::shared_ptr<ASceneNode>>& nodes)
{
    int count = 0;
    for (const std::shared_ptr<ASceneNode>& node : nodes)
    {
        if (!node || !node->IsVisible())
            continue;
        AMath::Matrix4 saved;
        m_Context.PushMatrix(saved);
        m_Context.MultiMatrix(node->GetTransform());
        const std::pair<bool, double> hit = m_Context.TestPlacedBox(node->GetBBox());
        if (hit.first)
        {
            ++count;
            Record(m_Context, node, count, hit.second);
        }
        // Popped on a miss too, so that no node's transform carries over to the next one.
        m_Context.PopMatrix(saved);
    }
    return count;
}

// Tests one given node, whose record gets id 1. A stock node is asked first; if it claims no hit,
// its box is tested like that of other nodes.
int AEntitySelector::Select(const std::shared_ptr<ASceneNode>& node)
{
    if (!AcAssert::Assert(node != nullptr, "SceneNode is NULL!", __FILE__, __LINE__))
        return 0;
    if (AStockSceneNode* stock = dynamic_cast<AStockSceneNode*>(node.get()))
    {
        // Dropped unless the stock node reports a hit; the box test below makes a record of its
        // own.
        auto record = std::make_shared<ASelectedNode>(node);
        if (stock->Select(m_Context, record.get()) > 0)
        {
            record->SetId(1);
            m_Context.AddHitNode(record);
            return 1;
        }
    }
    AMath::Matrix4 saved;
    m_Context.PushMatrix(saved);
    m_Context.MultiMatrix(node->GetTransform());
    const std::pair<bool, double> hit = m_Context.TestPlacedBox(node->GetBBox());
    if (hit.first)
        Record(m_Context, node, 1, hit.second);
    m_Context.PopMatrix(saved);
    return hit.first ? 1 : 0;
}

} // namespace ZymCore
