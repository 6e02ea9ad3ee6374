// CMainFrame: building the frame, its ribbon, menus, status fields and panes, and the looks.
#include "CFrameLook.h"

#include <ZymCoreUI/AWinAppGdiPlus.h>
#include <ZymCoreUI/AuEmptyDocument.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/COutputWnd.h>
#include <ZymCoreUI/CLibraryPanel.h>
#include <ZymCoreUI/CObjectPanel.h>
#include <ZymCoreUI/CProjectPanel.h>
#include <ZymCoreUI/CPropertiesWnd.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymCoreUI/AuMenuImages.h>
#include <ZymCoreUI/CWindowsManagerDlg.h>

#include <ZymCoreService/AcCrashHandler.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataUI/AuDockingPanel.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuStartView.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataUI/AuCmdUI.h>
#include <ZymDataView/ACommand.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymUICore/ARibbonPanel.h>
#include <ZymUICore/ASplashDlgLoader.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuDllObject.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPopupMenuService.h>
#include <ZymUICore/AuPromptService.h>
#include <ZymUICore/AuResource.h>
#include <ZymUICore/AuRibbonWatch.h>

#include <wx/config.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <memory>

AWinAppGdiPlus* CMainFrame::theApp = nullptr;
void* CMainFrame::m_hResDLL = nullptr;

namespace
{

CMainFrame* s_pMainFrame = nullptr;

// The shell resource library, loaded once per process: a missing one is logged once (by the load's
// assertion), and captions, icons and the splash picture then come out empty.
void* ShellResources()
{
    static std::unique_ptr<ZymCore::AuDllObject> s_pLibrary;
    if (!s_pLibrary)
    {
        s_pLibrary = std::make_unique<ZymCore::AuDllObject>(L"ZymCoreRes.dll");
        s_pLibrary->LoadLibraryW();
    }
    return s_pLibrary->GetHandle();
}

// The wx id under which a classic number of the File menu, About or Exit reaches wx's doc manager and
// frame; any other id as it is (the Edit numbers stay with the panes that answer them).
int ForwardedId(int id)
{
    const bool file = (id >= 57600 && id <= 57609) || id == 57664 || id == 57665;
    return file ? ZymCore::AuResource::StockId(id) : id;
}

// Pane layout: creation order, caption string, window id, side and icons.
struct PaneRecord
{
    int index;
    unsigned int caption;
    int windowId;
    int side;
    unsigned int icon;
    unsigned int hiColorIcon;
    const char* name;
};

const PaneRecord s_PaneRecords[] = {
    {CMainFrame::OutputPane, 157, CMainFrame::ID_VIEW_OUTPUTWND, wxAUI_DOCK_BOTTOM, 165, 166, "output"},
    {CMainFrame::LibraryPane, 156, CMainFrame::ID_VIEW_LIBRARYWND, wxAUI_DOCK_LEFT, 314, 315, "library"},
    {CMainFrame::ProjectPane, 155, CMainFrame::ID_VIEW_PROJECTWND, wxAUI_DOCK_LEFT, 161, 162, "project"},
    {CMainFrame::ObjectPane, 159, CMainFrame::ID_VIEW_OBJECTWND, wxAUI_DOCK_LEFT, 161, 162, "object"},
    {CMainFrame::PropertiesPane, 158, CMainFrame::ID_VIEW_PROPERTIESWND, wxAUI_DOCK_LEFT, 167, 168,
     "properties"},
    {CMainFrame::ScriptPane, 307, CMainFrame::ID_VIEW_SCRIPTWND, wxAUI_DOCK_RIGHT, 167, 168, "script"},
};

// The order of the left column: library, project, object, then properties below them.
int LeftPosition(int index)
{
    switch (index)
    {
    case CMainFrame::LibraryPane:
        return 0;
    case CMainFrame::ProjectPane:
        return 1;
    case CMainFrame::ObjectPane:
        return 2;
    default:
        return 3;
    }
}

unsigned int PanelBit(int index)
{
    switch (index)
    {
    case CMainFrame::ProjectPane:
        return ZymCore::AUISettings::ProjectPanel;
    case CMainFrame::PropertiesPane:
        return ZymCore::AUISettings::PropertiesPanel;
    case CMainFrame::OutputPane:
        return ZymCore::AUISettings::OutputPanel;
    case CMainFrame::ObjectPane:
        return ZymCore::AUISettings::ObjectPanel;
    case CMainFrame::ScriptPane:
        return ZymCore::AUISettings::ScriptPanel;
    case CMainFrame::LibraryPane:
        return ZymCore::AUISettings::LibraryPanel;
    }
    return 0;
}

} // namespace

