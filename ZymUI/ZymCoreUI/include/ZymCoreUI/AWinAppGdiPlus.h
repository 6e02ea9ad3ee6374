// AWinAppGdiPlus: the wx application base of the shell's programs: the application look and icon depth.
#pragma once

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
    // Selects the high-colour variants of the shell's pane icons.
    bool m_bHiColorIcons;
};
