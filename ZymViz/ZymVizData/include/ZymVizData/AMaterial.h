// AMaterial: how a surface reflects light, with an optional surface texture and reflection texture.
#pragma once

#include <AMath/ColourValue.h>
#include <ZymCoreData/AObject.h>
#include <ZymVizData/ATexture.h>
#include <ZymVizData/SceneObject.h>

#include <memory>
#include <string>

namespace ZymCore
{

// Materials are shared by the face styles that use them; a copy shares the textures. The XML form
// holds the colours and the shininess only: a material read from XML has no textures.
class AMaterial : public AObject
{
    ZYM_OBJECT(AMaterial, AObject)
public:
    // Polished silver, which no preset of the system material table has.
    AMaterial();
    // The colours and shininess of the system material table's preset of exactly that name (the
    // lookup is case-sensitive), else the defaults. Nothing is shared with the preset.
    explicit AMaterial(const std::wstring& name);
    AMaterial(const AMaterial& other) = default;
    AMaterial& operator=(const AMaterial& other) = default;
    ~AMaterial() override;

    // The scene stream form: the four colours, the shininess, then the diffuse and reflection
    // textures as references through the "ATexture" collector.
    virtual void Serialize(ASceneSerializeContext& context);

    const AMath::ColourValue& GetAmbient() const { return m_Ambient; }
    void SetAmbient(const AMath::ColourValue& colour) { m_Ambient = colour; }
    const AMath::ColourValue& GetDiffuse() const { return m_Diffuse; }
    void SetDiffuse(const AMath::ColourValue& colour) { m_Diffuse = colour; }
    const AMath::ColourValue& GetSpecular() const { return m_Specular; }
    void SetSpecular(const AMath::ColourValue& colour) { m_Specular = colour; }
    const AMath::ColourValue& GetEmission() const { return m_Emission; }
    void SetEmission(const AMath::ColourValue& colour) { m_Emission = colour; }
    // The specular exponent on the 0..128 scale of the lighting model.
    float GetShininess() const { return m_Shininess; }
    void SetShininess(float shininess) { m_Shininess = shininess; }
    const std::shared_ptr<ATexture>& GetDiffuseTexture() const { return m_DiffuseTexture; }
    void SetDiffuseTexture(const std::shared_ptr<ATexture>& texture) { m_DiffuseTexture = texture; }
    const std::shared_ptr<ATexture>& GetReflectionTexture() const { return m_ReflectionTexture; }
    void SetReflectionTexture(const std::shared_ptr<ATexture>& texture) { m_ReflectionTexture = texture; }

private:
    AMath::ColourValue m_Ambient;
    AMath::ColourValue m_Diffuse;
    AMath::ColourValue m_Specular;
    AMath::ColourValue m_Emission;
    float m_Shininess;
    std::shared_ptr<ATexture> m_DiffuseTexture;
    std::shared_ptr<ATexture> m_ReflectionTexture;
};

} // namespace ZymCore