bool CMainFrame::Initialize(const ZymCore::AuProductOptions& options)
{
    theApp = options.m_pApp;
    ZymCore::ASplashDlgLoader::ShowSplashDlg(options.m_PluginFile, options.m_SplashId, L"PNG",
                                             ShellResources());
    ZymCore::AuProductManager::Instance().SetCurrentProduct(options.m_ProductType);
    return true;
}

wxDocTemplate* CMainFrame::CreateMDITemplate(unsigned int resourceId)
{
    ZymCore::AuProductType* product = ZymCore::AuProductManager::Instance().GetCurrentProduct();
    return product ? product->CreateDocTemplate(resourceId) : nullptr;
}

CMainFrame* CMainFrame::GetMainFrame()
{
    return s_pMainFrame;
}

CMainFrame::CMainFrame()
    : m_pRibbonBar(nullptr), m_pLibraryPanel(nullptr), m_pStartTemplate(nullptr),
      m_pLook(std::make_unique<CFrameLook>()), m_Created(false)
{
    m_pLibraryPanel = new CLibraryPanel();
    ZymCore::AcCrashHandler::Setup();
    if (theApp)
        theApp->m_nAppLook = static_cast<unsigned int>(
            wxConfigBase::Get()->ReadLong("ApplicationLook", ID_VIEW_APPLOOK_OFF_2007_AQUA));
    m_hResDLL = ShellResources();

    m_Panels.assign(5, nullptr);
    m_Panels[ProjectPane] = new CProjectPanel();
    m_Panels[OutputPane] = new COutputWnd();
    m_Panels[PropertiesPane] = new CPropertiesWnd();
    m_Panels[ObjectPane] = new CObjectPanel();
    m_Panels[ScriptPane] = new CScriptPanel();
    ZymCore::AuPanelManager& panels = ZymCore::AuPanelManager::Instance();
    for (ZymCore::AuDockingPanel* pane : m_Panels)
        panels.AddDockingPanel(pane);
    panels.AddDockingPanel(m_pLibraryPanel);
    s_pMainFrame = this;
}

CMainFrame::~CMainFrame()
{
    if (s_pMainFrame == this)
        s_pMainFrame = nullptr;
    // The template goes with the doc manager, which owns every template made over it.
    m_pStartTemplate = nullptr;
    m_hResDLL = nullptr;
    // The pictures the frame filed go with it, before wx is taken down.
    ZymCore::AuMenuImages::Instance().Clear();
    ZymCore::AuPanelManager::Instance().ClearPanels();
    std::vector<wxWindow*> panes(m_Panels.begin(), m_Panels.end());
    panes.push_back(m_pLibraryPanel);
    for (wxWindow* pane : panes)
        if (pane && m_Created)
            m_DockingManager.DetachPane(pane);
    for (wxWindow* pane : panes)
        delete pane;
    m_pLibraryPanel = nullptr;
    m_Panels.clear();
    m_DockingManager.UnInit();
}

bool CMainFrame::LoadFrame(wxDocManager* manager, const wxString& title)
{
    m_BaseTitle = title;
    if (!Create(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1200, 800)))
        return false;
    return OnCreate() == 0;
}

