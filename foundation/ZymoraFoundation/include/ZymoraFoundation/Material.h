// Material: how a surface reflects light, with optional diffuse and reflection textures.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/ColorValue.h>
#include <ZymoraFoundation/Texture.h>

#include <memory>

namespace ZymCore
{
class AMaterial;
}

namespace Zymora
{
namespace API
{

// The default constructor makes a new material with the core defaults. Textures are shared with the
// wrappers they came from; an empty Texture removes one.
class Material : public APIObject<std::shared_ptr<ZymCore::AMaterial>>
{
public:
    Material();
    explicit Material(const std::shared_ptr<ZymCore::AMaterial>& impl);
    // A new material with the colours of the system material table's entry of that name, or the
    // defaults when there is none.
    explicit Material(const char* name);
    Material(const Material& other);
    Material& operator=(const Material& other);
    ~Material() override;

    void SetAmbient(const ColorValue& colour);
    ColorValue GetAmbient();
    void SetDiffuse(const ColorValue& colour);
    ColorValue GetDiffuse();
    void SetSpecular(const ColorValue& colour);
    ColorValue GetSpecular();
    void SetEmission(const ColorValue& colour);
    ColorValue GetEmission();
    void SetShininess(float shininess);
    float GetShininess() const;

    void SetDiffuseTexture(const Texture& texture);
    Texture GetDiffuseTexture();
    void SetReflectionTexture(const Texture& texture);
    Texture GetReflectionTexture();
};

} // namespace API
} // namespace Zymora
