// CFrameLook: a colour scheme per look, painted through wx's ribbon art provider, the docking
// manager's art and the notebook's tab art.
#include "CFrameLook.h"

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/tabart.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>

namespace
{

// The ribbon's three scheme colours (background, highlight, text and lines), the captions' gradient
// and text, the docking area behind the panes, and the document tabs (the strip and the active tab).
struct Scheme
{
    unsigned int id;
    wxColour ribbon[3];
    wxColour caption;
    wxColour captionGradient;
    wxColour captionText;
    wxColour background;
    wxColour tabs;
    wxColour activeTab;
};

const Scheme s_Schemes[] = {
    // Blue
    {215,
     {wxColour(166, 200, 242), wxColour(255, 206, 92), wxColour(21, 66, 139)},
     wxColour(222, 235, 252),
     wxColour(160, 194, 238),
     wxColour(21, 66, 139),
     wxColour(175, 204, 240),
     wxColour(176, 203, 238),
     wxColour(240, 246, 255)},
    // Black
    {216,
     {wxColour(60, 60, 62), wxColour(255, 186, 72), wxColour(235, 235, 235)},
     wxColour(92, 92, 96),
     wxColour(42, 42, 44),
     wxColour(245, 245, 245),
     wxColour(70, 70, 72),
     wxColour(128, 128, 132),
     wxColour(222, 222, 226)},
    // Silver
    {217,
     {wxColour(196, 202, 214), wxColour(250, 210, 120), wxColour(70, 76, 88)},
     wxColour(236, 238, 242),
     wxColour(178, 184, 198),
     wxColour(40, 44, 52),
     wxColour(190, 196, 208),
     wxColour(184, 190, 202),
     wxColour(248, 249, 251)},
    // Windows 7
    {219,
     {wxColour(232, 238, 246), wxColour(112, 176, 240), wxColour(30, 57, 91)},
     wxColour(250, 252, 255),
     wxColour(204, 222, 246),
     wxColour(30, 57, 91),
     wxColour(206, 222, 242),
     wxColour(214, 228, 246),
     wxColour(255, 255, 255)},
};

const unsigned int s_DefaultLook = 218;

// The docking art's colours a look sets.
const int s_DockingColours[] = {wxAUI_DOCKART_BACKGROUND_COLOUR,
                                wxAUI_DOCKART_SASH_COLOUR,
                                wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR,
                                wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR,
                                wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR,
                                wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR,
                                wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR,
                                wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR,
                                wxAUI_DOCKART_BORDER_COLOUR,
                                wxAUI_DOCKART_GRIPPER_COLOUR};

wxColour DockingColour(const Scheme& scheme, int which)
{
    switch (which)
    {
    case wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR:
    case wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR:
        return scheme.caption;
    case wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR:
    case wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR:
        return scheme.captionGradient;
    case wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR:
    case wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR:
        return scheme.captionText;
    case wxAUI_DOCKART_BORDER_COLOUR:
        return scheme.captionGradient;
    default:
        return scheme.background;
    }
}

const Scheme* SchemeOf(unsigned int id)
{
    for (const Scheme& scheme : s_Schemes)
        if (scheme.id == id)
            return &scheme;
    return nullptr;
}

// wx draws a window's children apart from it: each is told to repaint.
void RefreshAll(wxWindow& window)
{
    window.Refresh();
    for (wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel())
            RefreshAll(*child);
}

} // namespace

CFrameLook::CFrameLook() : m_Kept(false), m_Plain(true) {}

void CFrameLook::KeepDefaults(wxRibbonBar& ribbon, wxAuiManager& docking)
{
    if (m_Kept)
        return;
    if (wxRibbonArtProvider* art = ribbon.GetArtProvider())
        art->GetColourScheme(&m_Ribbon[0], &m_Ribbon[1], &m_Ribbon[2]);
    if (wxAuiDockArt* art = docking.GetArtProvider())
        for (int which : s_DockingColours)
            m_Docking.emplace_back(which, art->GetColour(which));
    m_Kept = true;
}

void CFrameLook::Apply(unsigned int id, wxRibbonBar& ribbon, wxAuiManager& docking, wxAuiNotebook& tabs)
{
    KeepDefaults(ribbon, docking);
    const Scheme* scheme = SchemeOf(id);
    if (!scheme && (id != s_DefaultLook || m_Plain))
        return;
    m_Plain = !scheme;

    if (wxRibbonArtProvider* art = ribbon.GetArtProvider())
    {
        if (scheme)
            art->SetColourScheme(scheme->ribbon[0], scheme->ribbon[1], scheme->ribbon[2]);
        else if (m_Ribbon[0].IsOk())
            art->SetColourScheme(m_Ribbon[0], m_Ribbon[1], m_Ribbon[2]);
    }
    if (wxAuiDockArt* art = docking.GetArtProvider())
        for (const std::pair<int, wxColour>& kept : m_Docking)
            art->SetColour(kept.first, scheme ? DockingColour(*scheme, kept.first) : kept.second);
    // The notebook keeps one art for the strips it makes later and gives each strip a copy; a new art
    // would be measured anew and change the strips' height, so the colours go to every copy.
    std::vector<wxAuiTabArt*> arts = {tabs.GetArtProvider()};
    for (wxWindow* child : tabs.GetChildren())
        if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(child))
            arts.push_back(strip->GetArtProvider());
    for (wxAuiTabArt* art : arts)
    {
        if (!art)
            continue;
        if (scheme)
        {
            art->SetColour(scheme->tabs);
            art->SetActiveColour(scheme->activeTab);
        }
        else
            art->UpdateColoursFromSystem();
    }

    RefreshAll(ribbon);
    RefreshAll(tabs);
    if (wxWindow* frame = docking.GetManagedWindow())
        frame->Refresh();
}
