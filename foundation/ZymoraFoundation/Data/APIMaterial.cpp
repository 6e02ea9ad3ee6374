// Material: the API wrapper of a core material, its colours and its two textures.
#include <ZymoraFoundation/Material.h>

#include "Core/APICheck.h"

#include <ZymVizData/AMaterial.h>

namespace Zymora
{
namespace API
{

// Wraps a core material with four colours, a shininess value and two textures. Every accessor
// checks for a core object before touching it, and colours are converted between the interface's
// type and the core's on the way in and out. Copies share one core material, so a change through
// any of them is seen by all.
template class APIObject<std::shared_ptr<ZymCore::AMaterial>>;

namespace
{
const char* const kSource = "..\\Data\\APIMaterial";
}

// Creates a new core material, so the setters work straight away; the constructor from a shared
// pointer wraps what it is given and may end up empty.
Material::Material() : APIObject(std::make_shared<ZymCore::AMaterial>()) {}
Material::Material(const std::shared_ptr<ZymCore::AMaterial>& impl) : APIObject(impl) {}
// A name beyond the run's memory gives an empty material.
Material::Material(const char* name)
    : APIObject(Detail::Fits(name) ? std::make_shared<ZymCore::AMaterial>(Detail::Wide(name))
                                   : std::shared_ptr<ZymCore::AMaterial>())
{
}
Material::Material(const Material& other) = default;
Material& Material::operator=(const Material& other) = default;
Material::~Material() {}

void Material::SetAmbient(const ColorValue& colour)
{
    if (API_HELD(m_pImpl, "Material::SetAmbient"))
        m_pImpl->SetAmbient(Detail::ToCore(colour));
}

ColorValue Material::GetAmbient()
{
    // An empty material gives a default colour, which the caller cannot tell from a stored one by
    // its value alone. The other colour getters do the same.
    if (!API_HELD(m_pImpl, "Material::GetAmbient"))
        return ColorValue();
    return Detail::FromCore(m_pImpl->GetAmbient());
}

void Material::SetDiffuse(const ColorValue& colour)
{
    if (API_HELD(m_pImpl, "Material::SetDiffuse"))
        m_pImpl->SetDiffuse(Detail::ToCore(colour));
}

ColorValue Material::GetDiffuse()
{
    if (!API_HELD(m_pImpl, "Material::GetDiffuse"))
        return ColorValue();
    return Detail::FromCore(m_pImpl->GetDiffuse());
}

void Material::SetSpecular(const ColorValue& colour)
{
    if (API_HELD(m_pImpl, "Material::SetSpecular"))
        m_pImpl->SetSpecular(Detail::ToCore(colour));
}

ColorValue Material::GetSpecular()
{
    if (!API_HELD(m_pImpl, "Material::GetSpecular"))
        return ColorValue();
    return Detail::FromCore(m_pImpl->GetSpecular());
}

void Material::SetEmission(const ColorValue& colour)
{
    if (API_HELD(m_pImpl, "Material::SetEmission"))
        m_pImpl->SetEmission(Detail::ToCore(colour));
}

ColorValue Material::GetEmission()
{
    if (!API_HELD(m_pImpl, "Material::GetEmission"))
        return ColorValue();
    return Detail::FromCore(m_pImpl->GetEmission());
}

void Material::SetShininess(float shininess)
{
    if (API_HELD(m_pImpl, "Material::SetShininess"))
        m_pImpl->SetShininess(shininess);
}

float Material::GetShininess() const
{
    // 0 is returned for an empty material and may equally be a stored shininess.
    if (!API_HELD(m_pImpl, "Material::GetShininess"))
        return 0.0f;
    return m_pImpl->GetShininess();
}

void Material::SetDiffuseTexture(const Texture& texture)
{
    // Hands over the texture's shared core object, not a copy of its content, so both wrappers
    // refer to the same texture.
    if (API_HELD(m_pImpl, "Material::SetDiffuseTexture"))
        m_pImpl->SetDiffuseTexture(texture.GetImpl());
}

Texture Material::GetDiffuseTexture()
{
    // A null pointer is wrapped here because Texture() would create a fresh core texture, and
    // changes to it would never reach a material.
    if (!API_HELD(m_pImpl, "Material::GetDiffuseTexture"))
        return Texture(std::shared_ptr<ZymCore::ATexture>());
    return Texture(m_pImpl->GetDiffuseTexture());
}

void Material::SetReflectionTexture(const Texture& texture)
{
    if (API_HELD(m_pImpl, "Material::SetReflectionTexture"))
        m_pImpl->SetReflectionTexture(texture.GetImpl());
}

Texture Material::GetReflectionTexture()
{
    // Empty for the same reason as in GetDiffuseTexture: the result must not look like a texture
    // the material owns.
    if (!API_HELD(m_pImpl, "Material::GetReflectionTexture"))
        return Texture(std::shared_ptr<ZymCore::ATexture>());
    return Texture(m_pImpl->GetReflectionTexture());
}

} // namespace API
} // namespace Zymora
