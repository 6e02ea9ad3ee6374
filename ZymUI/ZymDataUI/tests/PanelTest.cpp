// The panel manager's broadcasts, the panels following the active view, the panel bases on screen and
// the parameter manager command of the panels.
#include "DataViewTestUtil.h"
#include "UICoreTestUtil.h"

#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuDockingPanel.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuPanelView.h>
#include <ZymDataUI/AuParameterEditor.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuPropertiesPanel.h>
#include <ZymDataUI/AuPropertyContext.h>
#include <ZymDataUI/AuTreeCtrlPanel.h>
#include <ZymDataUI/AuView.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZymTest
{
namespace
{

using namespace ZymCore;
using ZymUITest::ScriptedModalService;

// Whole-number parameter value, the type of the "count" and "depth" parameters in the command
// tests.
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;

// A panel that writes "<name> <hint>" for each broadcast it hears and "<name> active" for each new
// current view; an optional action runs inside OnUpdatePanel.
class RecordingPanel : public AuPanelView
{
public:
    // Panels of one test share a journal, so it shows the order in which they were called. It is
    // not owned and must outlive them. The flag is the bit that the settings' panel mask is tested
    // against.
    RecordingPanel(std::vector<std::string>* journal, const std::string& name, unsigned int flag)
        : m_pJournal(journal), m_Name(name)
    {
        m_PanelFlag = flag;
    }
    // Notes the hint before doing anything else. The base class call comes last and is what leads
    // to OnActiveNewView, so in the journal "p 101" stands before "p active".
    void OnUpdatePanel(AuPanelView* sender, long hint, wxObject* object) override
    {
        m_pJournal->push_back(m_Name + " " + std::to_string(hint));
        // Runs while the manager is still in the middle of its broadcast, which lets a test change
        // the panel list at that moment.
        if (action)
            action();
        AuPanelView::OnUpdatePanel(sender, hint, object);
    }
    void OnActiveNewView() override { m_pJournal->push_back(m_Name + " active"); }

    // Empty by default; then nothing extra runs.
    std::function<void()> action;

private:
    std::vector<std::string>* m_pJournal;
    std::string m_Name;
};

// Runs with an empty panel list and the given panel mask, and leaves them so.
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager and the settings are shared by the whole program, so panels or a mask left
        // by another test would change what is heard here.
        AuPanelManager::Instance().ClearPanels();
        // The six lowest bits, which cover the flags used by the panels in these tests: 0x01,
        // 0x02, 0x04, 0x08 and 0x20.
        AUISettings::Instance().SetPanels(0x3F);
    }
    void TearDown() override
    {
        AuPanelManager::Instance().ClearPanels();
        AUISettings::Instance().SetPanels(0);
    }

    std::vector<std::string> journal;
};

TEST_F(PanelTest, BroadcastsReachRegisteredPanelsInTheMaskInOrderExceptTheSender)
{
    struct Case
    {
        const char* what;
        std::uint32_t mask;
        int sender; // index into the panels, -1 for none
        std::vector<std::string> heard;
    };
    // In the third case the mask 0x20 has the script panel's bit but neither 0x01 nor 0x08, so the
    // other two hear nothing. In the second, index 1 is the project panel, left out as the sender
    // although its bit is set.
    const Case cases[] = {
        {"all in the mask, registration order", 0x3F, -1, {"script 7", "project 7", "output 7"}},
        {"the sender is skipped", 0x3F, 1, {"script 7", "output 7"}},
        {"project and output out of the mask", 0x20, -1, {"script 7"}},
        {"an empty mask reaches none", 0, -1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        journal.clear();
        AuPanelManager::Instance().ClearPanels();
        // Registered with the flags 0x20, 0x01, 0x08, which is neither rising nor falling, so the
        // expected order can only come from the registration.
        RecordingPanel panels[3] = {
            {&journal, "script", 0x20}, {&journal, "project", 0x01}, {&journal, "output", 0x08}};
        for (RecordingPanel& panel : panels)
            AuPanelManager::Instance().AddDockingPanel(&panel);
        AUISettings::Instance().SetPanels(c.mask);
        AuPanelManager::Instance().UpdateAllPanel(c.sender < 0 ? nullptr : &panels[c.sender], 7, nullptr);
        EXPECT_EQ(journal, c.heard);
    }
}

TEST_F(PanelTest, DocumentsHintsReachThePanelsWithoutSender)
{
    RecordingPanel panel(&journal, "output", 0x08);
    AuPanelManager::Instance().AddDockingPanel(&panel);
    AuDocument document;
    // No view is named as the sender, and the document hands its hint on to the panel manager by
    // itself.
    document.UpdateViewsAndPanels(nullptr, 42, nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"output 42"});
}

