// AuFileDialogService: the file and folder dialogs of wx behind the core's file dialog service.
#include <ZymUICore/AuFileDialogService.h>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <vector>

namespace ZymCore
{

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
        result += description + L"|" + (pattern.empty() ? std::wstring(L"*") : pattern);
    }
    return result.empty() ? wxString(L"*") : result;
}

std::wstring AuFileDialogService::WithDefaultExtension(const std::wstring& path,
                                                       const std::wstring& extension)
{
    if (extension.empty() || path.empty())
        return path;
    const std::wstring::size_type slash = path.rfind(L'/');
    const std::wstring leaf = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // A leading point marks a hidden file, not an extension.
    const std::wstring::size_type point = leaf.rfind(L'.');
    if (point != std::wstring::npos && point > 0 && point + 1 < leaf.size())
        return path;
    if (!leaf.empty() && leaf.back() == L'.')
        return path + extension;
    return path + L"." + extension;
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

bool AuFileDialogService::Show(const Request& request, std::wstring& path)
{
    const wxString title = TitleOf(request);
    if (request.mode == Folder)
    {
        wxDirDialog dialog(m_pParent, title, request.initialName, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.GetPath().ToStdWstring();
        return true;
    }
    const long style =
        request.mode == Save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(m_pParent, title, wxEmptyString, request.initialName, ToWxFilter(request.filter),
                        style);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    std::wstring chosen = dialog.GetPath().ToStdWstring();
    if (request.mode == Save)
    {
        const std::wstring completed = WithDefaultExtension(chosen, request.defaultExtension);
        // The dialog asked about the name as typed; the completed name is a different file.
        if (completed != chosen && wxFileName::FileExists(completed))
        {
            wxMessageDialog ask(m_pParent, wxString::Format(_("%s already exists. Replace it?"), completed),
                                title, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
            if (ask.ShowModal() != wxID_YES)
                return false;
        }
        chosen = completed;
    }
    path = chosen;
    return true;
}

} // namespace ZymCore