int CMainFrame::OnCreate()
{
    m_DockingManager.SetManagedWindow(this);
    m_Created = true;
    if (theApp)
        OnApplicationLook(theApp->m_nAppLook);

    // The documents' tabs: close button on the active tab, the window list at the right.
    wxAuiMDIClientWindow* client = GetClientWindow();
    if (!client)
        return -1;
    client->SetWindowStyleFlag(wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                               wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_WINDOWLIST_BUTTON | wxNO_BORDER);
    SetWindowMenu(nullptr);
    // The menu image collection comes before the menus: GTK takes an item's picture when the item is
    // appended.
    ZymCore::AuMenuImages::Instance().AddToolBarForImageCollection(
        m_hResDLL, ID_MENU_IMAGES, ID_MENU_IMAGES, theApp && theApp->m_bHiColorIcons ? ID_MENU_IMAGES_24 : 0);
    BuildMenuBar();

    if (!BuildRibbon())
        return -1;
    BuildStatusBar();

    m_DockingManager.AddPane(client, wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));

    const ZymCore::ASwitchRes resources(m_hResDLL);
    if (!CreateDockingWindows())
        return -1;
    DockPanes();

    const unsigned int mask = ZymCore::AUISettings::Instance().GetPanels();
    for (const PaneRecord& record : s_PaneRecords)
        m_DockingManager.GetPane(GetPane(record.index)).Show((mask & PanelBit(record.index)) != 0);
    m_DockingManager.Update();

    Bind(wxEVT_MENU, &CMainFrame::OnLookCommand, this, ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_LAST);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateLook, this, ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_LAST);
    Bind(wxEVT_MENU, &CMainFrame::OnRoutedCommand, this, 6000, 6052);
    // A click on a library tool.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_pLibraryPanel->OnSelLibraryItem(); }, ID_VIEW_LIBRARYWND);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateRoutedCommand, this, 6000, 6052);
    // Export and its items reach here when no model view took their update (the start page is in
    // front, or no document is open): they are view commands, so they are disabled then.
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateRoutedCommand, this, ID_File_Export, ID_Export_Step);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleTitle, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    // Bound after wx's own close handler, so it runs first.
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseAskFirst, this);
    Bind(wxEVT_MENU, &CMainFrame::OnWindowManager, this, ID_WINDOW_MANAGER);
    ShowLook();
    return 0;
}

void CMainFrame::BuildMenuBar()
{
    // wx menus take ids below 0x7FFF only, so the File menu carries wx's own ids; the classic numbers
    // still reach the same handlers through TryBefore.
    wxMenu* file = new wxMenu();
    file->Append(wxID_NEW, "&New\tCtrl+N");
    file->Append(wxID_OPEN, "&Open...\tCtrl+O");
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    file->Append(wxID_SAVEAS, "Save &As...");
    wxMenu* print = new wxMenu();
    print->Append(wxID_PRINT, "&Quick Print\tCtrl+P");
    print->Append(wxID_PREVIEW, "Print Pre&view");
    print->Append(wxID_PRINT_SETUP, "Print Set&up");
    file->AppendSubMenu(print, "Print", "Preview and print the document");
    file->AppendSeparator();
    file->Append(wxID_CLOSE, "&Close");
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit");

    wxMenu* style = new wxMenu();
    style->AppendRadioItem(215, "Office 2007 (&Blue Style)");
    style->AppendRadioItem(216, "Office 2007 (B&lack Style)");
    style->AppendRadioItem(217, "Office 2007 (&Silver Style)");
    style->AppendRadioItem(218, "Office 2007 (&Aqua Style)");
    style->AppendRadioItem(219, "Win&dows 7");

    wxMenu* window = new wxMenu();
    ZymCore::AuMenuImages::Instance().Append(*window, ID_WINDOW_MANAGER,
                                             ZymCore::AuResource::LoadString(m_hResDLL, ID_WINDOW_MANAGER));

    wxMenu* help = new wxMenu();
    help->Append(wxID_ABOUT, "&About");

    wxMenuBar* bar = new wxMenuBar();
    bar->Append(file, "&File");
    bar->Append(style, "&Style");
    bar->Append(window, "&Window");
    bar->Append(help, "&Help");
    SetMenuBar(bar);

    // The recent documents follow Exit.
    if (wxDocManager* manager = GetDocumentManager())
    {
        manager->FileHistoryUseMenu(file);
        manager->FileHistoryAddFilesToMenu(file);
    }
}

