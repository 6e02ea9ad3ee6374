// The frame's list drawer: node layers with the abort test, selection layers in full.
#include <ZymVizCore/AEntityDrawer.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderDevice.h>
#include <ZymVizCore/ARenderSceneNodeVisitor.h>

#include <ZymVizData/ASceneNode.h>
#include <ZymVizData/ASelectedNode.h>

namespace ZymCore
{

namespace
{

// Walks the lists of a frame and sends their entries to one shared scene-node visitor, or draws
// plain boxes for them. Node lists may end early when the context asks for it, while selection
// lists run to their end. Null entries are skipped in both.
const uint32_t WholeNodes = 15;

} // namespace

AEntityDrawer::AEntityDrawer(ARenderContext& context)
    : m_Context(context), m_pVisitor(new ARenderSceneNodeVisitor(&context))
{
}

AEntityDrawer::~AEntityDrawer() {}

void AEntityDrawer::Render(const std::list<std::shared_ptr<ASceneNode>>& nodes)
{
    for (const std::shared_ptr<ASceneNode>& entry : nodes)
    {
        // Held while drawn: a node's drawing may drop the list's reference.
        const std::shared_ptr<ASceneNode> node = entry;
        if (node && node->IsVisible())
            node->Visit(m_pVisitor.get());
        // Tested after drawing, so a list gives at least its first entry a chance to be drawn,
        // even when the time is already up.
        if (m_Context.ShouldAbort())
            return;
    }
}

void AEntityDrawer::Render(const std::list<std::shared_ptr<ASelectedNode>>& records)
{
    // With this pick filter a selection is shown as the bounding box of its whole node; with
    // another one the record's own geometry is visited.
    const bool wholeNodes = m_Context.GetPickFilter() == WholeNodes;
    for (const std::shared_ptr<ASelectedNode>& entry : records)
    {
        const std::shared_ptr<ASelectedNode> record = entry;
        if (!record)
            continue;
        if (!wholeNodes)
        {
            record->Visit(m_pVisitor.get());
            continue;
        }
        const std::shared_ptr<ASceneNode>& node = record->GetSceneNode();
        if (!node || !node->IsVisible())
            continue;
        AMath::Matrix4 saved;
        m_Context.PushMatrix(saved);
        // The box is drawn under the node's transform, and the pop below keeps it from reaching
        // the next record.
        m_Context.MultiMatrix(node->GetTransform());
        m_Context.GetDevice()->Draw(node->GetBBox());
        m_Context.PopMatrix(saved);
    }
}

} // namespace ZymCore
