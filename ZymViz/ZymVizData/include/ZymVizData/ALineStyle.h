// ALineStyle: the style of a node's edges and lines: colour, width and the model-line flag.
#pragma once

#include <ZymVizData/ANodeStyle.h>

namespace ZymCore
{

class ALineStyle : public ANodeStyle
{
    ZYM_OBJECT_IDENTITY(ALineStyle, ANodeStyle)
    ZYM_SCENE_SERIALIZE(ANodeStyle)
public:
    // Blue (0, 0, 1, 1), width 1.
    ALineStyle() : ANodeStyle(AMath::ColourValue::Blue), m_LineWidth(1.0f), m_bModelLine(false) {}
    ALineStyle(float lineWidth, const AMath::ColourValue& color)
        : ANodeStyle(color), m_LineWidth(lineWidth), m_bModelLine(false)
    {
    }
    ALineStyle(const ALineStyle& other) = default;
    ALineStyle& operator=(const ALineStyle& other) = default;
    ~ALineStyle() override;

    // Handed to the drawing device as it is.
    float GetLineWidth() const { return m_LineWidth; }
    void SetLineWidth(float lineWidth) { m_LineWidth = lineWidth; }
    // A model line is drawn even when the view does not show edges.
    bool IsModelLine() const { return m_bModelLine; }
    void SetModelLine(bool modelLine) { m_bModelLine = modelLine; }

private:
    float m_LineWidth;
    bool m_bModelLine;
};

} // namespace ZymCore
