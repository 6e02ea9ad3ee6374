// AFileUtil: the folders the libraries build paths on, and a path-existence test.
#pragma once

#include <string>

namespace ZymCore
{

// Folder queries never fail loudly: when the system cannot answer, the result is empty,
// so callers may use it as a path prefix without testing it.
class AFileUtil
{
public:
    AFileUtil() {}
    ~AFileUtil() {}
    AFileUtil& operator=(const AFileUtil&) { return *this; }

    // The process's current folder, without a trailing '/' (unless it is the root).
    static std::wstring currentDirectory();
    // The folder of the running program's executable (never of the asking library), without a trailing '/'.
    static std::wstring moduleDirectory();
    // The user's temporary folder ($TMPDIR, else /tmp), always ending with '/'.
    static std::wstring tempDirectory();
    // True when the path names an existing file or folder.
    static bool isFileExist(const std::wstring& path);
};

} // namespace ZymCore
