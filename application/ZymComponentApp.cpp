// CZymComponentApp: start-up, shut-down and the About box of the component designer.
#include "ZymComponentApp.h"

#include "AboutDlg.h"
#include "UiTestRunner.h"

#include <ZymCoreUI/AuWxMessageBoxService.h>
#include <ZymCoreUI/CMainFrame.h>

#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymDataUI/AuDocManager.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/ProductType.h>
#include <ZymUICore/AuFileDialogService.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPromptService.h>
#include <ZymUICore/AuResource.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace
{

const wchar_t* const kPluginFile = L"ZymComponent.Plugins.ini";
constexpr unsigned int kDocTemplateId = 130;
constexpr unsigned int kSplashId = 310;
constexpr unsigned int kEditMenuName = 306;

// File New names documents after the product; the recent list holds four files; File Open asks the
// file dialog service.
class CComponentDocManager : public ZymCore::AuDocManager
{
public:
    CComponentDocManager()
    {
        // wx's constructor made the history before this class existed.
        delete m_fileHistory;
        m_fileHistory = new wxFileHistory(CZymComponentApp::RecentFiles);
        // Full paths, which tell apart files of one name: wx would otherwise drop the folder of files
        // beside the first one when the list changes, though not when it is read at start-up.
        m_fileHistory->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    }

    wxString MakeNewDocumentName() override { return wxString::Format("ZymComponent%d", ++m_Untitled); }

private:
    int m_Untitled = 0;
};

// Why a file named on the command line cannot be a document, before the reader is asked.
std::wstring WhyNotOpen(const std::wstring& path)
{
    struct stat info;
    if (::stat(wxString(path).utf8_str(), &info) != 0)
        return errno == ENOENT ? L"the file does not exist" : wxString(std::strerror(errno)).ToStdWstring();
    if (!S_ISREG(info.st_mode))
        return L"it is not a regular file";
    return L"it is not a readable component document";
}

// The product help page: a page of the program folder.
wxString HelpPage()
{
    wxFileName page(wxStandardPaths::Get().GetExecutablePath());
    page.AppendDir("Help");
    page.SetFullName("StartPage.html");
    return page.GetFullPath();
}

} // namespace

const wchar_t* const CZymComponentApp::RegistryKey = L"Zymora Component Designer 2012";

CZymComponentApp::CZymComponentApp()
    : m_PluginFile(kPluginFile), m_ProductType(ZymCore::ProductType::Editor), m_pDocManager(nullptr),
      m_pFrame(nullptr)
{
    SetAppName("ZymComponent");
    SetVendorName(RegistryKey);
}

CZymComponentApp::~CZymComponentApp() {}

std::wstring CZymComponentApp::SettingsPath()
{
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxFileName path(wxStandardPaths::Get().GetUserConfigDir(), "ZymComponent.conf");
    path.AppendDir(RegistryKey);
    return path.GetFullPath().ToStdWstring();
}

void CZymComponentApp::LogWxAssertion(const wxString& file, int line, const wxString& func,
                                      const wxString& cond, const wxString& msg)
{
    wxString text = "wx assertion \"" + cond + "\" failed in " + func + " at " + file + "(" +
                    wxString::Format("%d", line) + ")";
    if (!msg.empty())
        text += ": " + msg;
    ZymCore::ALogEvent(ZymCore::LOG_CRITICAL, text.ToStdWstring()).Raise();
}

bool CZymComponentApp::OnInit()
{
    if (!AWinAppGdiPlus::OnInit())
        return false;
    // The test run of a step file answers the modal services, so it is set up before start-up
    // registers the real ones.
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i] != "--ui-test")
            continue;
        m_pUiTest.reset(new UiTestRunner());
        if (!m_pUiTest->Load(i + 1 < argc ? argv[i + 1].ToStdWstring() : std::wstring()))
            return false;
        m_pUiTest->Install();
        break;
    }
    if (InitInstance())
    {
        if (m_pUiTest)
            m_pUiTest->Begin(*this);
        return true;
    }
    Abandon();
    return false;
}