bool CMainFrame::BuildRibbon()
{
    m_pRibbonBar = new wxRibbonBar();
    if (!m_pRibbonBar->Create(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS |
                                  wxRIBBON_BAR_ALWAYS_SHOW_TABS))
    {
        ZymCore::AuPromptService::Message(L"Failed to create RibbonBar bar", L"ZymComponent",
                                          ZymCore::AuPromptService::Ok);
        return false;
    }
    wxRibbonPage* home = new wxRibbonPage(m_pRibbonBar, wxID_ANY, "Home");
    wxRibbonPanel* filePanel = new wxRibbonPanel(home, wxID_ANY, "File");
    wxRibbonButtonBar* buttons = new wxRibbonButtonBar(filePanel);
    wxBitmap exportIcon =
        ZymCore::AuResource::LoadIcon(m_hResDLL, ID_File_Export, 32).GetBitmap(wxSize(32, 32));
    if (!exportIcon.IsOk())
        exportIcon = wxBitmap(32, 32);
    buttons->AddHybridButton(ZymCore::AuMenuIds::ToWx(ID_File_Export), "Export", exportIcon);
    // The button's main part heads no command of its own: both parts open the menu of its items.
    buttons->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED,
                  [this, buttons](wxRibbonButtonBarEvent&) { ShowExportMenu(*buttons); });
    buttons->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED,
                  [this, buttons](wxRibbonButtonBarEvent&) { ShowExportMenu(*buttons); });

    ZymCore::ARibbonPanel panels;
    panels.SetRibbonBar(m_pRibbonBar);
    panels.LoadEditorPanel(home);
    panels.LoadCameraPanel(home);
    panels.LoadStylePanel(home);
    panels.LoadWindowPanel(home);
    ZymCore::AuRibbonWatch::Watch(*m_pRibbonBar);
    if (!m_pRibbonBar->Realize())
    {
        ZymCore::AuPromptService::Message(L"Failed to load RibbonBar bar", L"ZymComponent",
                                          ZymCore::AuPromptService::Ok);
        return false;
    }
    m_DockingManager.AddPane(m_pRibbonBar, wxAuiPaneInfo()
                                               .Name("ribbon")
                                               .Top()
                                               .Layer(10)
                                               .CaptionVisible(false)
                                               .PaneBorder(false)
                                               .Gripper(false)
                                               .Floatable(false)
                                               .Movable(false)
                                               .CloseButton(false)
                                               .DockFixed()
                                               .Resizable(false)
                                               .MinSize(m_pRibbonBar->GetBestSize())
                                               .BestSize(m_pRibbonBar->GetBestSize()));
    return true;
}

std::unique_ptr<wxMenu> CMainFrame::CreateExportMenu()
{
    struct Item
    {
        int command;
        const char* text;
    };
    static const Item s_Items[] = {{ID_Export_SmartModel, "Smart Model"},
                                   {ID_Export_Stl, "STL..."},
                                   {ID_Export_Step, "STEP..."},
                                   {ID_Export_Iges, "IGES..."}};
    auto menu = std::make_unique<wxMenu>();
    for (const Item& item : s_Items)
        menu->Append(ZymCore::AuMenuIds::ToWx(item.command), item.text);
    return menu;
}

void CMainFrame::ShowExportMenu(wxRibbonButtonBar& buttons)
{
    const std::unique_ptr<wxMenu> menu = CreateExportMenu();
    // Under the button, as a drop-down opens; at the mouse when the bar has not laid it out.
    const wxRect rect = buttons.GetItemRect(ZymCore::AuMenuIds::ToWx(ID_File_Export));
    const wxPoint point = rect.IsEmpty() ? wxDefaultPosition : rect.GetBottomLeft() + wxPoint(0, 1);
    ZymCore::AuPopupMenuService::ShowPopupMenu(*menu, point, buttons);
    // The menu held the mouse: the bar and its group missed the mouse leaving them, and would stay
    // drawn hovered.
    const wxPoint mouse = wxGetMousePosition();
    for (wxWindow* window : {static_cast<wxWindow*>(&buttons), buttons.GetParent()})
        if (window && !window->GetScreenRect().Contains(mouse))
            ZymCore::AuRibbonWatch::SendLeave(*window, mouse);
}

