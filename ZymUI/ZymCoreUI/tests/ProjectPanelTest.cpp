// The project and object panes: the tree built from the active view, kept in step with its document,
// selection into the view, and the panes outside their mode.
#include <ZymCoreUI/CObjectPanel.h>
#include <ZymCoreUI/CProjectPanel.h>

#include "DataUITestUtil.h"
#include "UICoreTestUtil.h"

#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AView.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuDllObject.h>
#include <ZymUICore/AuPopupMenuService.h>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace ZymCore;
using ZymDataUITest::ModelItems;

// A document with a database view; elements are named and optionally listed in the database view.
class Model
{
public:
    Model() { document.New(); }

    ADBView& DBView()
    {
        std::shared_ptr<AElementTable> table = document.FindTable(ASystemId::DBViewTable);
        return *std::dynamic_pointer_cast<ADBView>(document.FindElement(*table->GetElementIds().begin()));
    }
    std::shared_ptr<AGenericElement> Add(const std::wstring& name, bool listed, bool announce = false)
    {
        auto element = std::make_shared<AGenericElement>();
        element->SetName(name);
        document.AddElement(element, announce);
        if (listed)
            DBView().AddInstance(element->GetId());
        return element;
    }

    ADocument document;
};

// A frame with a project pane and an object pane docked on the left, both made under the mask, with
// the shell resources current while they are created, as the main frame makes them.
class PanesFrame
{
public:
    explicit PanesFrame(std::uint32_t mask) : resources(L"ZymCoreRes.dll")
    {
        resources.LoadLibraryW();
        const ZymCore::ASwitchRes scope(resources.GetHandle());
        AUISettings::Instance().SetPanels(mask);
        frame = new wxFrame(nullptr, wxID_ANY, "Panes", wxDefaultPosition, wxSize(480, 360));
        manager.SetManagedWindow(frame);
        project = new CProjectPanel();
        object = new CObjectPanel();
        created = project->Create(frame, 133) && object->Create(frame, 308);
        AuPanelManager::Instance().AddDockingPanel(project);
        AuPanelManager::Instance().AddDockingPanel(object);
        manager.AddPane(new wxPanel(frame), wxAuiPaneInfo().CenterPane());
        manager.AddPane(project, wxAuiPaneInfo().Left().Caption("Project").BestSize(220, 200).Row(0));
        manager.AddPane(object, wxAuiPaneInfo().Left().Caption("Objects").BestSize(220, 120).Row(0));
        manager.Update();
    }
    ~PanesFrame()
    {
        AuPanelManager::Instance().ClearPanels();
        manager.UnInit();
        delete frame;
        AUISettings::Instance().SetPanels(0);
    }

    // Tells the panes, as a view's activation does.
    void Activate(AuView& view) { AuPanelManager::Instance().UpdateAllPanel(nullptr, 101, &view); }
    void Close(AuView& view) { AuPanelManager::Instance().UpdateAllPanel(nullptr, 100, &view); }

    ZymCore::AuDllObject resources;
    wxFrame* frame;
    wxAuiManager manager;
    CProjectPanel* project;
    CObjectPanel* object;
    bool created;
};

// A model of a listed wall and a listed door, open in a view the window's panes follow.
struct WallAndDoor
{
    explicit WallAndDoor(PanesFrame& window)
    {
        model.Add(L"Wall", true);
        door = model.Add(L"Door", true);
        view.GetView()->SetDocument(&model.document);
        window.Activate(view);
    }

    Model model;
    std::shared_ptr<AGenericElement> door;
    AuView view;
};

// Records the element ids of each select event.
class SelectRecorder
{
public:
    SelectRecorder()
        : handle(ASelectElementEvent::RegisterObserver([this](ASelectElementEvent& event)
                                                       { selections.push_back(event.GetElementIds()); }))
    {
    }
    ~SelectRecorder() { handle.Disconnect(); }
    std::vector<std::set<AObjectId>> selections;
    AEventHandle handle;
};