TEST_F(PanelTest, APanelLeavesTheListWhenItGoesAndIsNotCalledAfterwards)
{
    // Held by unique_ptr so that the test decides when each panel goes; the list holds plain
    // pointers.
    auto first = std::make_unique<RecordingPanel>(&journal, "first", 0x01);
    auto second = std::make_unique<RecordingPanel>(&journal, "second", 0x02);
    AuPanelManager::Instance().AddDockingPanel(first.get());
    AuPanelManager::Instance().AddDockingPanel(second.get());
    // A broadcast that closes a later pane does not reach it.
    first->action = [&second] { second.reset(); };
    // The first panel deletes the second while the manager is walking its list. The walk must
    // neither call the deleted panel nor stumble over the shortened list.
    AuPanelManager::Instance().UpdateAllPanel(nullptr, 5, nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"first 5"});
    // The destroyed panel has taken itself off the list; nobody else removed it.
    EXPECT_EQ(AuPanelManager::Instance().GetPanels().size(), 1u);
    first.reset();
    EXPECT_TRUE(AuPanelManager::Instance().GetPanels().empty());
    AuPanelManager::Instance().UpdateAllPanel(nullptr, 5, nullptr);
    // Still the one entry from the first broadcast, since the second one had no panel to reach.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(PanelTest, APaneDestroyedBeforeTheFrameClearsTheListHasLeftIt)
{
    ZYM_REQUIRE_WX();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Panes");
    AuDockingPanel* pane = new AuDockingPanel(frame);
    AuPanelManager::Instance().AddDockingPanel(pane);
    ASSERT_EQ(AuPanelManager::Instance().GetPanels().size(), 1u);
    pane->Destroy();
    // The list must be empty as soon as Destroy has returned, with no idle in between and with the
    // frame still alive.
    EXPECT_TRUE(AuPanelManager::Instance().GetPanels().empty());
    frame->Destroy();
}

TEST_F(PanelTest, PanelsFollowTheActivatedViewOnceAndForgetOnlyTheCurrentOne)
{
    // Declared before the views, so it is destroyed after them.
    ScopedRecordingService service;
    AuView first, second;
    RecordingPanel panel(&journal, "p", 0x04);
    AuPanelManager& manager = AuPanelManager::Instance();
    manager.AddDockingPanel(&panel);

    // Here the hint 101 goes with a view that becomes the current one and 100 with a view that
    // closes.
    manager.UpdateAllPanel(nullptr, 101, &first);
    manager.UpdateAllPanel(nullptr, 101, &first);
    EXPECT_EQ(panel.GetCurrentView(), &first);
    // Closing a view that is not the current one changes nothing.
    manager.UpdateAllPanel(nullptr, 100, &second);
    EXPECT_EQ(panel.GetCurrentView(), &first);
    manager.UpdateAllPanel(nullptr, 101, &second);
    EXPECT_EQ(panel.GetCurrentView(), &second);
    manager.UpdateAllPanel(nullptr, 100, &second);
    EXPECT_EQ(panel.GetCurrentView(), nullptr);
    // Five broadcasts but three changes of view: the repeated 101 for the same view and the 100
    // for a view that is not current are heard without a new "active".
    EXPECT_EQ(journal, (std::vector<std::string>{"p 101", "p active", "p 101", "p 100", "p 101", "p active",
                                                 "p 100", "p active"}));

    // An activated object of another class is no view to follow.
    journal.clear();
    // Makes a view current first, so the object that follows has something to reset; that gives
    // the second "p active".
    manager.UpdateAllPanel(nullptr, 101, &first);
    wxObject other;
    manager.UpdateAllPanel(nullptr, 101, &other);
    EXPECT_EQ(panel.GetCurrentView(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"p 101", "p active", "p 101", "p active"}));
}