void CMainFrame::BuildStatusBar()
{
    wxStatusBar* status = CreateStatusBar(3);
    const wxString welcome = ZymCore::AuResource::LoadString(m_hResDLL, 122);
    const wxString version = ZymCore::AuResource::LoadString(m_hResDLL, 123);
    // Room for the text, the field's borders and, in the last field, the size grip.
    const int widths[] = {-1, status->GetTextExtent(welcome).GetWidth() + 32,
                          status->GetTextExtent(version).GetWidth() + 48};
    SetStatusWidths(3, widths);
    SetStatusText(ZymCore::AuResource::LoadString(m_hResDLL, 57345), 0);
    SetStatusText(welcome, 1);
    SetStatusText(version, 2);
}

bool CMainFrame::CreateDockingWindows()
{
    for (const PaneRecord& record : s_PaneRecords)
    {
        wxWindow* pane = record.index == LibraryPane ? static_cast<wxWindow*>(m_pLibraryPanel)
                                                     : m_Panels[static_cast<std::size_t>(record.index)];
        if (!pane)
            return false;
        bool created;
        if (COutputWnd* output = dynamic_cast<COutputWnd*>(pane))
            created = output->Create(this, record.windowId);
        else if (CScriptPanel* script = dynamic_cast<CScriptPanel*>(pane))
        {
            created = script->Create(this, record.windowId);
            CPropertiesWnd* properties = dynamic_cast<CPropertiesWnd*>(m_Panels[PropertiesPane]);
            if (properties)
                script->SetParametersChangedHandler([properties] { properties->RefreshGrid(); });
        }
        else if (CPropertiesWnd* properties = dynamic_cast<CPropertiesWnd*>(pane))
            created = properties->Create(this, record.windowId);
        else if (CProjectPanel* project = dynamic_cast<CProjectPanel*>(pane))
            created = project->Create(this, record.windowId);
        else if (CObjectPanel* object = dynamic_cast<CObjectPanel*>(pane))
            created = object->Create(this, record.windowId);
        else if (CLibraryPanel* library = dynamic_cast<CLibraryPanel*>(pane))
            created = library->Create(this, record.windowId);
        else
            created = static_cast<ZymCore::AuDockingPanel*>(pane)->Create(this, record.windowId,
                                                                          wxDefaultPosition, wxSize(100, 100),
                                                                          wxTAB_TRAVERSAL | wxCLIP_CHILDREN);
        if (!created)
            return false;
        wxAuiPaneInfo info;
        info.Name(record.name)
            .Caption(ZymCore::AuResource::LoadString(record.caption))
            .Direction(record.side)
            .CloseButton(true)
            .MaximizeButton(false)
            .Gripper(false)
            .Hide();
        m_DockingManager.AddPane(pane, info);
    }
    SetDockingWindowIcons(theApp ? theApp->m_bHiColorIcons : false);
    return true;
}

void CMainFrame::SetDockingWindowIcons(bool hiColorIcons)
{
    for (const PaneRecord& record : s_PaneRecords)
    {
        const wxBitmapBundle icon =
            ZymCore::AuResource::LoadIcon(hiColorIcons ? record.hiColorIcon : record.icon, 16);
        if (icon.IsOk())
            m_DockingManager.GetPane(GetPane(record.index)).Icon(icon);
    }
}

void CMainFrame::DockPanes()
{
    for (const PaneRecord& record : s_PaneRecords)
    {
        wxAuiPaneInfo& info = m_DockingManager.GetPane(GetPane(record.index));
        switch (record.side)
        {
        case wxAUI_DOCK_LEFT:
            info.Left().Layer(0).Row(0).Position(LeftPosition(record.index)).BestSize(260, 200);
            break;
        case wxAUI_DOCK_RIGHT:
            info.Right().Layer(0).Row(0).BestSize(320, 300);
            break;
        default:
            info.Bottom().Layer(0).Row(0).BestSize(400, 160);
            break;
        }
    }
}

