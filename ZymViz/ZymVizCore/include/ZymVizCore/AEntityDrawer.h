// AEntityDrawer: draws the lists of scene nodes and selection records of a frame.
#pragma once

#include <list>
#include <memory>

namespace ZymCore
{

class ARenderContext;
class ARenderSceneNodeVisitor;
class ASceneNode;
class ASelectedNode;

// Owns the scene-node visitor it draws with, created over the context.
class AEntityDrawer
{
public:
    explicit AEntityDrawer(ARenderContext& context);
    AEntityDrawer(const AEntityDrawer&) = delete;
    AEntityDrawer& operator=(const AEntityDrawer&) = delete;
    ~AEntityDrawer();

    // Visible nodes in order. After each node the context's abort test may end the list early.
    void Render(const std::list<std::shared_ptr<ASceneNode>>& nodes);
    // Every record, without an abort test: its picked part, or with whole-node picking (pick filter
    // 15) the box outline of its visible scene node, in the current colour.
    void Render(const std::list<std::shared_ptr<ASelectedNode>>& records);

private:
    ARenderContext& m_Context;
    std::unique_ptr<ARenderSceneNodeVisitor> m_pVisitor;
};

} // namespace ZymCore
