// CFrameLook: the colours of the application looks on the ribbon, the panes' captions and the
// document tabs.
#pragma once

#include <wx/colour.h>

#include <utility>
#include <vector>

class wxAuiManager;
class wxAuiNotebook;
class wxRibbonBar;

// The look of a first start (Aqua) keeps the colours wx draws with; the other four looks of the Style
// menu each have a scheme of their own. The first Apply takes wx's colours of the ribbon and the
// captions, so that the Aqua look chosen later gives them back exactly; the tabs take theirs from the
// system again.
class CFrameLook
{
public:
    CFrameLook();

    // Colours the bar, the captions of the manager's panes and the notebook's tabs in the look and
    // redraws them; a look id without a scheme (205 to 214, or any other number) leaves them as they
    // are.
    void Apply(unsigned int id, wxRibbonBar& ribbon, wxAuiManager& docking, wxAuiNotebook& tabs);

private:
    void KeepDefaults(wxRibbonBar& ribbon, wxAuiManager& docking);

    bool m_Kept;
    // Whether wx's own colours are on show, as before any look was applied.
    bool m_Plain;
    wxColour m_Ribbon[3];
    std::vector<std::pair<int, wxColour>> m_Docking;
};
