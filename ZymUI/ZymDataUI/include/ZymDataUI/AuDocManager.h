// AuDocManager: the doc manager of component documents, whose File Open asks the file dialog service.
#pragma once

#include <wx/docview.h>

#include <string>

namespace ZymCore
{

// File Open asks AFileDialogService (AuDocument's Save As does the same), so the program shows its own
// dialog and tests answer it. Everything else is the wx doc manager's.
class AuDocManager : public wxDocManager
{
public:
    AuDocManager();

    // The chosen file's template: the first visible one whose filter matches it, else the first
    // visible one; null when cancelled or no template is visible.
    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long flags,
                                      bool save = false) override;

    // The template of a file whose name ends with a template's default extension in any case (the
    // name every save dialog gives it, AFileDialogService::WithDefaultExtension), so that the recent
    // list and the command line open "Upper.ZCMP" as File Open does; else wx's choice.
    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    // Whether the path names a file of the template: its name ends with the template's default
    // extension, in any case.
    static bool IsFileOf(const wxDocTemplate& docTemplate, const wxString& path);

    // The dialog filter of the visible templates: "<description> (<pattern>)|<pattern>|" each, then "|".
    static std::wstring MakeFilter(wxDocTemplate** templates, int noTemplates);
};

} // namespace ZymCore
