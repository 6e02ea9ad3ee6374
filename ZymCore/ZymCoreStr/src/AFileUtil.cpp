// Folder queries and the path-existence test over POSIX calls.
#include <ZymCoreStr/AFileUtil.h>

#include <ZymCoreStr/AStringUtil.h>

#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ZymCore
{

// Answers each query with a direct system or environment lookup and widens the result from UTF-8,
// keeping no state between calls.
std::wstring AFileUtil::currentDirectory()
{
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return std::wstring();
    return AStringUtil::Utf82W(buffer.data());
}

std::wstring AFileUtil::moduleDirectory()
{
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return std::wstring();
    // readlink does not terminate its result, so the length comes from its return value.
    std::string path(buffer.data(), static_cast<size_t>(n));
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::wstring();
    // "/app/bin/tool" becomes "/app/bin", while "/tool" keeps its slash and becomes "/".
    path.erase(slash == 0 ? 1 : slash);
    return AStringUtil::Utf82W(path);
}

std::wstring AFileUtil::tempDirectory()
{
    const char* env = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so dir has at least one character when back() is called.
    std::string dir = (env && *env) ? env : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return AStringUtil::Utf82W(dir);
}

bool AFileUtil::isFileExist(const std::wstring& path)
{
    if (path.empty())
        return false;
    struct stat st;
    // stat follows symbolic links, so a link whose target is missing counts as not existing.
    return ::stat(AStringUtil::W2Utf8(path).c_str(), &st) == 0;
}

} // namespace ZymCore