// Answers each popup menu with the next queued item (none when empty) and records what was shown:
// the items ("id text", "-" for a separator) and the owner.
class ScriptedPopupMenus : public AuPopupMenuService
{
public:
    int TrackPopupMenu(wxMenu& menu, const wxPoint&, wxWindow& owner) override
    {
        std::vector<std::string> items;
        for (const wxMenuItem* item : menu.GetMenuItems())
            items.push_back(item->IsSeparator() ? std::string("-")
                                                : std::to_string(item->GetId()) + " " +
                                                      item->GetItemLabelText().utf8_string());
        shown.push_back(items);
        owners.push_back(&owner);
        if (answers.empty())
            return wxID_NONE;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<int> answers;
    std::vector<std::vector<std::string>> shown;
    std::vector<wxWindow*> owners;
};

// Registers the scripted menus for the length of a test.
class PopupMenusScope
{
public:
    PopupMenusScope() : menus(std::make_shared<ScriptedPopupMenus>())
    {
        AuPopupMenuService::SetService(menus);
    }
    ~PopupMenusScope() { AuPopupMenuService::SetService(nullptr); }
    std::shared_ptr<ScriptedPopupMenus> menus;
};

// A right click at a screen point, as the window system reports it for the window under the mouse.
void RightClick(wxWindow& window, const wxPoint& screenPoint)
{
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, window.GetId(), screenPoint);
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

// The screen point in the middle of an item's text.
wxPoint ScreenPointOf(AuTreeCtrl& tree, const wxTreeItemId& item)
{
    wxRect rect;
    EXPECT_TRUE(tree.GetBoundingRect(item, rect, true));
    return tree.ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

const std::uint32_t AssemblyPanes =
    AUISettings::ProjectPanel | AUISettings::LibraryPanel | AUISettings::ObjectPanel;

TEST(ProjectPanel, ListsTheDatabaseViewsElementsByAscendingIdAndSkipsAMissingOneWithTheAssertion)
{
    ZYM_REQUIRE_WX();
    PanesFrame window(AssemblyPanes);
    ASSERT_TRUE(window.created);
    Model model;
    // Names sort the other way round from the ids, so an order by name would show.
    model.Add(L"Wall", true);
    model.Add(L"Roof", false);
    model.Add(L"Door", true);
    model.DBView().AddInstance(AObjectId(99999));
    AuView view;
    view.GetView()->SetDocument(&model.document);
    ZymTest::LogCapture log;
    window.Activate(view);
    EXPECT_EQ(ModelItems(window.project->GetTree()), (std::vector<std::string>{"Wall", "Door"}));
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Can't find element!"}, LOG_CRITICAL));
    EXPECT_EQ(
        window.project->GetTree().GetItemText(window.project->GetTree().GetGroup(AuTreeCtrl::GroupModels)),
        "Models");
    // The object pane follows the same view and lists nothing.
    EXPECT_TRUE(ModelItems(window.object->GetTree()).empty());
    EXPECT_TRUE(window.object->GetTree().GetGroup(AuTreeCtrl::GroupModels).IsOk());

    window.project->GetTree().ExpandAll();
    window.object->GetTree().ExpandAll();
    ZymUITest::ShowAndSettle(*window.frame);
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(*window.frame),
                               ZymTest::GoldenPath("project_panes.png"));
}

TEST(ProjectPanel, AViewWithoutDatabaseViewStopsWithTheAssertion)
{
    ZYM_REQUIRE_WX();
    PanesFrame window(AssemblyPanes);
    AuView view;
    ZymTest::LogCapture log;
    window.Activate(view);
    EXPECT_TRUE(ModelItems(window.project->GetTree()).empty());
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"DBView is NULL!"}, LOG_CRITICAL));
}

TEST(ProjectPanel, FollowsTheCurrentDocumentsElementEventsOnly)
{
    ZYM_REQUIRE_WX();
    PanesFrame window(AssemblyPanes);
    Model model, other;
    std::shared_ptr<AGenericElement> wall = model.Add(L"Wall", true);
    AuView view;
    view.GetView()->SetDocument(&model.document);
    window.Activate(view);
    AuTreeCtrl& tree = window.project->GetTree();

    // Added outside the database view, it is still listed; removal drops it.
    std::shared_ptr<AGenericElement> roof = model.Add(L"Roof", false, true);
    EXPECT_EQ(ModelItems(tree), (std::vector<std::string>{"Wall", "Roof"}));
    model.document.RemoveElement(roof->GetId(), true);
    EXPECT_EQ(ModelItems(tree), (std::vector<std::string>{"Wall"}));

    // A rename shows only when the update's hint has bit 1.
    const struct
    {
        unsigned int hint;
        const wchar_t* name;
        const char* shown;
    } updates[] = {
        {2, L"Outer wall", "Wall"}, {1, L"Outer wall", "Outer wall"}, {3, L"North wall", "North wall"}};
    for (const auto& update : updates)
    {
        SCOPED_TRACE(update.hint);
        wall->SetName(update.name);
        AUpdateElementEvent(&model.document, wall, update.hint).Raise();
        EXPECT_EQ(ModelItems(tree), std::vector<std::string>{update.shown});
    }

    // Another open document's events change nothing.
    std::shared_ptr<AGenericElement> stranger = other.Add(L"Stranger", true, true);
    stranger->SetName(L"Renamed");
    AUpdateElementEvent(&other.document, stranger, 1).Raise();
    other.document.RemoveElement(stranger->GetId(), true);
    EXPECT_EQ(ModelItems(tree), std::vector<std::string>{"North wall"});

    // The view closing empties the tree, and later events find no view to follow.
    window.Close(view);
    EXPECT_TRUE(ModelItems(tree).empty());
    model.Add(L"Late", true, true);
    EXPECT_TRUE(ModelItems(tree).empty());
}

