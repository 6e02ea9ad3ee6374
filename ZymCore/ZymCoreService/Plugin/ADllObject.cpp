// ADllObject: loads a plug-in library from the program folder with the dynamic loader.
#include <ZymCoreService/ADllObject.h>

#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <algorithm>
#include <cwctype>
#include <dlfcn.h>

namespace ZymCore
{

// Turns a stored path into a file name for the dynamic loader and keeps the handle, which is null
// whenever the library is not loaded.
ADllObject::ADllObject(const std::wstring& path, const std::wstring& id)
    : m_Path(path), m_Id(id), m_hModule(nullptr)
{
}

ADllObject::~ADllObject() {}

std::string ADllObject::ResolvePath(const std::wstring& path)
{
    std::wstring name = path;
    std::replace(name.begin(), name.end(), L'\\', L'/');
    // An absolute path is used as written apart from its slashes; its file name is not changed.
    if (!name.empty() && name[0] == L'/')
        return AStringUtil::W2Utf8(name);

    const std::wstring::size_type slash = name.rfind(L'/');
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : name.substr(0, slash + 1);
    std::wstring leaf = slash == std::wstring::npos ? name : name.substr(slash + 1);
    // A name that is only ".dll" has no stem and is left alone.
    if (leaf.size() > 4)
    {
        std::wstring ext = leaf.substr(leaf.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
        if (ext == L".dll")
            leaf = L"lib" + leaf.substr(0, leaf.size() - 4) + L".so";
    }
    // "Sub\Name.DLL" ends as Sub/libName.so under the program folder.
    return AStringUtil::W2Utf8(AFileUtil::moduleDirectory() + L"/" + folder + leaf);
}

bool ADllObject::LoadLibrary()
{
    if (m_hModule)
        return true;
    // RTLD_NOW makes a missing symbol fail here instead of at its first call, and RTLD_LOCAL keeps
    // the library's symbols from later ones.
    m_hModule = ::dlopen(ResolvePath(m_Path).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return m_hModule != nullptr;
}

void ADllObject::FreeLibrary()
{
    if (!m_hModule)
        return;
    ::dlclose(m_hModule);
    // Makes IsLoaded false, so a later LoadLibrary opens it again.
    m_hModule = nullptr;
}

} // namespace ZymCore
