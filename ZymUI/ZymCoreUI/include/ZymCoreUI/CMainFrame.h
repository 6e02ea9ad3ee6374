// CMainFrame: the application's AUI MDI frame: ribbon, menu bar, status fields and the docking panes.
#pragma once

#include <ZymCoreUI/AuProductOptions.h>

#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>

#include <memory>
#include <vector>

class AWinAppGdiPlus;
class CFrameLook;
class CLibraryPanel;
class COutputWnd;
class wxMenu;
class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonPage;

namespace ZymCore
{
class AuDockingPanel;
}

typedef wxDocParentFrameAny<wxAuiMDIParentFrame> CMainFrameBase;

// Built after the plug-ins are loaded and the product type is current (Initialize): the constructor
// makes the pane objects and files them with the panel manager; LoadFrame creates the windows. The
// documents are the tabs of the centre notebook; the panes dock around it under a wxAuiManager, which
// also shows and hides them. The destructor empties the panel manager before the panes go.
class CMainFrame : public CMainFrameBase
{
public:
    // Pane indexes of GetAllPanels, also the numbers of the panel show and hide commands.
    enum PaneIndex
    {
        ProjectPane = 0,
        PropertiesPane = 1,
        OutputPane = 2,
        ObjectPane = 3,
        ScriptPane = 4,
        // The library pane lives outside the vector.
        LibraryPane = 5
    };
    // Window ids.
    enum
    {
        ID_VIEW_OUTPUTWND = 149,
        ID_VIEW_LIBRARYWND = 134,
        ID_VIEW_PROJECTWND = 133,
        ID_VIEW_OBJECTWND = 308,
        ID_VIEW_PROPERTIESWND = 150,
        ID_VIEW_SCRIPTWND = 309,
        ID_STATUS_WELCOME = 120,
        ID_STATUS_VERSION = 121
    };
    // Looks: the first and last id, and the one of a first start.
    enum
    {
        ID_VIEW_APPLOOK_FIRST = 205,
        ID_VIEW_APPLOOK_OFF_2007_BLUE = 215,
        ID_VIEW_APPLOOK_OFF_2007_AQUA = 218,
        ID_VIEW_APPLOOK_LAST = 219
    };
    // The windows dialog's command; the menu image collection (a toolbar of ZymCoreRes, its strip
    // and the strip's high-colour form).
    enum
    {
        ID_WINDOW_MANAGER = 131,
        ID_MENU_IMAGES = 179,
        ID_MENU_IMAGES_24 = 180
    };
    // The File panel's Export button and its items.
    enum
    {
        ID_File_Export = 32771,
        ID_Export_SmartModel = 32772,
        ID_Export_Stl = 32773,
        ID_Export_Iges = 32774,
        ID_Export_Step = 32776
    };

    CMainFrame();
    ~CMainFrame() override;

    // Remembers the application, loads the listed plug-ins under the splash and makes the product type
    // current; true.
    static bool Initialize(const ZymCore::AuProductOptions& options);
    // The current product type's document template for the resource id; null when it gives none.
    static wxDocTemplate* CreateMDITemplate(unsigned int resourceId);
    // The frame alive now; null before the first and after the last.
    static CMainFrame* GetMainFrame();

    // Creates the window over the doc manager with the title and builds everything in it; false when
    // anything failed (the window is then destroyed by the caller).
    bool LoadFrame(wxDocManager* manager, const wxString& title);

    std::vector<ZymCore::AuDockingPanel*>& GetAllPanels() { return m_Panels; }
    CLibraryPanel* GetLibraryPanel() const { return m_pLibraryPanel; }
    COutputWnd* GetOutputWnd() const;
    // The pane of a pane index (LibraryPane included); null for another number.
    wxWindow* GetPane(int index) const;

    // Shows or hides a pane through the docking manager; nothing for a window it does not manage.
    void ShowPane(wxWindow* pane, bool show);
    bool IsPaneShown(wxWindow* pane) const;
    wxAuiManager& GetDockingManager() { return m_DockingManager; }
    wxRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

    // Opens a new start-page document (its template made on first use) after setting its address.
    void ShowStartPage(unsigned int resourceId, const wxString& address);

    // The menu of the Export button: Smart Model, STL, STEP, IGES, each under AuMenuIds::ToWx of its
    // command.
    static std::unique_ptr<wxMenu> CreateExportMenu();

    // Stores the look, colours the ribbon, the panes' captions and the document tabs in it once they
    // exist, and saves it as "ApplicationLook".
    void OnApplicationLook(unsigned int id);

    // The application object of Initialize; not owned.
    static AWinAppGdiPlus* theApp;
    // The shell resource library; null when it is missing.
    static void* m_hResDLL;

    // The title shown over the documents' names.
    const wxString& GetBaseTitle() const { return m_BaseTitle; }

protected:
    bool TryBefore(wxEvent& event) override;

private:
    int OnCreate();
    void BuildMenuBar();
    bool BuildRibbon();
    void BuildStatusBar();
    bool CreateDockingWindows();
    void SetDockingWindowIcons(bool hiColorIcons);
    void DockPanes();
    void UpdateTitle();
    // The stored look's colours on the ribbon, captions and tabs, once all three exist.
    void ShowLook();

    void OnLookCommand(wxCommandEvent& event);
    void OnUpdateLook(wxUpdateUIEvent& event);
    // Lists the document windows to activate or close, through the modal service.
    void OnWindowManager(wxCommandEvent& event);
    void OnRoutedCommand(wxCommandEvent& event);
    void OnUpdateRoutedCommand(wxUpdateUIEvent& event);
    // Shows the Export menu under its button through the popup menu service.
    void ShowExportMenu(wxRibbonButtonBar& buttons);
    void OnIdleTitle(wxIdleEvent& event);
    // Ctrl+Z and Ctrl+Y undo and redo the document in front whichever pane has the keys, but for the
    // script editor, which keeps them for its text, and the 3D view, which runs them itself.
    void OnCharHook(wxKeyEvent& event);
    // Exit and the close button ask about every modified document before any closes; a Cancel vetoes.
    void OnCloseAskFirst(wxCloseEvent& event);

    wxAuiManager m_DockingManager;
    wxRibbonBar* m_pRibbonBar;
    std::vector<ZymCore::AuDockingPanel*> m_Panels;
    CLibraryPanel* m_pLibraryPanel;
    wxDocTemplate* m_pStartTemplate;
    std::unique_ptr<CFrameLook> m_pLook;
    wxString m_BaseTitle;
    bool m_Created;
};
