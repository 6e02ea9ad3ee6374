// ASelectedNode: the picked-node record, its leaf and its lookup by id.
#include <ZymVizData/ASelectedNode.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ASceneNodeVisitor.h>

namespace ZymCore
{

// Wraps a picked scene node and answers for its transform, box and style by forwarding to it;
// without a node it asserts and returns the identity, the null box or an empty style. Records form
// a tree through m_ChildNodes. GetLeafSceneNode walks down that tree, while FindNode looks no
// deeper than the root's direct children.
ASelectedNode::ASelectedNode(std::shared_ptr<ASceneNode> node)
    : m_Id(0), m_bVisible(true), m_HitPos(0.0), m_SceneNode(std::move(node))
{
}

ASelectedNode::~ASelectedNode() {}

bool ASelectedNode::HasSceneNode() const
{
    return AcAssert::Assert(m_SceneNode != nullptr, "SceneNode is NULL!", __FILE__, __LINE__);
}

const AMath::Matrix4& ASelectedNode::GetTransform() const
{
    return HasSceneNode() ? m_SceneNode->GetTransform() : AMath::Matrix4::IDENTITY;
}

const AMath::AxisAlignedBox& ASelectedNode::GetBBox() const
{
    return HasSceneNode() ? m_SceneNode->GetBBox() : AMath::AxisAlignedBox::BOX_NULL;
}

const std::shared_ptr<ANodeStyle>& ASelectedNode::GetStyle(AStyleIndex index) const
{
    static const std::shared_ptr<ANodeStyle> s_None;
    return HasSceneNode() ? m_SceneNode->GetStyle(index) : s_None;
}

std::shared_ptr<ASceneNode> ASelectedNode::GetLeafSceneNode() const
{
    const ASelectedNode* record = this;
    // Follows the first child at each level and ignores its siblings: with children A and B, where
    // A holds C, the result is C's scene node. A record without children yields its own node.
    while (!record->m_ChildNodes.empty())
    {
        record = record->m_ChildNodes.front().get();
        if (!AcAssert::Assert(record != nullptr, "Selected node is NULL!", __FILE__, __LINE__))
            return std::shared_ptr<ASceneNode>();
    }
    // Can be null, as a record may have been built without a scene node.
    return record->m_SceneNode;
}

std::shared_ptr<ASelectedNode> ASelectedNode::FindNode(const std::shared_ptr<ASelectedNode>& root, int id)
{
    if (!root)
        return std::shared_ptr<ASelectedNode>();
    if (root->m_Id == id)
        return root;
    // Grandchildren are not searched, null children are skipped, and the first match wins when ids
    // repeat. Ids start at 0, so looking up 0 returns a root whose id was never set.
    for (const std::shared_ptr<ASelectedNode>& child : root->m_ChildNodes)
    {
        if (child && child->m_Id == id)
            return child;
    }
    return std::shared_ptr<ASelectedNode>();
}

void ASelectedNode::Visit(ASceneNodeVisitor* visitor)
{
    visitor->OnVisit(this);
}

} // namespace ZymCore
