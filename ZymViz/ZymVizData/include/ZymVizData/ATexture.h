// ATexture: a texture described by a cache name and the image file it is loaded from.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymVizData/SceneObject.h>

#include <cstdint>
#include <string>

namespace ZymCore
{

// Textures are shared by the materials that use them. The tag belongs to the drawing code (its device
// texture handle) and is neither in the XML form nor in the scene stream.
class ATexture : public AObject
{
    ZYM_OBJECT(ATexture, AObject)
public:
    ATexture() : m_nTag(0), m_bEnableMask(false) {}
    ATexture(const ATexture& other) = default;
    ATexture& operator=(const ATexture& other) = default;
    ~ATexture() override;

    // The scene stream form: the name, the file name, then the enable-mask flag.
    virtual void Serialize(ASceneSerializeContext& context);

    const std::wstring& GetName() const { return m_szName; }
    void SetName(const std::wstring& name) { m_szName = name; }
    const std::wstring& GetFileName() const { return m_szFileName; }
    void SetFileName(const std::wstring& fileName) { m_szFileName = fileName; }
    int GetTag() const { return m_nTag; }
    void SetTag(int tag) { m_nTag = tag; }
    // The image's alpha channel masks the surface.
    bool IsEnableMask() const { return m_bEnableMask; }
    void SetEnableMask(bool enableMask) { m_bEnableMask = enableMask; }

private:
    std::wstring m_szName;
    std::wstring m_szFileName;
    int32_t m_nTag;
    bool m_bEnableMask;
};

} // namespace ZymCore