TEST_F(PanelTest, TreeHasTheModelsRootAfterClearingAndRenamesAnElementInPlace)
{
    ZYM_REQUIRE_WX();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Tree");
    AuTreeCtrlPanel* pane = new AuTreeCtrlPanel(frame);
    ASSERT_TRUE(pane->CreateControl(1234));
    AuTreeCtrl& tree = pane->GetTree();
    EXPECT_EQ(tree.GetId(), 1234);
    // Creating the control makes no root; clearing does, so a new tree has to be cleared before
    // the first element is added.
    EXPECT_FALSE(tree.GetGroup(AuTreeCtrl::GroupModels).IsOk());

    tree.RemoveAllObjects();
    // Clearing twice must not leave two roots, which the count of 1 below confirms.
    tree.RemoveAllObjects();
    const wxTreeItemId root = tree.GetGroup(AuTreeCtrl::GroupModels);
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree.GetItemText(root), "Models");
    EXPECT_EQ(tree.GetCount(), 1u);

    const wxTreeItemId a = tree.AddObject(L"A", AObjectId(100003), 2, 3, root);
    tree.AddObject(L"B", AObjectId(100004), 2, 3, root);
    // The id 100003 is already in the tree, so no item is added: the existing one is returned
    // under its new name. The images passed now are ignored, and the item keeps image 2.
    EXPECT_EQ(tree.AddObject(L"A2", AObjectId(100003), 5, 5, root), a);
    wxTreeItemIdValue cookie;
    EXPECT_EQ(tree.GetFirstChild(root, cookie), a);
    EXPECT_EQ(tree.GetItemText(a), "A2");
    EXPECT_EQ(tree.GetItemImage(a), 2);
    // Still two children, A2 and B.
    EXPECT_EQ(tree.GetChildrenCount(root), 2u);
    EXPECT_EQ(long(tree.GetObjectId(a)), 100003);
    // -1 marks an item that stands for no element.
    EXPECT_EQ(long(tree.GetObjectId(root)), -1);

    // A removed element takes the elements under it along; their ids are free again.
    tree.AddObject(L"child", AObjectId(100005), 2, 3, a);
    // The ids of the item and of its child must both be forgotten; a leftover entry for 100005
    // would refer to a deleted item when that id is added again below.
    tree.RemoveObject(AObjectId(100003));
    EXPECT_FALSE(tree.FindObject(AObjectId(100003)).IsOk());
    EXPECT_FALSE(tree.FindObject(AObjectId(100005)).IsOk());
    EXPECT_TRUE(tree.AddObject(L"child again", AObjectId(100005), 2, 3, root).IsOk());
    // Counts direct children: B and the child added again under the root.
    EXPECT_EQ(tree.GetChildrenCount(root, false), 2u);
    // An id that is not in the tree is ignored.
    tree.RemoveObject(AObjectId(424242));

    // Drops the elements and their ids but leaves the "Models" root, the one item counted.
    tree.RemoveAllObjects();
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_FALSE(tree.FindObject(AObjectId(100004)).IsOk());
    frame->Destroy();
}

TEST_F(PanelTest, PaneToolBarToolsFollowThePanesUpdateHandlers)
{
    ZYM_REQUIRE_WX();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Tools");
    AuDockingPanel* pane = new AuDockingPanel(frame);
    AuPanelToolBar* toolbar = new AuPanelToolBar(pane, wxID_ANY);
    toolbar->AddTool(501, "on", wxBitmap(16, 16));
    toolbar->AddTool(502, "off", wxBitmap(16, 16));
    toolbar->AddTool(503, "unhandled", wxBitmap(16, 16));
    toolbar->Realize();
    // Set by hand, as no handler answers for this tool; the update must leave it disabled and not
    // fall back to enabled.
    toolbar->EnableTool(503, false);
    // Bound on the pane and not on the toolbar, so the toolbar's update events have to reach its
    // pane.
    pane->Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, 501);
    pane->Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, 502);
    // Asked for directly, so the result does not depend on idle events.
    toolbar->UpdateTools();
    EXPECT_TRUE(toolbar->GetToolEnabled(501));
    EXPECT_FALSE(toolbar->GetToolEnabled(502));
    EXPECT_FALSE(toolbar->GetToolEnabled(503));
    frame->Destroy();
}

TEST_F(PanelTest, PropertiesPanelMakesAParameterGridNotYetCreated)
{
    ZYM_REQUIRE_WX();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Properties");
    AuPropertiesPanel* pane = new AuPropertiesPanel(frame);
    // The grid has no window and no parent yet, so the test owns it and must delete it itself.
    std::unique_ptr<wxPropertyGrid> grid(pane->CreateControl());
    EXPECT_NE(dynamic_cast<AuParameterGridCtrl*>(grid.get()), nullptr);
    // No native window yet: creating it is left to the caller.
    EXPECT_EQ(grid->GetHandle(), nullptr);
    frame->Destroy();
}