COutputWnd* CMainFrame::GetOutputWnd() const
{
    return dynamic_cast<COutputWnd*>(m_Panels.size() > OutputPane ? m_Panels[OutputPane] : nullptr);
}

wxWindow* CMainFrame::GetPane(int index) const
{
    if (index == LibraryPane)
        return m_pLibraryPanel;
    if (index < 0 || static_cast<std::size_t>(index) >= m_Panels.size())
        return nullptr;
    return m_Panels[static_cast<std::size_t>(index)];
}

void CMainFrame::ShowPane(wxWindow* pane, bool show)
{
    if (!pane || !m_Created)
        return;
    wxAuiPaneInfo& info = m_DockingManager.GetPane(pane);
    if (!info.IsOk())
        return;
    info.Show(show);
    m_DockingManager.Update();
}

bool CMainFrame::IsPaneShown(wxWindow* pane) const
{
    if (!pane || !m_Created)
        return false;
    const wxAuiPaneInfo& info = const_cast<wxAuiManager&>(m_DockingManager).GetPane(pane);
    return info.IsOk() && info.IsShown();
}

void CMainFrame::ShowStartPage(unsigned int resourceId, const wxString& address)
{
    ZymCore::AuStartView::m_urlHome = address.ToStdWstring();
    wxDocManager* manager = GetDocumentManager();
    if (!manager)
        return;
    if (!m_pStartTemplate)
        // Invisible: neither File New nor File Open offers it.
        m_pStartTemplate = new wxDocTemplate(manager, "Start Page", "", "", "", "Start Page", "Start Page",
                                             CLASSINFO(ZymCore::AuEmptyDocument),
                                             CLASSINFO(ZymCore::AuStartView), wxTEMPLATE_INVISIBLE);
    (void)resourceId;
    wxDocument* document = m_pStartTemplate->CreateDocument(wxString(), wxDOC_NEW);
    if (document && !document->OnNewDocument())
        document->DeleteAllViews();
}

void CMainFrame::OnApplicationLook(unsigned int id)
{
    wxBusyCursor wait;
    if (theApp)
        theApp->m_nAppLook = id;
    ShowLook();
    Refresh();
    wxConfigBase::Get()->Write("ApplicationLook", static_cast<long>(id));
    wxConfigBase::Get()->Flush();
}

void CMainFrame::ShowLook()
{
    wxAuiMDIClientWindow* tabs = m_Created ? GetClientWindow() : nullptr;
    if (theApp && m_pRibbonBar && tabs)
        m_pLook->Apply(theApp->m_nAppLook, *m_pRibbonBar, m_DockingManager, *tabs);
}

void CMainFrame::OnLookCommand(wxCommandEvent& event)
{
    OnApplicationLook(static_cast<unsigned int>(event.GetId()));
}

void CMainFrame::OnWindowManager(wxCommandEvent&)
{
    CWindowsManagerDlg dialog(this);
    ZymCore::AuModalService::Run(dialog);
}

void CMainFrame::OnUpdateLook(wxUpdateUIEvent& event)
{
    if (theApp && static_cast<unsigned int>(event.GetId()) == theApp->m_nAppLook)
        event.Check(true);
}

void CMainFrame::OnRoutedCommand(wxCommandEvent& event)
{
    // Commands that need no view run from here when no view took them (the start page is active, or
    // no document is open).
    ZymCore::ACommand* command =
        ZymCore::ACommandManager::Instance().findCommand(static_cast<unsigned int>(event.GetId()));
    if (!command || command->NeedViewContext() ||
        !ZymCore::ACommandRoute::Instance().OnCommand(static_cast<unsigned int>(event.GetId()), nullptr))
        event.Skip();
}

void CMainFrame::OnUpdateRoutedCommand(wxUpdateUIEvent& event)
{
    ZymCore::AuCmdUI ui(event);
    if (!ZymCore::ACommandRoute::Instance().OnUpdateCommandUI(static_cast<unsigned int>(event.GetId()), &ui,
                                                              nullptr))
        event.Skip();
}

