// CProjectPanel: the project tree, rebuilt from the active view and kept in step with its document.
#include <ZymCoreUI/CProjectPanel.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AView.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuResource.h>

#include "TreeImages.h"
#include "TreePaneMenu.h"

#include <boost/bind/bind.hpp>

#include <set>

using namespace ZymCore;
using namespace boost::placeholders;

namespace
{
// Image and selected image of an element item.
const int ElementImage = 3;
} // namespace

// The observers are registered only when the settings' panel mask has this panel's bit; without it
// the tree is filled by OnActiveNewView alone and does not follow later element events. They start
// before Create has built the tree, which is why the handlers go through IsCurrentDocument and its
// test of the tree's handle.
CProjectPanel::CProjectPanel() : m_pToolBar(nullptr)
{
    m_PanelFlag = AUISettings::ProjectPanel;
    if (AUISettings::Instance().GetPanels() & AUISettings::ProjectPanel)
    {
        m_AddHandle = AAddElementEvent::RegisterObserver(boost::bind(&CProjectPanel::OnAddElement, this, _1));
        m_RemoveHandle =
            ARemoveElementEvent::RegisterObserver(boost::bind(&CProjectPanel::OnRemoveElement, this, _1));
        m_UpdateHandle =
            AUpdateElementEvent::RegisterObserver(boost::bind(&CProjectPanel::OnUpdateElement, this, _1));
    }
}

CProjectPanel::~CProjectPanel()
{
    // The observers are bound to a raw this, so they must be cut before the panel is gone, or the
    // next element event would call into a destroyed object.
    m_AddHandle.Disconnect();
    m_RemoveHandle.Disconnect();
    m_UpdateHandle.Disconnect();
}

