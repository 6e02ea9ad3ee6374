// TempFolder: a private folder under the temporary folder for one test.
#include <ZymTestSupport/TempFolder.h>

#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace ZymTest
{

using namespace ZymCore;

// Makes a uniquely named folder on construction and removes the whole tree on destruction. An
// empty m_Path records that making it failed, and File would then give paths directly under "/",
// so a test checks IsMade first.
TempFolder::TempFolder()
{
    std::string pattern = AStringUtil::W2Utf8(AFileUtil::tempDirectory()) + "zymtest.XXXXXX";
    // mkdtemp replaces the six X's in the string itself, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(&pattern[0]))
        m_Path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, ignored);
}

std::string TempFolder::File(const std::string& name) const
{
    return m_Path + "/" + name;
}

std::wstring TempFolder::WFile(const std::string& name) const
{
    return AStringUtil::Utf82W(File(name));
}

std::set<std::string> TempFolder::Names() const
{
    std::set<std::string> names;
    std::error_code ignored;
    // A folder that cannot be opened gives an empty set instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_Path, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace ZymTest
