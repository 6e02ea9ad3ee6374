// AWinAppGdiPlus: the wx application base of the shell's programs: the application look and icon depth.
#pragma once

#include <ZymCoreUI/AuContextMenuManager.h>

#include <wx/app.h>

// The platform start-up steps of the original base (common controls, GDI+, OLE, restart manager) have
// nothing to do here: OnInit and OnExit only keep the base's order for the programs deriving from it.
class AWinAppGdiPlus : public wxApp
{
public:
    AWinAppGdiPlus();
    ~AWinAppGdiPlus() override;

    // True; wx's own command-line parsing is left to the program.
    bool OnInit() override;
    int OnExit() override;

    // The current application look (205 to 219); 0 until the main frame reads the stored one.
    unsigned int m_nAppLook;
    // Selects the high-colour variants of the shell's pane icons and menu images.
    bool m_bHiColorIcons;

    // The context menus the program files at start-up, shown by the panes that use them.
    ZymCore::AuContextMenuManager* GetContextMenuManager() { return &m_ContextMenuManager; }

private:
    ZymCore::AuContextMenuManager m_ContextMenuManager;
};