bool CProjectPanel::Create(wxWindow* parent, wxWindowID id)
{
    if (!AuTreeCtrlPanel::Create(parent, id, wxDefaultPosition, wxSize(100, 100),
                                 wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxNO_BORDER))
        return false;
    if (!CreateControl(ID_TREE))
        return false;
    MakeTreeImages(m_Images, ID_IMAGES_HICOLOR, ID_IMAGES);
    // SetImageList leaves the ownership with the caller, unlike AssignImageList, so m_Images has
    // to live as long as the tree shows its pictures.
    m_wndTree.SetImageList(&m_Images);
    m_wndTree.RemoveAllObjects();

    m_pToolBar = new AuPanelToolBar(this, ID_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                                    wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    const std::vector<int> commands = AuResource::LoadToolbar(ID_TOOLBAR);
    const wxImage strip = AuResource::LoadImage(ID_TOOLBAR_BITMAP);
    // Counts the pictures used, not the commands: a separator (command 0) takes none. For the
    // commands 5, 0, 7 the two tools get the pictures at x = 0 and x = 16 of the strip.
    int image = 0;
    for (int command : commands)
    {
        if (command == 0)
        {
            m_pToolBar->AddSeparator();
            continue;
        }
        wxBitmap icon(16, 16);
        // GetSubImage needs a rectangle inside the image, so the third picture is cut only from a
        // strip at least 48 pixels wide, and a strip lower than 16 gives a lower icon. Otherwise
        // the tool keeps the 16 by 16 bitmap made above, and its command stays available.
        if (strip.IsOk() && strip.GetWidth() >= (image + 1) * 16)
            icon = wxBitmap(strip.GetSubImage(wxRect(image * 16, 0, 16, std::min(16, strip.GetHeight()))));
        ++image;
        m_pToolBar->AddTool(command, wxEmptyString, icon);
    }
    // Tools added before this call appear only once the bar is realized, and AdjustLayout below
    // measures the bar with them.
    m_pToolBar->Realize();

    FrameTree();
    TreePaneMenu::Bind(*this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CProjectPanel::OnSelChanged, this, ID_TREE);
    AdjustLayout();
    return true;
}

// Puts the bar across the top at its best height and the tree below it with a one-pixel margin.
// With a client area of 200 by 300 and a bar 26 high, the tree starts at (1, 27) and is 198 by
// 272. The sizes are held at 0 or more because a very small pane would make them negative, and
// wxWidgets reads -1 as "default size".
void CProjectPanel::AdjustLayout()
{
    if (!m_pToolBar)
        return;
    const wxSize client = GetClientSize();
    const int barHeight = m_pToolBar->GetBestSize().GetHeight();
    m_pToolBar->SetSize(0, 0, client.GetWidth(), barHeight);
    m_wndTree.SetSize(1, barHeight + 1, std::max(0, client.GetWidth() - 2),
                      std::max(0, client.GetHeight() - barHeight - 2));
}

void CProjectPanel::OnUpdatePanel(AuPanelView* sender, long hint, wxObject* object)
{
    // The tree is emptied before the base class handles the hint, and only once it has a window,
    // as a hint may come before Create.
    if (hint == HintViewClosing && m_wndTree.GetHandle())
        m_wndTree.RemoveAllObjects();
    AuTreeCtrlPanel::OnUpdatePanel(sender, hint, object);
}

// Rebuilds the tree from nothing for the view now current, so no item of the previous view's
// document stays behind.
void CProjectPanel::OnActiveNewView()
{
    if (!m_wndTree.GetHandle())
        return;
    // Cleared ahead of the checks below: when there is no view, the early return leaves an empty
    // tree and not a stale one.
    m_wndTree.RemoveAllObjects();
    AuView* current = GetCurrentView();
    if (!current || !current->GetView())
        return;
    ADBView* dbView = current->GetView()->GetDBView();
    if (!AcAssert::Assert(dbView != nullptr, "DBView is NULL!", __FILE__, __LINE__))
        return;
    ADocument* document = current->GetView()->GetDocument();
    // The set is ordered, so the items come out by ascending id.
    for (const AObjectId& id : dbView->GetAllInstance())
    {
        // A null document gives a null element here, so each id then fails the assertion and is
        // skipped instead of being looked up through a null pointer.
        std::shared_ptr<AElement> element = document ? document->FindElement(id) : nullptr;
        // One id without an element costs only its own item; the loop goes on with the rest.
        if (!AcAssert::Assert(element != nullptr, "Can't find element!", __FILE__, __LINE__))
            continue;
        // The id is stored with the item: FindObject, RemoveObject and GetObjectId rely on it
        // later to get from element to item and back.
        m_wndTree.AddObject(element->GetName(), id, ElementImage, ElementImage,
                            m_wndTree.GetGroup(AuTreeCtrl::GroupModels));
    }
}

// The filter in front of the three element handlers: an event counts only if its document is the
// very object the current view shows, compared by address. It is false without a tree window, a
// view or a document, so a handler that passes it can use the tree directly.
bool CProjectPanel::IsCurrentDocument(const void* document) const
{
    AuView* current = GetCurrentView();
    return m_wndTree.GetHandle() && current && current->GetView() && document &&
           current->GetView()->GetDocument() == document;
}

// Uses the same name, id, image and group as OnActiveNewView, so that an item added by an event
// looks like one from a rebuild; change the two together.
void CProjectPanel::OnAddElement(AAddElementEvent& event)
{
    if (!IsCurrentDocument(event.GetDocument()) || !event.GetElement())
        return;
    const std::shared_ptr<AElement>& element = event.GetElement();
    m_wndTree.AddObject(element->GetName(), element->GetId(), ElementImage, ElementImage,
                        m_wndTree.GetGroup(AuTreeCtrl::GroupModels));
}

void CProjectPanel::OnRemoveElement(ARemoveElementEvent& event)
{
    if (!IsCurrentDocument(event.GetDocument()) || !event.GetElement())
        return;
    m_wndTree.RemoveObject(event.GetElement()->GetId());
}

void CProjectPanel::OnUpdateElement(AUpdateElementEvent& event)
{
    // Only an update whose hint has its lowest bit set touches the label: a hint of 3 passes, a
    // hint of 2 is ignored.
    if (!IsCurrentDocument(event.GetDocument()) || !event.GetElement() || !(event.GetHint() & 1))
        return;
    const wxTreeItemId item = m_wndTree.FindObject(event.GetElement()->GetId());
    // An element that has no item in the tree gives an invalid id and is passed over.
    if (item.IsOk())
        m_wndTree.SetItemText(item, wxString(event.GetElement()->GetName()));
}

// Carries a selection from the tree to the current view, replacing what the view is asked to
// select with at most one element.
void CProjectPanel::OnSelChanged(wxTreeEvent& event)
{
    AuView* current = GetCurrentView();
    const wxTreeItemId item = event.GetItem();
    if (!current || !current->GetView() || !item.IsOk())
        return;
    std::set<AObjectId> ids;
    const AObjectId id = m_wndTree.GetObjectId(item);
    // An item without a positive id leaves the set empty, and Select is still called with that
    // empty set.
    if (long(id) > 0)
        ids.insert(id);
    current->GetView()->Select(ids);
}
