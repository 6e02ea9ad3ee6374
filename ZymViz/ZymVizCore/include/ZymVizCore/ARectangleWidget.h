// ARectangleWidget: a rectangle outline in window pixels: the rubber band of rectangle gestures.
#pragma once

#include <AMath/Vector3.h>
#include <ZymVizCore/AStockSceneNode.h>
#include <ZymVizData/ASubEdge.h>

#include <memory>

namespace ZymCore
{

// The corners are window pixels, y growing downwards; the outline is closed and lies at the first
// corner's depth. Drawn in a screen view in the current colour. Copies share the outline.
class ARectangleWidget : public AStockSceneNode
{
public:
    // Corners (0, 0, 0) and (1, 1, 1); updated.
    ARectangleWidget();
    ARectangleWidget(const ARectangleWidget& other) = default;
    ARectangleWidget& operator=(const ARectangleWidget& other) = default;
    ~ARectangleWidget() override;

    // Stores the corners and rebuilds the outline.
    void Resize(const AMath::Vector3& first, const AMath::Vector3& second);
    const AMath::Vector3& GetFirstCorner() const { return m_First; }
    const AMath::Vector3& GetSecondCorner() const { return m_Second; }

    void Update();
    void Render(ARenderContext& context) override;

    const std::shared_ptr<ASubEdge>& GetOutline() const { return m_Outline; }

private:
    AMath::Vector3 m_First;
    AMath::Vector3 m_Second;
    std::shared_ptr<ASubEdge> m_Outline;
};

} // namespace ZymCore
