// NodePrj2d: the window projection of one scene node's world box, as the band selection tests it.
#pragma once

#include <AMath/Vector2.h>

#include <memory>

namespace ZymCore
{

class ASceneNode;

// The eight corners of the node's box under its transform, in the corner order of
// AMath::AxisAlignedBox::getAllCorners, as window pixels (y downwards), and the node itself.
class NodePrj2d
{
public:
    AMath::Vector2 m_Points[8];
    std::shared_ptr<ASceneNode> m_pNode;
};

} // namespace ZymCore
