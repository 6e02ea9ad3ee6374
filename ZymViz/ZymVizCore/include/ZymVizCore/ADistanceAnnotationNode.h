// ADistanceAnnotationNode: a dimension between two points: witness lines, dimension line and value.
#pragma once

#include <AMath/Vector2.h>
#include <AMath/Vector3.h>
#include <ZymVizCore/AStockSceneNode.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubText.h>

#include <memory>

namespace ZymCore
{

// The dimension line stands offset.x along the direction from the start point and offset.y from the
// end point; the witness lines reach 10 units beyond it. Points are world coordinates: the node's
// transform is not applied. Drawn in green, only while the view shows annotations (style bit 0x20).
// The setters only store; Update rebuilds the lines, the text and the node's box. Copies share the
// lines and the text.
class ADistanceAnnotationNode : public AStockSceneNode
{
public:
    // Start (0, 0, 0), end (1, 1, 1), direction unit x, offset (10, 10), value 0; updated.
    ADistanceAnnotationNode();
    ADistanceAnnotationNode(const ADistanceAnnotationNode& other) = default;
    ADistanceAnnotationNode& operator=(const ADistanceAnnotationNode& other) = default;
    ~ADistanceAnnotationNode() override;

    void SetStartPt(const AMath::Vector3& start) { m_StartPt = start; }
    void SetEndPt(const AMath::Vector3& end) { m_EndPt = end; }
    // Stored normalised.
    void SetDirection(const AMath::Vector3& direction);
    void SetOffset(const AMath::Vector2& offset) { m_Offset = offset; }
    void SetValue(double value) { m_Value = value; }
    const AMath::Vector3& GetStartPt() const { return m_StartPt; }
    const AMath::Vector3& GetEndPt() const { return m_EndPt; }
    const AMath::Vector3& GetDirection() const { return m_Direction; }
    const AMath::Vector2& GetOffset() const { return m_Offset; }
    double GetValue() const { return m_Value; }

    // The text shows the value as a default-formatted number (six significant digits) at the middle
    // of the dimension line. The box spans the witness lines, clamped to reach at least back to
    // +-10000 from points beyond it.
    void Update();
    void Render(ARenderContext& context) override;

    const std::shared_ptr<ASubEdge>& GetFirstWitnessLine() const { return m_FirstWitness; }
    const std::shared_ptr<ASubEdge>& GetSecondWitnessLine() const { return m_SecondWitness; }
    const std::shared_ptr<ASubEdge>& GetDimensionLine() const { return m_DimensionLine; }
    const std::shared_ptr<ASubText>& GetText() const { return m_Text; }

private:
    AMath::Vector3 m_StartPt;
    AMath::Vector3 m_EndPt;
    AMath::Vector3 m_Direction;
    AMath::Vector2 m_Offset;
    double m_Value;
    std::shared_ptr<ASubEdge> m_FirstWitness;
    std::shared_ptr<ASubEdge> m_SecondWitness;
    std::shared_ptr<ASubEdge> m_DimensionLine;
    std::shared_ptr<ASubText> m_Text;
};

} // namespace ZymCore