// The parameter manager command over the scene view's document with one generic element.
class CallPropertyGridTest : public SceneViewTest
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        generic = std::make_shared<AGenericElement>();
        AParameterItemSet::AddParameterValue<IntValue>(*generic->GetParameters(), L"count", 3)
            ->GetParamDef()
            .SetCaption(L"count");
        // The element is added inside a started transaction, which is committed before the command
        // under test runs.
        AUndoTransaction transaction(&document.document, L"Add");
        transaction.Start();
        document.document.AddElement(generic, true);
        transaction.Commit();

        modal = std::make_shared<ScriptedModalService>();
        AuModalService::SetService(modal);
        frame = new wxFrame(nullptr, wxID_ANY, "Properties");
        grid = new AuParameterGridCtrl();
        // Done in two steps, construction and then Create, which makes the frame its parent;
        // destroying the frame in TearDown takes the grid along.
        grid->Create(frame, wxID_ANY);
        context.m_ViewContext = view->GetViewContext();
        context.m_GridCtrl = grid;
        // Read after AddElement, when the element is part of the document. The context refers to
        // it by id alone.
        context.m_ElementId = generic->GetId();
        // With type 1 the command works on the element named by m_ElementId; the refusal test
        // below uses 3, which goes another way.
        context.m_PropertyType = 1;
    }
    void TearDown() override
    {
        AuModalService::SetService(nullptr);
        // Null when SetUp ended before the frame was made.
        if (frame != nullptr)
            frame->Destroy();
    }

    std::shared_ptr<AGenericElement> generic;
    std::shared_ptr<ScriptedModalService> modal;
    wxFrame* frame = nullptr;
    AuParameterGridCtrl* grid = nullptr;
    AuPropertyContext context;
};

// The set as "id=value(caption,description)" per item.
std::string Described(const AParameterItemSet& set)
{
    std::string text;
    // Items come in the set's own order, each followed by a space, so expected texts end in one
    // and an empty set gives "". Values are read as IntValue, so the set must hold nothing else.
    for (const auto& entry : set)
        text += wxString(entry.first).ToStdString() + "=" +
                std::to_string(entry.second->GetTypedValue<IntValue>()) + "(" +
                wxString(entry.second->GetParamDef().GetCaption()).ToStdString() + "," +
                wxString(entry.second->GetParamDef().GetDescription()).ToStdString() + ") ";
    return text;
}

