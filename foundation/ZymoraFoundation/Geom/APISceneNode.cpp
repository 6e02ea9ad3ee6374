// SceneNode: the null test and stored box of a scene node, and the list that collects nodes.
#include <ZymoraFoundation/SceneNode.h>
#include <ZymoraFoundation/SceneNodeList.h>

#include "Core/APICheck.h"

#include <ZymVizData/ASceneNode.h>

namespace Zymora
{
namespace API
{

// Wraps a shared pointer to a core scene node, so copies of a SceneNode refer to the same node,
// and collects such pointers in a list. Both the box query and the list's Add test for an empty
// wrapper first.
template class APIObject<std::shared_ptr<ZymCore::ASceneNode>>;

namespace
{
const char* const kSource = "..\\Geom\\APISceneNode";
}

SceneNode::SceneNode() {}
SceneNode::SceneNode(const std::shared_ptr<ZymCore::ASceneNode>& impl) : APIObject(impl) {}
SceneNode::SceneNode(const SceneNode& other) = default;
SceneNode& SceneNode::operator=(const SceneNode& other) = default;
SceneNode::~SceneNode() {}

bool SceneNode::IsNull() const
{
    return !API_HELD(m_pImpl, "SceneNode::IsNull");
}

AABox SceneNode::GetBBox() const
{
    // The test must precede the dereference below; an empty wrapper yields a default AABox.
    if (!API_HELD(m_pImpl, "SceneNode::GetBBox"))
        return AABox();
    const AMath::AxisAlignedBox& box = m_pImpl->GetBBox();
    return AABox(Detail::FromCore(box.getMinimum()), Detail::FromCore(box.getMaximum()));
}

SceneNodeList::SceneNodeList() {}
SceneNodeList::SceneNodeList(const SceneNodeList& other) = default;
SceneNodeList& SceneNodeList::operator=(const SceneNodeList& other) = default;
SceneNodeList::~SceneNodeList() {}

void SceneNodeList::Add(const SceneNode& node)
{
    // Empty nodes are dropped and repeats are kept: adding A, an empty node and A again to a new
    // list gives Size() 2.
    if (!node.IsNull())
        m_Impl.push_back(node.GetImpl());
}

int SceneNodeList::Size() const
{
    return static_cast<int>(m_Impl.size());
}

} // namespace API
} // namespace Zymora
