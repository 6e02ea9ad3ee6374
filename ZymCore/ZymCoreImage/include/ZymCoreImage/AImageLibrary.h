// AImageLibrary: the process-wide cache of images by name, with "#" names in the texture folder.
#pragma once

#include <ZymCoreImage/AImage.h>
#include <ZymCoreService/TSingleton.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

// Names are keys as asked for (ordinal, case-sensitive). A name starting with '#' stands for the
// texture folder, <program folder>/../Library/Textures/, followed by the rest of the name;
// backslashes in a name are folder separators. Images stay cached until the library unloads;
// failed loads are not cached. Used from one thread.
class AImageLibrary : public TSingleton<AImageLibrary>
{
public:
    AImageLibrary();
    ~AImageLibrary();

    // The cached image or an empty pointer.
    std::shared_ptr<AImage> FindImage(const std::wstring& name) const;
    // The cached image, or the image loaded now; empty for a name of two characters or fewer
    // (the disk is not touched) and when loading fails.
    std::shared_ptr<AImage> LoadImage(const std::wstring& name);

private:
    std::map<std::wstring, std::shared_ptr<AImage>> m_Images;
    std::wstring m_TextureFolder;
};

extern template class TSingleton<AImageLibrary>;

} // namespace ZymCore
