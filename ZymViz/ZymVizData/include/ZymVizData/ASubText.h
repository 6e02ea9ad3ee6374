// ASubText: a text label sub-entity standing at a point.
#pragma once

#include <AMath/ColourValue.h>
#include <AMath/Vector3.h>
#include <ZymVizData/ASubEntity.h>

#include <string>

namespace ZymCore
{

// Carries a label's wide string, colour and anchor point as plain stored values, which
// DrawTextTrait hands to a visitor under the VisitTexts filter bit. A new label has no text, is
// red and stands at the origin.
class ASubText : public ASubEntity
{
    ZYM_OBJECT_IDENTITY(ASubText, ASubEntity)
    ZYM_SCENE_SERIALIZE(ASubEntity)
public:
    ASubText() : m_Color(AMath::ColourValue::Red), m_Position(AMath::Vector3::ZERO) {}
    ASubText(const ASubText& other) = default;
    ASubText& operator=(const ASubText& other) = default;
    ~ASubText() override;

    void SetText(const std::wstring& text) { m_Text = text; }
    const std::wstring& GetText() const { return m_Text; }
    void SetColor(const AMath::ColourValue& color) { m_Color = color; }
    const AMath::ColourValue& GetColor() const { return m_Color; }
    // Moves only the point: the box inherited from ASubEntity stays as it was, so call SetBBox too
    // when the label's bounds change.
    void SetPosition(const AMath::Vector3& position) { m_Position = position; }
    const AMath::Vector3& GetPosition() const { return m_Position; }

private:
    std::wstring m_Text;
    AMath::ColourValue m_Color;
    AMath::Vector3 m_Position;
};

} // namespace ZymCore
