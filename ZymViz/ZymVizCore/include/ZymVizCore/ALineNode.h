// ALineNode: a line between two points with its length written at its middle.
#pragma once

#include <AMath/Vector3.h>
#include <ZymVizCore/AStockSceneNode.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubText.h>

#include <memory>

namespace ZymCore
{

// The editors' rubber band, drawn in the current colour. Copies share the line and the text.
class ALineNode : public AStockSceneNode
{
public:
    // From (0, 0, 0) to (1, 1, 1), text shown; updated.
    ALineNode();
    ALineNode(const ALineNode& other) = default;
    ALineNode& operator=(const ALineNode& other) = default;
    ~ALineNode() override;

    // Stores the points and rebuilds the line and its length text.
    void Set(const AMath::Vector3& start, const AMath::Vector3& end);
    // Only stores: whether Render draws the text.
    void SetShowText(bool show) { m_bShowText = show; }
    bool IsShowText() const { return m_bShowText; }
    const AMath::Vector3& GetStartPt() const { return m_StartPt; }
    const AMath::Vector3& GetEndPt() const { return m_EndPt; }

    void Render(ARenderContext& context) override;

    const std::shared_ptr<ASubEdge>& GetLine() const { return m_Line; }
    const std::shared_ptr<ASubText>& GetText() const { return m_Text; }

protected:
    void Update();

private:
    AMath::Vector3 m_StartPt;
    AMath::Vector3 m_EndPt;
    std::shared_ptr<ASubEdge> m_Line;
    std::shared_ptr<ASubText> m_Text;
    bool m_bShowText;
};

} // namespace ZymCore