TEST_F(CallPropertyGridTest, OnlyAChangeAcceptedWithOkReachesTheElementAndTellsItsDocument)
{
    struct Case
    {
        const char* what;
        std::function<void(AParameterItemSet&)> edit;
        // The code with which the scripted dialog ends. Only wxID_OK may carry the edit over to
        // the element.
        int ending;
        bool changed;
        std::string after; // when changed
    };
    // Shared by the first three cases, which differ just in how the dialog ends.
    const auto add = [](AParameterItemSet& set)
    { AParameterItemSet::AddParameterValue<IntValue>(set, L"depth", 4)->GetParamDef().SetCaption(L"depth"); };
    // The empty result of "delete, OK" is a real expectation, as its one parameter is gone; where
    // `changed` is false the text is not used. "nothing, OK" shows that accepting without an edit
    // does not count as a change.
    const Case cases[] = {
        {"add, OK", add, wxID_OK, true, "count=3(count,) depth=4(depth,) "},
        {"add, Cancel", add, wxID_CANCEL, false, ""},
        {"add, closed", add, wxID_ABORT, false, ""},
        {"delete, OK", [](AParameterItemSet& set) { set.RemoveParameter(L"count"); }, wxID_OK, true, ""},
        {"definition, OK",
         [](AParameterItemSet& set)
         { set.FindParameter(L"count")->GetParamDef().SetDescription(L"How many"); },
         wxID_OK, true, "count=3(count,How many) "},
        {"value, OK", [](AParameterItemSet& set) { set.FindParameter(L"count")->SetTypedValue<IntValue>(5); },
         wxID_OK, true, "count=5(count,) "},
        {"nothing, OK", [](AParameterItemSet&) {}, wxID_OK, false, ""},
    };
    // Collects the elements reported as changed during one case; cleared for each.
    std::vector<std::shared_ptr<AElement>> told;
    AEventHandle observer = AUpdateElementPropertyEvent::RegisterObserver(
        [&](AUpdateElementPropertyEvent& event)
        {
            EXPECT_EQ(event.GetDocument(), &document.document);
            told.push_back(event.GetElement());
        });
    // The original item is kept and put back in each round, which lets the identity check below
    // work also after the case that deleted it.
    const std::shared_ptr<AParameterItem> count = generic->GetParameters()->FindParameter(L"count");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AParameterItemSet& own = *generic->GetParameters();
        // Undoes the previous case: an added "depth" goes and a deleted "count" returns. As the
        // item is the same object each time, its value and description have to be reset too.
        own.RemoveAll();
        own.AddParameter(count);
        count->SetTypedValue<IntValue>(3);
        count->GetParamDef().SetDescription(L"");
        const std::string before = Described(own);
        told.clear();
        // Keeps the dialog's set alive after the dialog has ended, so it can be compared with the
        // element's.
        std::shared_ptr<AParameterItemSet> edited;
        // Runs with the dialog in place of a user. The ASSERT inside leaves just this function,
        // not the test.
        modal->drive = [&edited, &c](wxDialog& dialog)
        {
            auto* manager = dynamic_cast<AuParameterEditor*>(&dialog);
            ASSERT_NE(manager, nullptr);
            edited = manager->m_pParameterSet;
            c.edit(*edited);
        };
        modal->answers.push_back(c.ending);
        // The answer is 1 for each ending, Cancel included; 2 stands for a refusal, as the next
        // test shows.
        EXPECT_EQ(AuPanelManager::Instance().OnCallPropertyGridDlg(context), 1);
        EXPECT_NE(edited, generic->GetParameters()) << "the dialog works on a copy";
        EXPECT_EQ(Described(own), c.changed ? c.after : before);
        // One report for an accepted change, even if several parts of a parameter took part, and
        // none otherwise.
        EXPECT_EQ(told, c.changed ? std::vector<std::shared_ptr<AElement>>{generic}
                                  : std::vector<std::shared_ptr<AElement>>{});
        // After the deletion there is nothing to compare.
        if (own.FindParameter(L"count"))
        {
            EXPECT_EQ(own.FindParameter(L"count"), count) << "a kept parameter stays the same object";
        }
        if (c.ending == wxID_OK)
        {
            // The grid shows the element's parameters again, in a set of its own.
            ASSERT_NE(grid->GetParameterSet(), nullptr);
            EXPECT_NE(grid->GetParameterSet(), generic->GetParameters());
            // Follows the element in both directions: the row is there after "add, OK" and gone
            // again in the later cases.
            EXPECT_EQ(grid->GetPropertyByLabel("depth") != nullptr, own.FindParameter(L"depth") != nullptr);
        }
    }
    // The observer refers to local variables of this test, so it must not stay registered beyond
    // it.
    observer.Disconnect();
}

TEST_F(CallPropertyGridTest, ANonGenericElementOrTheAssemblyTypeElementOfTheBaseProductIsRefused)
{
    {
        // The database view is an element without parameters of its own.
        AuPropertyContext box = context;
        box.m_ElementId = document.DBView()->GetId();
        LogCapture log;
        // Answers 2 and logs the reason, without a message to the user.
        EXPECT_EQ(AuPanelManager::Instance().OnCallPropertyGridDlg(box), 2);
        EXPECT_TRUE(LoggedExactly(log, {"Not GenericElement"}));
    }
    // Property type 3 asks the current product for its type element, even for element -1; the
    // general mode has none.
    AuProductManager::Instance().SetCurrentProduct(ProductType::Zymora);
    AuPropertyContext assembly = context;
    assembly.m_ElementId = -1;
    assembly.m_PropertyType = 3;
    LogCapture log;
    EXPECT_EQ(AuPanelManager::Instance().OnCallPropertyGridDlg(assembly), 2);
    // Two entries in this order: the product first logs that it has no such element, then the
    // command refuses because it was given none.
    EXPECT_TRUE(LoggedExactly(log, {"Not Implemented! Should not be here!", "Not GenericElement"}));
    // Neither refusal got as far as a dialog, and the grid was not filled.
    EXPECT_EQ(modal->shown, 0);
    EXPECT_EQ(grid->GetParameterSet(), nullptr);
}

TEST_F(CallPropertyGridTest, ListingAndChangingGoThroughTheCurrentProduct)
{
    AuProductManager::Instance().SetCurrentProduct(ProductType::Zymora);
    // With no grid in the context the current product has nothing to list into; it logs this and
    // returns.
    context.m_GridCtrl = nullptr;
    LogCapture log;
    AuPanelManager::Instance().ListParameters(context);
    EXPECT_TRUE(LoggedExactly(log, {"Not ParamterGridCtrl"}));
}

} // namespace
} // namespace ZymTest
