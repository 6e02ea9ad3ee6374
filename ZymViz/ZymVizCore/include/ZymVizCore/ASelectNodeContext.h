// ASelectNodeContext: the pick context that tests one given node as a whole.
#pragma once

#include <ZymVizCore/ASelectBBoxContext.h>

#include <memory>

namespace ZymCore
{

class ASceneNode;

// Render filter 16: nodes are recorded without picked sub-entities. A stock node is asked first and
// tested by its box when it claims nothing. The node need not be in any layer, and its visible flag
// is not looked at.
class ASelectNodeContext : public ASelectBBoxContext
{
public:
    ASelectNodeContext(ARenderTarget* target, ASceneManager* manager,
                       const std::shared_ptr<ASceneNode>& node);
    ASelectNodeContext(const ASelectNodeContext& other) = default;
    ASelectNodeContext& operator=(const ASelectNodeContext& other) = default;
    ~ASelectNodeContext() override;

    // 1 when the node was hit (one record added), else 0.
    int HitTest(int x, int y) override;

    const std::shared_ptr<ASceneNode>& GetNode() const { return m_Node; }

private:
    std::shared_ptr<ASceneNode> m_Node;
};

} // namespace ZymCore
