// ARibbonPanel: adds the code-made editor, camera, style and window panels to a ribbon page.
#pragma once

#include <ZymUICore/ARibbonPlan.h>

class wxRibbonBar;
class wxRibbonPage;
class wxRibbonPanel;

namespace ZymCore
{

// Each loader reads the masks of AUISettings and returns at once when they do not ask for its
// panel; otherwise it adds the panel with texts and images of the UI resource library (a missing
// one shows empty). Large buttons go into a button bar, strip and small icon buttons without text
// into a tool bar; a separator between tools of one tool bar is the tool bar's own, any other one
// starts a new bar. The tooltip is the tooltip string, followed on a second line by the description
// where that differs. A click on a button is sent on as wxEVT_MENU with the button's command id from
// the bar, so it reaches the frame and its active view as a menu item does; the buttons take their
// enabled and checked states from wxEVT_UPDATE_UI at idle time.
class ARibbonPanel
{
public:
    ARibbonPanel() : m_pRibbonBar(nullptr) {}

    // The ribbon bar served; the loaders do not use it.
    void SetRibbonBar(wxRibbonBar* ribbonBar) { m_pRibbonBar = ribbonBar; }
    wxRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

    void LoadEditorPanel(wxRibbonPage* category);
    void LoadCameraPanel(wxRibbonPage* category);
    void LoadStylePanel(wxRibbonPage* category);
    void LoadWindowPanel(wxRibbonPage* category);

    // Builds the panel of the plan on the page with the resources of the current ASwitchRes scope.
    static wxRibbonPanel* BuildPanel(wxRibbonPage* page, const ARibbonPlan::Panel& plan);

private:
    void Load(ARibbonPlan::PanelKind kind, wxRibbonPage* category);

    wxRibbonBar* m_pRibbonBar;
};

} // namespace ZymCore
