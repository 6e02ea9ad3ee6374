// AAxesWidget: the three-arrow manipulator of the move and rotate editors.
#pragma once

#include <AMath/Vector3.h>
#include <ZymVizCore/AStockSceneNode.h>
#include <ZymVizGeom/AArrowWidget.h>

#include <list>
#include <memory>

namespace ZymCore
{

// Arrows along X (node id 0, red), Y (id 1, green) and Z (id 2, blue), each translucent. The widget
// is scaled by the view scale so that it keeps its size on screen. Copies share the arrows.
class AAxesWidget : public AStockSceneNode
{
public:
    AAxesWidget();
    AAxesWidget(const AAxesWidget& other) = default;
    AAxesWidget& operator=(const AAxesWidget& other) = default;
    ~AAxesWidget() override;

    // As AArrowWidget::SetTransform; the arrows keep their own rotations inside it.
    void SetTransform(const AMath::Vector3& position, const AMath::Vector3& angles);
    using ASceneNode::SetTransform;
    // Sets the transparent flag of each arrow's face style.
    void SetTransparent(bool transparent);

    void Render(ARenderContext& context) override;
    // The number of arrows whose boxes the ray meets, each recorded as a child record numbered 1, 2,
    // ... in arrow order; 0, with no arrow tested, when the ray misses the widget's box.
    int Select(ASelectBBoxContext& context, ASelectedNode* record) override;

    const std::list<std::shared_ptr<AArrowWidget>>& GetArrows() const { return m_Arrows; }

private:
    std::list<std::shared_ptr<AArrowWidget>> m_Arrows;
};

} // namespace ZymCore
