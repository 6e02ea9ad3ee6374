// AuFileDialogService: the file dialog service of the core in its wx form.
#pragma once

#include <ZymCoreService/AFileDialogService.h>

#include <wx/string.h>

#include <string>

class wxWindow;

namespace ZymCore
{

// Open and Save show a wxFileDialog (Save asks before it answers an existing file, and proposes
// ProposedName: the format's plain extension, never the globs its filter lists files with), Folder a
// wxDirDialog. Each dialog starts in the folder of the last path one of them answered, in this
// session or, through the settings (wxConfigBase's global object, when there is one), an earlier
// one; else in the user's home folder, never in the program's working folder. The program registers it with
// AFileDialogService::SetService.
class AuFileDialogService : public AFileDialogService
{
public:
    // The dialogs' parent when no modal dialog asks (AuModalService::FrontDialog, which then owns
    // them and is raised again as they close); none when null.
    explicit AuFileDialogService(wxWindow* parent = nullptr) : m_pParent(parent) {}

    bool Show(const Request& request, std::wstring& path) override;

    // The service's filter ("desc|pattern|desc|pattern||") in wx's form ("desc|pattern|desc|pattern"):
    // the closing empty pair goes, a description without a pattern gets "*", and no filter is "*".
    // Descriptions stay as they are; each "*.ext" glob matches its extension in any case, and the
    // other spelling of a format's extension too (iges and igs, step and stp).
    static wxString ToWxFilter(const std::wstring& filter);
    // The path with an extension the toolkit took from a filter's any-case globs (after a change of
    // filter the name's extension becomes the filter's, "x.[zz][cc][mm][pp]") written plainly
    // ("x.zcmp"); any other path as it is.
    static std::wstring WithPlainExtension(const std::wstring& path);
    // The dialog's title: the request's own, or the usual "Save As", "Open" or "Select Folder" when
    // the caller gives none, so that no dialog comes up untitled.
    static std::wstring TitleOf(const Request& request);

    // The folder a dialog for the request starts in: the folder an initial name carries when it
    // exists, else the last folder remembered when it still exists (of this session, else the one
    // the settings keep), else the user's home folder.
    std::wstring StartFolder(const Request& request) const;
    // Remembers the folder of an answered path (the path itself for a folder dialog), also in the
    // settings.
    void Remember(const std::wstring& chosen, Mode mode);

private:
    wxWindow* m_pParent;
    std::wstring m_LastFolder;
};

} // namespace ZymCore
