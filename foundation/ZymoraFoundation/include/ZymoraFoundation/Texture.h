// Texture: an image applied by a material, named by a cache name and a file.
#pragma once

#include <ZymoraFoundation/APIObject.h>

#include <memory>
#include <string>

namespace ZymCore
{
class ATexture;
}

namespace Zymora
{
namespace API
{

// The default constructor makes a new texture; the file is opened only when the texture is used.
class Texture : public APIObject<std::shared_ptr<ZymCore::ATexture>>
{
public:
    Texture();
    explicit Texture(const std::shared_ptr<ZymCore::ATexture>& impl);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture() override;

    void SetName(const std::string& name);
    std::string GetName();
    void SetFileName(const std::string& fileName);
    std::string GetFileName();
    void SetEnableMask(bool enableMask);
    bool IsEnableMask() const;
};

} // namespace API
} // namespace Zymora
