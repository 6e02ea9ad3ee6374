// ANodeStyle: the base of the styles that say how a scene node is drawn: a colour.
#pragma once

#include <AMath/ColourValue.h>
#include <ZymCoreData/AObject.h>
#include <ZymVizData/SceneObject.h>

namespace ZymCore
{

// Styles are shared by the nodes whose slots hold them: a change shows on all of them. A style has no
// XML form of its own; every style travels in the scene stream through the "ANodeStyle" collector.
// Only the subclasses are filed in the class factory.
class ANodeStyle : public AObject
{
    ZYM_OBJECT_IDENTITY(ANodeStyle, AObject)
public:
    // Grey (0.5, 0.5, 0.5, 1).
    ANodeStyle() : m_Color(0.5f, 0.5f, 0.5f, 1.0f) {}
    explicit ANodeStyle(const AMath::ColourValue& color) : m_Color(color) {}
    ANodeStyle(const ANodeStyle& other) = default;
    ANodeStyle& operator=(const ANodeStyle& other) = default;
    ~ANodeStyle() override;

    // The scene stream form: the colour as four float32. Every subclass writes or reads it first.
    virtual void Serialize(ASceneSerializeContext& context);
    using AObject::Serialize;

    const AMath::ColourValue& GetColor() const { return m_Color; }
    void SetColor(const AMath::ColourValue& color) { m_Color = color; }

protected:
    AMath::ColourValue m_Color;
};

} // namespace ZymCore
