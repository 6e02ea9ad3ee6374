// CObjectPanel: the object tree pane, which keeps only its root.
#include <ZymCoreUI/CObjectPanel.h>

#include <ZymUICore/AUISettings.h>

#include "TreeImages.h"
#include "TreePaneMenu.h"

using namespace ZymCore;

// Sets up the object tree pane in two stages: the constructor records only the panel flag, and
// Create makes the window and its tree control, then the images and root, returning false if
// either creation fails.
CObjectPanel::CObjectPanel()
{
    m_PanelFlag = AUISettings::ObjectPanel;
}

bool CObjectPanel::Create(wxWindow* parent, wxWindowID id)
{
    if (!AuTreeCtrlPanel::Create(parent, id, wxDefaultPosition, wxSize(100, 100),
                                 wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxNO_BORDER))
        return false;
    if (!CreateControl(ID_TREE))
        return false;
    MakeTreeImages(m_Images, 178, 177);
    m_wndTree.SetImageList(&m_Images);
    m_wndTree.RemoveAllObjects();
    FrameTree();
    TreePaneMenu::Bind(*this);
    AdjustLayout();
    return true;
}