TEST(ProjectPanel, PickingAnItemSelectsItsElementAndPickingTheRootClearsTheSelection)
{
    ZYM_REQUIRE_WX();
    PanesFrame window(AssemblyPanes);
    WallAndDoor open(window);
    const std::shared_ptr<AGenericElement>& door = open.door;
    AuTreeCtrl& tree = window.project->GetTree();
    SelectRecorder recorder;
    tree.SelectItem(tree.FindObject(door->GetId()));
    tree.SelectItem(tree.GetGroup(AuTreeCtrl::GroupModels));
    ASSERT_EQ(recorder.selections.size(), 2u);
    EXPECT_EQ(recorder.selections[0], std::set<AObjectId>{door->GetId()});
    EXPECT_TRUE(recorder.selections[1].empty());
}

TEST(ProjectPanel, ARightClickOnAnItemPicksItAndShowsTheTreeMenuWhoseCommandsStopAtThePane)
{
    ZYM_REQUIRE_WX();
    PanesFrame window(AssemblyPanes);
    ASSERT_TRUE(window.created);
    WallAndDoor open(window);
    const std::shared_ptr<AGenericElement>& door = open.door;
    AuTreeCtrl& tree = window.project->GetTree();
    tree.ExpandAll();
    ZymUITest::ShowAndSettle(*window.frame);
    PopupMenusScope popups;
    SelectRecorder recorder;
    // Commands that got past the panes.
    std::vector<int> escaped;
    window.frame->Bind(wxEVT_MENU, [&escaped](wxCommandEvent& event) { escaped.push_back(event.GetId()); });

    // Cut, Copy and Clear carry wx's stock ids in a wx menu.
    const std::vector<std::string> treeMenu = {"135 Add",
                                               "136 Remove",
                                               "137 Move Up",
                                               "138 Move Down",
                                               "-",
                                               std::to_string(wxID_CUT) + " Cut",
                                               std::to_string(wxID_COPY) + " Copy",
                                               std::to_string(wxID_CLEAR) + " Clear"};
    const wxTreeItemId doorItem = tree.FindObject(door->GetId());
    RightClick(tree, ScreenPointOf(tree, doorItem));
    ASSERT_EQ(popups.menus->shown.size(), 1u);
    EXPECT_EQ(popups.menus->shown[0], treeMenu);
    EXPECT_EQ(popups.menus->owners[0], window.project);
    EXPECT_EQ(tree.GetSelection(), doorItem);
    ASSERT_EQ(recorder.selections.size(), 1u);
    EXPECT_EQ(recorder.selections[0], std::set<AObjectId>{door->GetId()});

    // Each chosen command reaches the pane, which takes it and does nothing with it.
    std::vector<int> heard;
    window.project->Bind(wxEVT_MENU,
                         [&heard](wxCommandEvent& event)
                         {
                             heard.push_back(event.GetId());
                             event.Skip();
                         });
    for (int command : {135, 138, int(wxID_CUT), int(wxID_COPY), int(wxID_CLEAR)})
    {
        SCOPED_TRACE(command);
        heard.clear();
        popups.menus->answers.push_back(command);
        RightClick(tree, ScreenPointOf(tree, doorItem));
        EXPECT_EQ(heard, std::vector<int>{command});
    }
    // The classic Cut, Copy and Clear numbers stop at the pane as well.
    for (int command : {57635, 57634, 57632})
    {
        wxCommandEvent classic(wxEVT_MENU, command);
        window.project->GetEventHandler()->ProcessEvent(classic);
    }
    EXPECT_TRUE(escaped.empty());
    EXPECT_EQ(ModelItems(tree), (std::vector<std::string>{"Wall", "Door"}));

    // From the keyboard the selection stays; off the tree, on the toolbar, the tree menu does not show.
    const std::size_t before = popups.menus->shown.size();
    RightClick(tree, wxDefaultPosition);
    EXPECT_EQ(popups.menus->shown.size(), before + 1);
    EXPECT_EQ(tree.GetSelection(), doorItem);
    RightClick(*window.project->GetToolBar(), window.project->GetToolBar()->GetScreenPosition());
    EXPECT_EQ(popups.menus->shown.size(), before + 1);

    // The object pane shows the same menu, owned by itself.
    AuTreeCtrl& objects = window.object->GetTree();
    RightClick(objects, ScreenPointOf(objects, objects.GetGroup(AuTreeCtrl::GroupModels)));
    ASSERT_EQ(popups.menus->shown.size(), before + 2);
    EXPECT_EQ(popups.menus->shown.back(), treeMenu);
    EXPECT_EQ(popups.menus->owners.back(), window.object);
}

TEST(ProjectPanel, OutsideItsModeThePaneStaysEmptyAndFollowsNothing)
{
    ZYM_REQUIRE_WX();
    // The component editor's mask: properties, output and script.
    PanesFrame window(0x2C);
    ASSERT_TRUE(window.created);
    Model model;
    model.Add(L"Wall", true);
    AuView view;
    view.GetView()->SetDocument(&model.document);
    window.Activate(view);
    // Shown by its command later, under the assembly mask, it still has no observers.
    AUISettings::Instance().SetPanels(AssemblyPanes);
    model.Add(L"Roof", false, true);
    EXPECT_TRUE(ModelItems(window.project->GetTree()).empty());
    EXPECT_EQ(window.project->GetCurrentView(), nullptr);
}

} // namespace
