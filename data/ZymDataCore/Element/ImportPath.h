// ImportPath: the form in which an import element's stored file name is opened.
#pragma once

#include <algorithm>
#include <string>

namespace ZymCore
{
namespace ImportPath
{

// Names stored with '\' separators (documents written on another system) open with '/' in their place.
inline std::wstring ForOpening(std::wstring fileName)
{
    std::replace(fileName.begin(), fileName.end(), L'\\', L'/');
    return fileName;
}

} // namespace ImportPath
} // namespace ZymCore
