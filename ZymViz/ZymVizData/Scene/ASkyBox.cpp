// ASkyBox: the default cloudy noon images and the texture slot of each side.
#include <ZymVizData/ASkyBox.h>

#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

namespace
{

// Holds one texture for each side in a vector that the constructor sizes and then fills with
// default images. A slot can later be replaced with a ready texture or with a file name, from
// which a new texture is made. Slot access from outside goes through IsSide, so a side out of
// range asserts, changes nothing and reads as an empty pointer.
const int kSides = 6;

// The default image of each side, in side order.
const wchar_t* const kDefaultImages[kSides] = {
    L"#skybox\\cloudy_noon_FR.jpg", L"#skybox\\cloudy_noon_BK.jpg", L"#skybox\\cloudy_noon_LF.jpg",
    L"#skybox\\cloudy_noon_RT.jpg", L"#skybox\\cloudy_noon_UP.jpg", L"#skybox\\cloudy_noon_DN.jpg"};

bool IsSide(int side)
{
    return AcAssert::Assert(side >= 0 && side < kSides, "Sky box side out of range!", __FILE__, __LINE__);
}

} // namespace

ASkyBox::ASkyBox() : m_Textures(kSides)
{
    // The loop index is cast to SkyBoxSide, so the enum's values and the rows of kDefaultImages
    // must keep the same order.
    for (int side = 0; side < kSides; ++side)
        SetTexture(static_cast<SkyBoxSide>(side), std::wstring(kDefaultImages[side]));
}

// The copy shares its texture objects with the source until a slot is set again in either one.
ASkyBox::ASkyBox(const ASkyBox& other) = default;

ASkyBox& ASkyBox::operator=(const ASkyBox& other) = default;

ASkyBox::~ASkyBox() {}

const std::shared_ptr<ATexture>& ASkyBox::GetTexture(SkyBoxSide side) const
{
    static const std::shared_ptr<ATexture> s_NoTexture;
    return IsSide(side) ? m_Textures[side] : s_NoTexture;
}

void ASkyBox::SetTexture(SkyBoxSide side, const std::shared_ptr<ATexture>& texture)
{
    if (IsSide(side))
        m_Textures[side] = texture;
}

void ASkyBox::SetTexture(SkyBoxSide side, const std::wstring& fileName)
{
    if (!IsSide(side))
        return;
    // Makes a new texture instead of renaming the one in the slot, which copies of this box or
    // callers may still hold.
    std::shared_ptr<ATexture> texture = std::make_shared<ATexture>();
    texture->SetName(fileName);
    texture->SetFileName(fileName);
    m_Textures[side] = texture;
}

} // namespace ZymCore