bool CZymComponentApp::InitInstance()
{
    // wx's own messages go to the terminal: a modal log box would wait for nobody in a test.
    delete wxLog::SetActiveTarget(new wxLogStderr());

    // The settings and the four most recent files.
    const wxFileName settings(SettingsPath());
    settings.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    delete wxConfigBase::Set(new wxFileConfig("ZymComponent", RegistryKey, settings.GetFullPath(), wxString(),
                                              wxCONFIG_USE_LOCAL_FILE));
    m_pDocManager = new CComponentDocManager();
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath("/Recent File List");
    m_pDocManager->FileHistoryLoad(*config);
    config->SetPath("/");

    // The modal services of the user interface; a test registers its own answers first.
    if (!ZymCore::AuPromptService::GetService())
        ZymCore::AuPromptService::SetService(std::make_shared<ZymCore::AuWxPromptService>());
    if (!ZymCore::AuModalService::GetService())
        ZymCore::AuModalService::SetService(std::make_shared<ZymCore::AuWxModalService>());
    if (!ZymCore::AFileDialogService::GetService())
        ZymCore::AFileDialogService::SetService(std::make_shared<ZymCore::AuFileDialogService>());
    if (!ZymCore::AMessageBoxService::GetService())
        ZymCore::AMessageBoxService::SetService(std::make_shared<ZymCore::AuWxMessageBoxService>());

    CMainFrame::Initialize(ZymCore::AuProductOptions(m_ProductType, kSplashId, m_PluginFile, this));

    wxDocTemplate* docTemplate = CMainFrame::CreateMDITemplate(kDocTemplateId);
    if (!docTemplate)
        return false;

    m_pFrame = new CMainFrame();
    PreLoadState();
    if (!m_pFrame->LoadFrame(m_pDocManager, "Zymora Component Designer"))
        return false;
    SetTopWindow(m_pFrame);
    m_pFrame->DragAcceptFiles(true);
    m_pFrame->Bind(wxEVT_DROP_FILES,
                   [this](wxDropFilesEvent& event)
                   {
                       for (int i = 0; i < event.GetNumberOfFiles(); ++i)
                           m_pDocManager->CreateDocument(event.GetFiles()[i], wxDOC_SILENT);
                   });
    m_pFrame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowAbout(); }, wxID_ABOUT);

    // The first argument that is no option names a file to open.
    std::wstring file;
    for (int i = 1; i < argc; ++i)
    {
        const wxString argument = argv[i];
        if (argument == "--ui-test")
            ++i;
        else if (!argument.StartsWith("-"))
        {
            file = argument.ToStdWstring();
            break;
        }
    }

    m_pFrame->ShowStartPage(kDocTemplateId, HelpPage());
    if (file.empty())
    {
        if (!m_pDocManager->CreateNewDocument())
            return false;
    }
    else if (!OpenCommandLineFile(file))
    {
        return false;
    }

    m_pFrame->Show();
    m_pFrame->Update();
    return true;
}

void CZymComponentApp::PreLoadState()
{
    // The classic command numbers of Cut, Copy and Paste; the menu carries wx's own ids.
    const std::wstring name = ZymCore::AuResource::LoadString(CMainFrame::m_hResDLL, kEditMenuName);
    GetContextMenuManager()->AddMenu(name, EditMenuId,
                                     {{57635, L"Cu&t"}, {57634, L"&Copy"}, {57637, L"&Paste"}});
}

bool CZymComponentApp::OpenCommandLineFile(const std::wstring& path)
{
    const wxString absolute = wxFileName(path).GetAbsolutePath();
    std::wstring why;
    {
        // A read that fails is told here, once, with what follows from it.
        const ZymCore::AuDocument::HeldReadFailure held;
        if (m_pDocManager->CreateDocument(absolute, wxDOC_SILENT))
            return true;
        why = held.Reason();
    }
    if (why.empty())
        why = WhyNotOpen(absolute.ToStdWstring());
    // Start-up stops here; the user learns which file and why before the program ends.
    const std::wstring message =
        L"Cannot open \"" + path + L"\": " + why + L". Zymora Component Designer closes.";
    ZymCore::ALogEvent(ZymCore::LOG_ERROR, message).Raise();
    ZymCore::AuPromptService::Message(message, L"ZymComponent", ZymCore::AuPromptService::Ok);
    return false;
}

void CZymComponentApp::Abandon()
{
    if (m_pDocManager)
        m_pDocManager->Clear(true);
    if (m_pFrame)
    {
        SetTopWindow(nullptr);
        m_pFrame->Destroy();
        m_pFrame = nullptr;
    }
    // The closed documents' child frames go first, then the frame: each was queued for deletion.
    DeletePendingObjects();
    delete m_pDocManager;
    m_pDocManager = nullptr;
    delete wxConfigBase::Set(nullptr);
}

int CZymComponentApp::OnExit()
{
    m_pFrame = nullptr;
    m_pUiTest.reset();
    if (m_pDocManager)
    {
        wxConfigBase* config = wxConfigBase::Get();
        config->DeleteGroup("/Recent File List");
        config->SetPath("/Recent File List");
        m_pDocManager->FileHistorySave(*config);
        config->SetPath("/");
        delete m_pDocManager;
        m_pDocManager = nullptr;
    }
    delete wxConfigBase::Set(nullptr);
    return AWinAppGdiPlus::OnExit();
}

void CZymComponentApp::ShowAbout()
{
    CAboutDlg dialog(m_pFrame);
    ZymCore::AuModalService::Run(dialog);
}
