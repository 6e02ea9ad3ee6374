// AFileDialogService: the process-wide file dialog, filled in by the user interface and answered by tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

// One service per process. The user interface registers its adapter at start-up; a program without
// one (a test, a batch host) registers its own answers. Called on the UI thread only.
class AFileDialogService
{
public:
    // Folder asks for an existing folder; it ignores the filter and the default extension.
    enum Mode
    {
        Open,
        Save,
        Folder
    };

    // What the dialog asks. The filter is pairs of description and pattern separated by "|" and
    // ended by "||" ("Iges Files (*.Iges)|*.Iges||"); a pattern may list several globs separated by
    // ";". The default extension has no point; a save dialog's answer always ends with it (see
    // WithDefaultExtension), so that the file written is one the matching open dialog lists.
    struct Request
    {
        Mode mode = Open;
        std::wstring title;
        std::wstring defaultExtension;
        std::wstring initialName;
        std::wstring filter;
    };

    AFileDialogService() {}
    AFileDialogService(const AFileDialogService&) = delete;
    AFileDialogService& operator=(const AFileDialogService&) = delete;
    virtual ~AFileDialogService();

    // Shows the dialog: true with the chosen path, false when the user cancels. A save dialog asks
    // before it answers the path of an existing file, so the caller may write it without asking.
    virtual bool Show(const Request& request, std::wstring& path) = 0;

    // The registered service; empty when none is.
    static std::shared_ptr<AFileDialogService> GetService();
    // Replaces the registered service; an empty pointer leaves none.
    static void SetService(const std::shared_ptr<AFileDialogService>& service);
    // Shows the registered service's dialog. Without a service asserts "File dialog service is
    // NULL!" and answers as a cancelled dialog. A save dialog's answer comes completed by
    // WithDefaultExtension, whichever service gave it.
    static bool Ask(const Request& request, std::wstring& path);

    // The name a save dialog proposes for the request: the file name of its initial name completed by
    // WithDefaultExtension; the plain extension, whatever globs the filter matches it with. A service
    // that answers for a user who keeps the proposal answers this name.
    static std::wstring ProposedName(const Request& request);
    // The path with ".extension" added unless its file name already ends with it, or with another
    // spelling of the same format's extension (Spellings), in any case: "v1.2" and "part.stl" become
    // "v1.2.zcmp" and "part.stl.zcmp", "Upper.ZCMP" stays. A name ending in a point gets the extension
    // without another one; nothing is added without an extension.
    static std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension);
    // The spellings a file of the extension's format may carry, in lower case, the extension's own
    // first: "step" gives "step" and "stp".
    static std::vector<std::wstring> Spellings(const std::wstring& extension);
};

} // namespace ZymCore
