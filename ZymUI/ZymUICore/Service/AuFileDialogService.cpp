// AuFileDialogService: the file and folder dialogs of wx behind the core's file dialog service.
#include <ZymUICore/AuFileDialogService.h>

#include <ZymUICore/AuModalService.h>

#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace ZymCore
{

namespace
{

// The settings entry of the folder last used.
const char kLastFolderKey[] = "/LastFolder";

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// The extension's glob matching it in any case: "stl" gives "*.[sS][tT][lL]".
std::wstring AnyCaseGlob(const std::wstring& extension)
{
    std::wstring glob = L"*.";
    for (const wchar_t c : extension)
    {
        if (!IsAsciiLetter(c))
        {
            glob += c;
            continue;
        }
        const wchar_t lower = c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
        glob += std::wstring(L"[") + lower + wchar_t(lower - L'a' + L'A') + L"]";
    }
    return glob;
}

// The toolkit's filters tell case apart: each "*.ext" glob of the pattern becomes the globs of every
// spelling of its format's extension, each in any case. Other globs ("*.*", "*") stay as they are.
std::wstring AnyCasePattern(const std::wstring& pattern)
{
    std::vector<std::wstring> globs;
    const auto add = [&globs](const std::wstring& glob)
    {
        if (std::find(globs.begin(), globs.end(), glob) == globs.end())
            globs.push_back(glob);
    };
    std::wstring::size_type start = 0;
    while (start <= pattern.size())
    {
        const std::wstring::size_type semicolon = pattern.find(L';', start);
        const std::wstring::size_type end = semicolon == std::wstring::npos ? pattern.size() : semicolon;
        const std::wstring glob = pattern.substr(start, end - start);
        const std::wstring extension =
            glob.size() > 2 && glob.compare(0, 2, L"*.") == 0 ? glob.substr(2) : L"";
        const bool plain =
            !extension.empty() &&
            std::all_of(extension.begin(), extension.end(),
                        [](wchar_t c) { return IsAsciiLetter(c) || (c >= L'0' && c <= L'9'); });
        if (!plain)
        {
            if (!glob.empty())
                add(glob);
        }
        else
        {
            for (const std::wstring& spelling : AFileDialogService::Spellings(extension))
                add(AnyCaseGlob(spelling));
        }
        if (semicolon == std::wstring::npos)
            break;
        start = semicolon + 1;
    }
    std::wstring result;
    for (const std::wstring& glob : globs)
        result += (result.empty() ? L"" : L";") + glob;
    return result;
}

// Raises the window as the dialog shown meanwhile is gone, however that ended.
class RaiseAfter
{
public:
    explicit RaiseAfter(wxWindow* window) : m_pWindow(window) {}
    RaiseAfter(const RaiseAfter&) = delete;
    RaiseAfter& operator=(const RaiseAfter&) = delete;
    ~RaiseAfter()
    {
        if (m_pWindow != nullptr)
            m_pWindow->Raise();
    }

private:
    wxWindow* m_pWindow;
};

} // namespace

wxString AuFileDialogService::ToWxFilter(const std::wstring& filter)
{
    std::vector<std::wstring> fields;
    std::wstring::size_type start = 0;
    while (start <= filter.size())
    {
        const std::wstring::size_type bar = filter.find(L'|', start);
        const std::wstring::size_type end = bar == std::wstring::npos ? filter.size() : bar;
        fields.push_back(filter.substr(start, end - start));
        if (bar == std::wstring::npos)
            break;
        start = bar + 1;
    }
    wxString result;
    for (size_t i = 0; i < fields.size(); i += 2)
    {
        const std::wstring& description = fields[i];
        const std::wstring pattern = i + 1 < fields.size() ? fields[i + 1] : std::wstring();
        // The closing "||" (and anything after an empty description) ends the list.
        if (description.empty())
            break;
        if (!result.empty())
            result += L"|";
        const std::wstring globs = AnyCasePattern(pattern);
        result += description + L"|" + (globs.empty() ? std::wstring(L"*") : globs);
    }
    return result.empty() ? wxString(L"*") : result;
}

std::wstring AuFileDialogService::WithPlainExtension(const std::wstring& path)
{
    const std::wstring::size_type slash = path.rfind(L'/');
    const std::wstring::size_type point = path.rfind(L'.');
    if (point == std::wstring::npos || (slash != std::wstring::npos && point < slash))
        return path;
    // Only an extension wholly of one-letter "[xX]" groups (and digits) was a glob of ours.
    std::wstring plain;
    bool glob = false;
    for (std::wstring::size_type i = point + 1; i < path.size();)
    {
        const wchar_t c = path[i];
        if (c == L'[' && i + 3 < path.size() && path[i + 3] == L']' && IsAsciiLetter(path[i + 1]) &&
            IsAsciiLetter(path[i + 2]) && (path[i + 1] | 0x20) == (path[i + 2] | 0x20))
        {
            plain += wchar_t(path[i + 1] | 0x20);
            glob = true;
            i += 4;
        }
        else if (c >= L'0' && c <= L'9')
        {
            plain += c;
            ++i;
        }
        else
            return path;
    }
    return glob ? path.substr(0, point + 1) + plain : path;
}

std::wstring AuFileDialogService::TitleOf(const Request& request)
{
    if (!request.title.empty())
        return request.title;
    switch (request.mode)
    {
    case Save:
        return L"Save As";
    case Folder:
        return L"Select Folder";
    default:
        return L"Open";
    }
}

std::wstring AuFileDialogService::StartFolder(const Request& request) const
{
    // A name that carries its own folder starts there.
    const std::wstring::size_type slash = request.initialName.rfind(L'/');
    if (request.mode != Folder && slash != std::wstring::npos)
    {
        const std::wstring folder = slash == 0 ? std::wstring(L"/") : request.initialName.substr(0, slash);
        if (wxFileName::DirExists(folder))
            return folder;
    }
    if (!m_LastFolder.empty() && wxFileName::DirExists(m_LastFolder))
        return m_LastFolder;
    // The folder of an earlier session, from the settings.
    if (m_LastFolder.empty())
        if (wxConfigBase* config = wxConfigBase::Get(false))
        {
            const wxString kept = config->Read(kLastFolderKey, wxString());
            if (!kept.empty() && wxFileName::DirExists(kept))
                return kept.ToStdWstring();
        }
    return wxGetHomeDir().ToStdWstring();
}

void AuFileDialogService::Remember(const std::wstring& chosen, Mode mode)
{
    if (chosen.empty())
        return;
    if (mode == Folder)
        m_LastFolder = chosen;
    else
    {
        const std::wstring::size_type slash = chosen.rfind(L'/');
        if (slash == std::wstring::npos)
            return;
        m_LastFolder = slash == 0 ? std::wstring(L"/") : chosen.substr(0, slash);
    }
    // Kept in the settings for the next session; written at once, as a session may end any way.
    if (wxConfigBase* config = wxConfigBase::Get(false))
    {
        config->Write(kLastFolderKey, wxString(m_LastFolder));
        config->Flush();
    }
}

bool AuFileDialogService::Show(const Request& request, std::wstring& path)
{
    // A dialog asked for from a modal dialog belongs to that one, and is in front of it again after.
    wxDialog* const asking = AuModalService::FrontDialog();
    wxWindow* const owner = asking ? asking : m_pParent;
    const RaiseAfter raise(asking);
    const wxString title = TitleOf(request);
    const wxString folder = StartFolder(request);
    if (request.mode == Folder)
    {
        const wxString start = !request.initialName.empty() && wxFileName::DirExists(request.initialName)
                                   ? wxString(request.initialName)
                                   : folder;
        wxDirDialog dialog(owner, title, start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.GetPath().ToStdWstring();
        Remember(path, Folder);
        return true;
    }
    const long style =
        request.mode == Save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    const std::wstring::size_type slash = request.initialName.rfind(L'/');
    const std::wstring name = request.mode == Save          ? ProposedName(request)
                              : slash == std::wstring::npos ? request.initialName
                                                            : request.initialName.substr(slash + 1);
    wxFileDialog dialog(owner, title, folder, name, ToWxFilter(request.filter), style);
    // The toolkit gives a name without extension the text after the first filter's last point, here
    // a glob: the name is set again as proposed.
    if (request.mode == Save && !name.empty())
        dialog.SetFilename(name);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    std::wstring chosen = dialog.GetPath().ToStdWstring();
    if (request.mode == Save)
    {
        // The name Ask completes the answer to: the dialog asked about the name as typed, and the
        // completed name is a different file.
        const std::wstring completed =
            WithDefaultExtension(WithPlainExtension(chosen), request.defaultExtension);
        if (completed != chosen && wxFileName::FileExists(completed))
        {
            wxMessageDialog ask(owner, wxString::Format(_("%s already exists. Replace it?"), completed),
                                title, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
            if (ask.ShowModal() != wxID_YES)
                return false;
        }
        chosen = completed;
    }
    path = chosen;
    Remember(path, request.mode);
    return true;
}

} // namespace ZymCore