bool CMainFrame::TryBefore(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU || type == wxEVT_UPDATE_UI)
    {
        // An id wx carried for a command past its limit reaches the views and commands as the command;
        // a classic number reaches wx's handlers under wx's own id.
        const int id = event.GetId();
        const int forwarded =
            ZymCore::AuMenuIds::IsMoved(id) ? ZymCore::AuMenuIds::ToCommand(id) : ForwardedId(id);
        if (forwarded != id)
        {
            if (type == wxEVT_MENU)
            {
                // The copy is dispatched afresh: a Skip() the original met on its way up would make wx
                // answer "not handled" for a command the view ran, and the frame would run it once more
                // through the document manager (whose guard against that is lost once the command's
                // dialog ran a modal loop).
                wxCommandEvent copy(*static_cast<wxCommandEvent*>(&event));
                copy.Skip(false);
                copy.SetId(forwarded);
                return ProcessWindowEvent(copy);
            }
            wxUpdateUIEvent copy(*static_cast<wxUpdateUIEvent*>(&event));
            copy.Skip(false);
            copy.SetId(forwarded);
            const bool handled = ProcessWindowEvent(copy);
            wxUpdateUIEvent& original = static_cast<wxUpdateUIEvent&>(event);
            if (copy.GetSetEnabled())
                original.Enable(copy.GetEnabled());
            if (copy.GetSetChecked())
                original.Check(copy.GetChecked());
            if (copy.GetSetText())
                original.SetText(copy.GetText());
            return handled;
        }
    }
    return CMainFrameBase::TryBefore(event);
}

void CMainFrame::OnCloseAskFirst(wxCloseEvent& event)
{
    // wx's doc manager closes the documents one by one, asking each as it comes: a Cancel at the third
    // would leave the first two closed. Every modified document is asked first; one answered Save or
    // Don't Save is no longer modified, so its closing asks nothing more.
    if (event.CanVeto())
        if (wxDocManager* manager = GetDocumentManager())
            for (wxDocument* document : manager->GetDocumentsVector())
                if (document->IsModified() && !document->OnSaveModified())
                {
                    event.Veto();
                    return;
                }
    event.Skip();
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    event.Skip();
    const int key = event.GetKeyCode();
    if (event.GetModifiers() != wxMOD_CONTROL || (key != 'Z' && key != 'Y'))
        return;
    wxWindow* const focus = wxWindow::FindFocus();
    if (!focus || dynamic_cast<wxGLCanvas*>(focus))
        return;
    const CScriptPanel* script = dynamic_cast<CScriptPanel*>(GetPane(ScriptPane));
    for (const wxWindow* window = focus; window; window = window->GetParent())
        if (script && window == static_cast<const wxWindow*>(script->GetEditor()))
            return;
    wxDocManager* manager = GetDocumentManager();
    wxView* view = manager ? manager->GetCurrentView() : nullptr;
    if (!dynamic_cast<ZymCore::AuView*>(view))
        return;
    event.Skip(false);
    // Run once the key was handled: the step taken back lists the properties again, and the grid's
    // editor that has the keys may go with them.
    const unsigned int command = key == 'Z' ? ZymCore::ACommandIds::UndoId : ZymCore::ACommandIds::RedoId;
    CallAfter(
        [command]
        {
            wxDocManager* docs = wxDocManager::GetDocumentManager();
            wxView* current = docs ? docs->GetCurrentView() : nullptr;
            if (!dynamic_cast<ZymCore::AuView*>(current))
                return;
            wxCommandEvent menu(wxEVT_MENU, static_cast<int>(command));
            current->ProcessEvent(menu);
        });
}

void CMainFrame::OnIdleTitle(wxIdleEvent& event)
{
    event.Skip();
    UpdateTitle();
}

void CMainFrame::UpdateTitle()
{
    // The active document's name before the program's, as the classic prefix-title frames show it.
    wxString title = m_BaseTitle;
    if (wxAuiMDIChildFrame* child = GetActiveChild())
        if (!child->GetTitle().empty())
            title = child->GetTitle() + " - " + m_BaseTitle;
    if (GetTitle() != title)
        SetTitle(title);
}
