// CObjectPanel: the second docking tree pane, which follows the active view and lists nothing of its own.
#pragma once

#include <ZymDataUI/AuTreeCtrlPanel.h>

#include <wx/imaglist.h>

// Panel flag 16. The tree holds the root "Models" only; there is no toolbar. Its context menu is the
// project pane's.
class CObjectPanel : public ZymCore::AuTreeCtrlPanel
{
public:
    enum
    {
        ID_TREE = 4
    };

    CObjectPanel();

    // Creates the window and its tree; false when one failed.
    bool Create(wxWindow* parent, wxWindowID id);

private:
    wxImageList m_Images;
};
