// ASkyBox: the six textures of the box of sky drawn around the eye in perspective views.
#pragma once

#include <ZymVizData/ATexture.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

// A new sky box shows the cloudy noon images of the texture library; the leading "#" of their file
// names is resolved when the renderer loads them. Copies share the textures.
class ASkyBox
{
public:
    enum SkyBoxSide
    {
        SideFront = 0,
        SideBack = 1,
        SideLeft = 2,
        SideRight = 3,
        SideUp = 4,
        SideDown = 5
    };
    typedef std::vector<std::shared_ptr<ATexture>> TextureList;

    ASkyBox();
    ASkyBox(const ASkyBox& other);
    ASkyBox& operator=(const ASkyBox& other);
    virtual ~ASkyBox();

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }

    // One slot per side, in side order; a slot may be empty.
    const TextureList& GetTextures() const { return m_Textures; }
    // A side outside SideFront..SideDown is reported; GetTexture then answers an empty pointer and
    // SetTexture changes nothing.
    const std::shared_ptr<ATexture>& GetTexture(SkyBoxSide side) const;
    // An empty pointer empties the side.
    void SetTexture(SkyBoxSide side, const std::shared_ptr<ATexture>& texture);
    // A new texture whose name and file name are both fileName.
    void SetTexture(SkyBoxSide side, const std::wstring& fileName);

private:
    std::wstring m_Name;
    TextureList m_Textures;
};

} // namespace ZymCore
