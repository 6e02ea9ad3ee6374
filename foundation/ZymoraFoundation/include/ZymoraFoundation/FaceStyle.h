// FaceStyle: the colour, material and flags that faces of a shape or an instance are drawn with.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/ColorValue.h>
#include <ZymoraFoundation/Material.h>

#include <memory>

namespace ZymCore
{
class AFaceStyle;
}

namespace Zymora
{
namespace API
{

// The default constructor makes a new style: grey, no material, opaque, use-material on. The
// material is shared, not copied; an empty Material removes it.
class FaceStyle : public APIObject<std::shared_ptr<ZymCore::AFaceStyle>>
{
public:
    FaceStyle();
    explicit FaceStyle(const std::shared_ptr<ZymCore::AFaceStyle>& impl);
    FaceStyle(const FaceStyle& other);
    FaceStyle& operator=(const FaceStyle& other);
    ~FaceStyle() override;

    void SetColor(const ColorValue& colour);
    ColorValue GetColor();
    void SetUseMaterial(bool useMaterial);
    bool IsUseMaterial() const;
    void SetTransparent(bool transparent);
    bool IsTransparent() const;
    void SetMaterial(const Material& material);
    Material GetMaterial();
};

} // namespace API
} // namespace Zymora
