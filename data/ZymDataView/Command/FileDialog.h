// The file dialog of the import and export operations, and the element names they take from paths.
#pragma once

#include <ZymCoreService/AFileDialogService.h>

#include <string>

namespace ZymCore
{
namespace FileDialog
{

// Asks the registered file dialog; true with a path, false when cancelled. A dialog that answers
// an empty path counts as cancelled.
inline bool Ask(AFileDialogService::Mode mode, const std::wstring& defaultExtension,
                const std::wstring& initialName, const std::wstring& filter, std::wstring& path)
{
    AFileDialogService::Request request;
    request.mode = mode;
    request.defaultExtension = defaultExtension;
    request.initialName = initialName;
    request.filter = filter;
    std::wstring chosen;
    if (!AFileDialogService::Ask(request, chosen) || chosen.empty())
        return false;
    path = chosen;
    return true;
}

// The file name of a path, extension included: the text after its last '/' or '\', the whole path
// when it has neither, so that paths written either way name the same element.
inline std::wstring FileNameOf(const std::wstring& path)
{
    const std::wstring::size_type cut = path.find_last_of(L"/\\");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// The filter with its patterns in lower case, those a description names in parentheses included:
// "Stl Files (*.Stl)|*.Stl||" gives "Stl Files (*.stl)|*.stl||".
inline std::wstring LowerCasePatterns(const std::wstring& filter)
{
    std::wstring result = filter;
    bool pattern = false;
    int depth = 0;
    for (wchar_t& c : result)
    {
        if (c == L'|')
        {
            pattern = !pattern;
            depth = 0;
            continue;
        }
        if (!pattern && c == L'(')
            ++depth;
        else if (!pattern && c == L')' && depth > 0)
            --depth;
        else if ((pattern || depth > 0) && c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return result;
}

// The extension of the filter's first pattern, without its point ("*.stl;*.x" gives "stl"); empty
// when that pattern names none.
inline std::wstring FirstExtension(const std::wstring& filter)
{
    const std::wstring::size_type bar = filter.find(L'|');
    if (bar == std::wstring::npos)
        return std::wstring();
    const std::wstring::size_type end = filter.find_first_of(L"|;", bar + 1);
    const std::wstring pattern = filter.substr(bar + 1, end == std::wstring::npos ? end : end - bar - 1);
    const std::wstring::size_type point = pattern.rfind(L'.');
    if (point == std::wstring::npos)
        return std::wstring();
    const std::wstring extension = pattern.substr(point + 1);
    return extension.find_first_of(L"*?[") == std::wstring::npos ? extension : std::wstring();
}

// A name that stays one file name: separators become '_'.
inline std::wstring AsFileName(const std::wstring& name)
{
    std::wstring result = name;
    for (wchar_t& c : result)
        if (c == L'/' || c == L'\\')
            c = L'_';
    return result;
}

} // namespace FileDialog
} // namespace ZymCore
