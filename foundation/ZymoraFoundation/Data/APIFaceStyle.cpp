// FaceStyle: the API wrapper of a core face style.
#include <ZymoraFoundation/FaceStyle.h>

#include "Core/APICheck.h"

#include <ZymVizData/AFaceStyle.h>

namespace Zymora
{
namespace API
{

// Wraps a core face style: its colour, its material and the flags for using a material and for
// transparency. Each method first checks that a core style is held; without one, setters do
// nothing and getters return a default. Copies share the same core style, so a change made through
// one shows in the others.
template class APIObject<std::shared_ptr<ZymCore::AFaceStyle>>;

namespace
{
const char* const kSource = "..\\Data\\APIFaceStyle";
}

// Makes a core style of its own, while the next constructor shares the one it is given, which may
// be null.
FaceStyle::FaceStyle() : APIObject(std::make_shared<ZymCore::AFaceStyle>()) {}
FaceStyle::FaceStyle(const std::shared_ptr<ZymCore::AFaceStyle>& impl) : APIObject(impl) {}
FaceStyle::FaceStyle(const FaceStyle& other) = default;
FaceStyle& FaceStyle::operator=(const FaceStyle& other) = default;
FaceStyle::~FaceStyle() {}

void FaceStyle::SetColor(const ColorValue& colour)
{
    if (API_HELD(m_pImpl, "FaceStyle::SetColor"))
        m_pImpl->SetColor(Detail::ToCore(colour));
}

ColorValue FaceStyle::GetColor()
{
    if (!API_HELD(m_pImpl, "FaceStyle::GetColor"))
        return ColorValue();
    return Detail::FromCore(m_pImpl->GetColor());
}

void FaceStyle::SetUseMaterial(bool useMaterial)
{
    if (API_HELD(m_pImpl, "FaceStyle::SetUseMaterial"))
        m_pImpl->SetUseMaterial(useMaterial);
}

bool FaceStyle::IsUseMaterial() const
{
    // The && also guards the pointer: without a core style the right side is not evaluated.
    return API_HELD(m_pImpl, "FaceStyle::IsUseMaterial") && m_pImpl->IsUseMaterial();
}

void FaceStyle::SetTransparent(bool transparent)
{
    if (API_HELD(m_pImpl, "FaceStyle::SetTransparent"))
        m_pImpl->SetTransparent(transparent);
}

bool FaceStyle::IsTransparent() const
{
    return API_HELD(m_pImpl, "FaceStyle::IsTransparent") && m_pImpl->IsTransparent();
}

void FaceStyle::SetMaterial(const Material& material)
{
    if (API_HELD(m_pImpl, "FaceStyle::SetMaterial"))
        m_pImpl->SetMaterial(material.GetImpl());
}

Material FaceStyle::GetMaterial()
{
    // Returns a wrapper around a null pointer on purpose: Material() would create a new core
    // material that belongs to no style.
    if (!API_HELD(m_pImpl, "FaceStyle::GetMaterial"))
        return Material(std::shared_ptr<ZymCore::AMaterial>());
    return Material(m_pImpl->GetMaterial());
}

} // namespace API
} // namespace Zymora
