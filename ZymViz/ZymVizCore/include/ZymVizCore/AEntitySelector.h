// AEntitySelector: the walk of a pick over scene nodes, filling the context's hit list.
#pragma once

#include <list>
#include <memory>

namespace ZymCore
{

class ASceneNode;
class ASelectBBoxContext;

// Built on the stack for one walk. Each node hit gets a record with its distance along the pick ray
// and, inside it, the sub-entities and group children the ray meets.
class AEntitySelector
{
public:
    explicit AEntitySelector(ASelectBBoxContext& context) : m_Context(context) {}
    AEntitySelector(const AEntitySelector&) = delete;
    AEntitySelector& operator=(const AEntitySelector&) = delete;

    // The visible nodes of the list in order; records are numbered 1, 2, ... in this walk. Returns the
    // number of records added.
    int Select(const std::list<std::shared_ptr<ASceneNode>>& nodes);
    // One node, visible or not: a stock node is asked first; otherwise, or when it claims nothing,
    // its box is tested. Returns 0 or 1.
    int Select(const std::shared_ptr<ASceneNode>& node);

private:
    ASelectBBoxContext& m_Context;
};

} // namespace ZymCore
