// AuFileDialogService: the file dialog service of the core in its wx form.
#pragma once

#include <ZymCoreService/AFileDialogService.h>

#include <wx/string.h>

class wxWindow;

namespace ZymCore
{

// Open and Save show a wxFileDialog (Save asks before it answers an existing file), Folder a
// wxDirDialog. The program registers it with AFileDialogService::SetService.
class AuFileDialogService : public AFileDialogService
{
public:
    // The dialogs' parent; none when null.
    explicit AuFileDialogService(wxWindow* parent = nullptr) : m_pParent(parent) {}

    bool Show(const Request& request, std::wstring& path) override;

    // The service's filter ("desc|pattern|desc|pattern||") in wx's form ("desc|pattern|desc|pattern"):
    // the closing empty pair goes, a description without a pattern gets "*", and no filter is "*".
    static wxString ToWxFilter(const std::wstring& filter);
    // The path with ".extension" added when its file name has no extension (and there is one to add).
    static std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension);
    // The dialog's title: the request's own, or the usual "Save As", "Open" or "Select Folder" when
    // the caller gives none, so that no dialog comes up untitled.
    static std::wstring TitleOf(const Request& request);

private:
    wxWindow* m_pParent;
};

} // namespace ZymCore
