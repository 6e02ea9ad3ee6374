// ASplashDlgLoader: the work run under the start-up splash, and the plug-in list it is read from.
#pragma once

#include <ZymUICore/APluginRecord.h>

#include <cstddef>
#include <functional>
#include <list>
#include <string>

class ASplashDlg;

namespace ZymCore
{

// The splash shows a picture of a resource library, runs OnRun half a second after it opens and
// closes when OnRun returns. Everything runs on the UI thread.
class ASplashDlgLoader
{
public:
    // A list file longer than this is refused whole.
    static constexpr std::size_t MaxListBytes = 1024 * 1024;

    ASplashDlgLoader();
    ASplashDlgLoader(const ASplashDlgLoader& other) = default;
    ASplashDlgLoader& operator=(const ASplashDlgLoader& other) = default;
    virtual ~ASplashDlgLoader();

    // The work, run while the splash is up; nothing here.
    virtual void OnRun();

    // Sets the open splash's status text and repaints it at once; nothing without a splash.
    void Message(const std::wstring& text);

    // Reads the list file of the program folder and loads its plug-ins under the splash showing the
    // picture (id, type "PNG") of the resource library `module`.
    static void ShowSplashDlg(const std::wstring& listFile, unsigned int pictureId, const std::wstring& type,
                              void* module);
    // Shows the splash with the picture and runs the loader inside it; returns once it has closed.
    // A picture that is missing or cannot be decoded shows nothing and runs nothing.
    static void ShowSplashDlg(ASplashDlgLoader* loader, unsigned int pictureId, const std::wstring& type,
                              void* module);

    // Logs "Load Plug-in: " and the file, files ADllObject(file, id) with the plug-in manager (a second
    // record for an id leaves the first) and answers the manager's load of the id.
    static bool LoadPlugin(const std::wstring& file, const std::wstring& id);

    // The records of list text (UTF-8): three lines each, id, library file and display name; empty
    // lines are skipped, "\r" before a line end belongs to the line end, nothing else is trimmed. A
    // record is taken when its name has two or more characters and libraryExists(file) holds.
    static std::list<APluginRecord>
    ParsePluginList(const std::string& bytes, const std::function<bool(const std::wstring&)>& libraryExists);
    // The records of the list file (a path relative to the program folder), each library checked on the
    // very file the plug-in manager would load. Logs "Parsing config file:", the path and each taken
    // name. A missing, unreadable or over-long file gives no records; the last is logged as an error.
    static std::list<APluginRecord> ReadPluginList(const std::wstring& listFile);
    // Whether the library file the plug-in manager loads for this name is a regular file that lies,
    // with every link resolved, inside the program folder; one outside is logged and refused.
    static bool PluginLibraryExists(const std::wstring& file);

    // The open splash; null outside its lifetime. Not owned.
    ASplashDlg* m_pDlg;
};

} // namespace ZymCore
