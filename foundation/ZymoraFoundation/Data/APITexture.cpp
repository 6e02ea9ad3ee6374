// Texture: the API wrapper of a core texture.
#include <ZymoraFoundation/Texture.h>

#include "Core/APICheck.h"

#include <ZymVizData/ATexture.h>

namespace Zymora
{
namespace API
{

// Wraps a core texture's name, file name and mask flag, converting text between the narrow strings
// of the interface and the wide ones of the core. Access without a core texture is reported and
// gives an empty string or false. Copies share one core texture.
template class APIObject<std::shared_ptr<ZymCore::ATexture>>;

namespace
{
const char* const kSource = "..\\Data\\APITexture";
}

Texture::Texture() : APIObject(std::make_shared<ZymCore::ATexture>()) {}
Texture::Texture(const std::shared_ptr<ZymCore::ATexture>& impl) : APIObject(impl) {}
Texture::Texture(const Texture& other) = default;
Texture& Texture::operator=(const Texture& other) = default;
Texture::~Texture() {}

void Texture::SetName(const std::string& name)
{
    // Fits is asked before Wide makes the converted copy; if it refuses, the old name stays.
    if (API_HELD(m_pImpl, "Texture::SetName") && Detail::Fits(name))
        m_pImpl->SetName(Detail::Wide(name));
}

std::string Texture::GetName()
{
    // An empty result means either that no texture is held or that its name is empty.
    if (!API_HELD(m_pImpl, "Texture::GetName"))
        return std::string();
    return Detail::Narrow(m_pImpl->GetName());
}

void Texture::SetFileName(const std::string& fileName)
{
    if (API_HELD(m_pImpl, "Texture::SetFileName") && Detail::Fits(fileName))
        m_pImpl->SetFileName(Detail::Wide(fileName));
}

std::string Texture::GetFileName()
{
    if (!API_HELD(m_pImpl, "Texture::GetFileName"))
        return std::string();
    return Detail::Narrow(m_pImpl->GetFileName());
}

void Texture::SetEnableMask(bool enableMask)
{
    if (API_HELD(m_pImpl, "Texture::SetEnableMask"))
        m_pImpl->SetEnableMask(enableMask);
}

bool Texture::IsEnableMask() const
{
    // False covers both a mask that is off and a wrapper without a texture.
    return API_HELD(m_pImpl, "Texture::IsEnableMask") && m_pImpl->IsEnableMask();
}

} // namespace API
} // namespace Zymora
