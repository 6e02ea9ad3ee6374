// AImageLibrary: the image cache and the texture folder that "#" names stand for.
#include <ZymCoreImage/AImageLibrary.h>

#include <ZymCoreStr/AFileUtil.h>

#include <algorithm>

namespace ZymCore
{

// Hands out shared images by name, reading a file on the first request and answering later ones
// from a map. A failed read stores nothing, so the next request tries the disk again. Callers
// share ownership, so an image they hold outlives its cache entry.
template class TSingleton<AImageLibrary>;

AImageLibrary::AImageLibrary() : m_TextureFolder(AFileUtil::moduleDirectory() + L"/../Library/Textures/") {}

AImageLibrary::~AImageLibrary()
{
    m_Images.clear();
}

std::shared_ptr<AImage> AImageLibrary::FindImage(const std::wstring& name) const
{
    const auto found = m_Images.find(name);
    return found == m_Images.end() ? std::shared_ptr<AImage>() : found->second;
}

std::shared_ptr<AImage> AImageLibrary::LoadImage(const std::wstring& name)
{
    if (name.size() <= 2)
        return std::shared_ptr<AImage>();
    if (std::shared_ptr<AImage> cached = FindImage(name))
        return cached;

    std::wstring path = name[0] == L'#' ? m_TextureFolder + name.substr(1) : name;
    std::replace(path.begin(), path.end(), L'\\', L'/');
    std::shared_ptr<AImage> image = std::make_shared<AImage>();
    if (!image->LoadImage(path))
        return std::shared_ptr<AImage>();
    // The key is the name as given, so "#a\b" and "#a/b" make two entries.
    m_Images[name] = image;
    return image;
}

} // namespace ZymCore
