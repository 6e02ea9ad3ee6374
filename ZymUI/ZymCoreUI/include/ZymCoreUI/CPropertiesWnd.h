// CPropertiesWnd: the properties pane: the property type, a toolbar and the parameter grid of an element.
#pragma once

#include <ZymCoreService/AEventHandle.h>
#include <ZymDataUI/AuDockingPanel.h>
#include <ZymDataUI/AuPropertyContext.h>

class wxChoice;
class wxFont;
class wxSysColourChangedEvent;
class wxPropertyGridEvent;
class AuParameterGridCtrl;

namespace ZymCore
{
class AuPanelToolBar;
}

// Panel flag 4. The pane never fills the grid itself: every request builds an AuPropertyContext and
// goes through the panel manager to the current product type. The element shown follows the
// selection (one element, else -1), the element-property events and element removal; view changes
// and closing reset it to -1. The grid is listed again after a change only once the change event has
// returned, because listing rebuilds the grid and would free the property being edited.
class CPropertiesWnd : public ZymCore::AuDockingPanel
{
public:
    enum
    {
        ID_GRID = 2,
        ID_TYPES = 3,
        ID_TOOLBAR = 183,
        ID_SORT_ALPHABETIC = 151,
        ID_PARAMETER_MANAGER = 152,
        ID_EXPAND_ALL = 154
    };

    CPropertiesWnd();
    ~CPropertiesWnd() override;

    // Creates the window, the type choice, the toolbar and the grid; false when one failed.
    bool Create(wxWindow* parent, wxWindowID id);

    void OnUpdatePanel(ZymCore::AuPanelView* sender, long hint, wxObject* object) override;
    void OnActiveNewView() override;

    // Lists again unless no element is shown (after the parameter manager ended with OK).
    void RefreshGrid();
    // Builds the context and asks the panel manager to list the parameters.
    void ListParameters();
    // The context of a request; the property only for a change.
    ZymCore::AuPropertyContext MakeContext(wxPGProperty* property = nullptr) const;

    // The font of the grid and the type choice: the regular UI font in the size, weight and slant of
    // the menu font.
    static wxFont PaneFont(const wxFont& regular, const wxFont& menu);
    // Sets PaneFont of the system's fonts on the grid and the choice; made again when the system's
    // settings change.
    void UpdateFont();

    AuParameterGridCtrl* GetGrid() const { return m_pGrid; }
    wxChoice* GetTypeChoice() const { return m_pTypes; }
    ZymCore::AuPanelToolBar* GetToolBar() const { return m_pToolBar; }
    long GetElementId() const { return m_ElementId; }
    // Whether the grid shows one list sorted by caption (the Alphabetical button) instead of groups;
    // the parameters of no group stand in a group of their own.
    bool IsAlphabetic() const { return m_Alphabetic; }

private:
    void AdjustLayout();
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnPropertyChanged(wxPropertyGridEvent& event);
    void OnSettingChange(wxSysColourChangedEvent& event);

    wxChoice* m_pTypes;
    ZymCore::AuPanelToolBar* m_pToolBar;
    AuParameterGridCtrl* m_pGrid;
    long m_ElementId;
    bool m_Alphabetic;
    ZymCore::AEventHandle m_hSelectEvent;
    ZymCore::AEventHandle m_hElementEvent;
    ZymCore::AEventHandle m_hRemoveEvent;
};
