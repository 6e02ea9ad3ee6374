// AuDocManager: File Open through the file dialog service.
#include <ZymDataUI/AuDocManager.h>

#include <ZymCoreService/AFileDialogService.h>

namespace ZymCore
{

// Decides which template a path belongs to and runs the file dialog for opening and saving.
// IsFileOf is the shared test: the path lookup tries it before wx's own matching, and
// SelectDocumentPath uses it to turn the chosen file into a template. Invisible templates are
// passed over in the dialog and its filter.
AuDocManager::AuDocManager() : wxDocManager(0, true) {}

// True when adding the default extension would leave the path unchanged; a template without an
// extension matches nothing here.
bool AuDocManager::IsFileOf(const wxDocTemplate& docTemplate, const wxString& path)
{
    const std::wstring file = path.ToStdWstring();
    const std::wstring extension = docTemplate.GetDefaultExtension().ToStdWstring();
    return !extension.empty() && AFileDialogService::WithDefaultExtension(file, extension) == file;
}

wxDocTemplate* AuDocManager::FindTemplateForPath(const wxString& path)
{
    for (wxDocTemplate* docTemplate : GetTemplatesVector())
        if (docTemplate->IsVisible() && IsFileOf(*docTemplate, path))
            return docTemplate;
    return wxDocManager::FindTemplateForPath(path);
}

// One visible "Component" template with "*.zcmp" gives "Component (*.zcmp)|*.zcmp||": each entry
// ends with a bar, and one more closes the list.
std::wstring AuDocManager::MakeFilter(wxDocTemplate** templates, int noTemplates)
{
    std::wstring filter;
    for (int i = 0; i < noTemplates; ++i)
    {
        if (!templates[i]->IsVisible())
            continue;
        const std::wstring pattern = templates[i]->GetFileFilter().ToStdWstring();
        filter += templates[i]->GetDescription().ToStdWstring() + L" (" + pattern + L")|" + pattern + L"|";
    }
    return filter + L"|";
}

wxDocTemplate* AuDocManager::SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path,
                                                long /*flags*/, bool save)
{
    wxDocTemplate* first = nullptr;
    for (int i = 0; i < noTemplates && !first; ++i)
    {
        if (templates[i]->IsVisible())
            first = templates[i];
    }
    // Null tells wx that nothing was chosen; path is written only after the dialog succeeds.
    if (!first)
        return nullptr;
    AFileDialogService::Request request;
    request.mode = save ? AFileDialogService::Save : AFileDialogService::Open;
    request.title = save ? L"Save As" : L"Open";
    request.defaultExtension = first->GetDefaultExtension().ToStdWstring();
    request.filter = MakeFilter(templates, noTemplates);
    std::wstring chosen;
    if (!AFileDialogService::Ask(request, chosen))
        return nullptr;
    path = wxString(chosen);
    for (int i = 0; i < noTemplates; ++i)
    {
        if (templates[i]->IsVisible() &&
            (IsFileOf(*templates[i], path) || templates[i]->FileMatchesTemplate(path)))
            return templates[i];
    }
    // A file that matches no template goes to the first visible one, whose extension the dialog
    // proposed.
    return first;
}

} // namespace ZymCore
