// CProjectPanel: the docking pane listing the elements the active view shows, in step with its document.
#pragma once

#include <ZymCoreService/AEventHandle.h>
#include <ZymDataUI/AuTreeCtrlPanel.h>

#include <wx/imaglist.h>

namespace ZymCore
{
class AAddElementEvent;
class ARemoveElementEvent;
class AUpdateElementEvent;
class AuPanelToolBar;
} // namespace ZymCore

// Panel flag 1. Observes the element events only when the panel mask had bit 1 at construction, and
// then only those of the current view's document. Picking an item selects its element in the view;
// picking the root clears the view's selection. A right click on the tree picks the item under the
// mouse and shows menu 174; the menu's and the toolbar's commands are accepted and do nothing.
class CProjectPanel : public ZymCore::AuTreeCtrlPanel
{
public:
    // Ids of the pane's tree, toolbar and the toolbar's commands.
    enum
    {
        ID_TREE = 4,
        ID_TOOLBAR = 169,
        ID_TOOLBAR_BITMAP = 170,
        ID_IMAGES = 177,
        ID_IMAGES_HICOLOR = 178,
        ID_FIRST_COMMAND = 135,
        ID_LAST_COMMAND = 138
    };

    CProjectPanel();
    ~CProjectPanel() override;

    // Creates the window, its tree (root "Models" only) and its toolbar; false when one failed.
    bool Create(wxWindow* parent, wxWindowID id);

    using ZymCore::AuTreeCtrlPanel::OnUpdatePanel;
    // Hint 100 empties the tree, then the base behaviour.
    void OnUpdatePanel(ZymCore::AuPanelView* sender, long hint, wxObject* object) override;
    // Rebuilds the tree from the current view's database view, ids ascending.
    void OnActiveNewView() override;

    ZymCore::AuPanelToolBar* GetToolBar() const { return m_pToolBar; }
    // The toolbar across the top at its own height, the framed tree below it.
    void AdjustLayout() override;

private:
    void OnAddElement(ZymCore::AAddElementEvent& event);
    void OnRemoveElement(ZymCore::ARemoveElementEvent& event);
    void OnUpdateElement(ZymCore::AUpdateElementEvent& event);
    // Whether an event of the document concerns this pane: only the current view's document does.
    bool IsCurrentDocument(const void* document) const;

    void OnSelChanged(wxTreeEvent& event);

    wxImageList m_Images;
    ZymCore::AuPanelToolBar* m_pToolBar;
    ZymCore::AEventHandle m_AddHandle;
    ZymCore::AEventHandle m_RemoveHandle;
    ZymCore::AEventHandle m_UpdateHandle;
};
