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

} // namespace FileDialog
} // namespace ZymCore
