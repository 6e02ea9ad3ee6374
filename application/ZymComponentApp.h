// CZymComponentApp: the component designer's application: start-up in order, shut-down, the About box.
#pragma once

#include <ZymCoreUI/AWinAppGdiPlus.h>
#include <ZymDataUI/ProductType.h>

#include <memory>
#include <string>

class CMainFrame;
class UiTestRunner;
class wxDocManager;
class wxFileConfig;
class wxString;

// OnInit brings the system up: the settings and recent list, the plug-ins under the splash, the
// product type, the document template, the frame, the start page, then a new component or the file
// named on the command line (the first argument that is no option). With `--ui-test FILE` the steps
// of FILE run once start-up is done, against the real windows (UiTestRunner.h). A stop on the way returns
// false with everything made so far taken down again; a file that cannot be opened is explained (log line,
// message box naming it) first.
class CZymComponentApp : public AWinAppGdiPlus
{
public:
    // The settings key, a folder of the user's configuration folder ($XDG_CONFIG_HOME).
    static const wchar_t* const RegistryKey;
    // Entries of the recent-documents list.
    static constexpr int RecentFiles = 4;

    CZymComponentApp();
    ~CZymComponentApp() override;

    bool OnInit() override;
    // Saves the recent list and the settings; runs once the frame is gone.
    int OnExit() override;

    // The settings file under the user's configuration folder.
    static std::wstring SettingsPath();

    // The program's handler of failed wx assertions (main installs it before wx starts): a level-3 log
    // event naming the condition, the message, the function and file and line, and the program goes
    // on; no debug dialog ever reaches the user.
    static void LogWxAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                               const wxString& msg);

    CMainFrame* GetMainFrame() const { return m_pFrame; }

    // The id of the "Edit" context menu (Cut, Copy, Paste), filed by PreLoadState.
    static constexpr unsigned int EditMenuId = 119;
    wxDocManager* GetDocManager() const { return m_pDocManager; }

    // The plug-in list read at start-up, relative to the program folder.
    std::wstring m_PluginFile;
    // The application mode made current at start-up: the component editor.
    ZymCore::ProductType::Enum m_ProductType;

private:
    bool InitInstance();
    // Files the program's context menus with the context-menu manager.
    void PreLoadState();
    bool OpenCommandLineFile(const std::wstring& path);
    void ShowAbout();
    // Takes down what a stopped start-up made.
    void Abandon();

    wxDocManager* m_pDocManager;
    CMainFrame* m_pFrame;
    std::unique_ptr<UiTestRunner> m_pUiTest;
};
