// The ribbon panels on screen: titles, buttons, clicks sent on as menu commands, update-UI states.
#include "UICoreTestUtil.h"

#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/ARibbonPanel.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuRibbonButtonBar.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/ribbon/toolbar.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;

// The active view of the frame: records the menu commands that reach it; its update handler checks
// VizEdge and disables Delete, and leaves every other command alone.
class RecordingView : public wxView
{
public:
    RecordingView()
    {
        // The handler does not skip the event, so a command ends its way here and is recorded
        // once, in the order of arrival.
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { commands.push_back(event.GetId()); });
        Bind(wxEVT_UPDATE_UI,
             [](wxUpdateUIEvent& event)
             {
                 // The tests rely on both ids: 6042 must come out checked and 6022 disabled, while
                 // their neighbours 6043 and 6027 show what an untouched command looks like.
                 // Skipping passes the event on as not handled.
                 if (event.GetId() == 6042)
                     event.Check(true);
                 else if (event.GetId() == 6022)
                     event.Enable(false);
                 else
                     event.Skip();
             });
    }

    void OnDraw(wxDC*) override {}

    std::vector<int> commands;
};

// The settings of one mode for the length of a test.
class ScopedMasks
{
public:
    // The initialisers read the masks in force before the body overwrites them, so the destructor
    // can put the former values back even when a test ends early on a failed assertion.
    ScopedMasks(std::uint32_t ribbon, std::uint32_t panels)
        : m_Ribbon(AUISettings::Instance().GetRibbon()), m_Panels(AUISettings::Instance().GetPanels())
    {
        AUISettings::Instance().SetRibbon(ribbon);
        AUISettings::Instance().SetPanels(panels);
    }
    ~ScopedMasks()
    {
        AUISettings::Instance().SetRibbon(m_Ribbon);
        AUISettings::Instance().SetPanels(m_Panels);
    }

private:
    std::uint32_t m_Ribbon;
    std::uint32_t m_Panels;
};

// Ten rounds of dispatching and sleeping 20 ms take at least 200 ms, which gives events that come
// late from the window system time to arrive and be handled. Passing true keeps a nested Yield
// from being reported as an error.
void Settle()
{
    for (int i = 0; i < 10; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Moves the real pointer, so the target must be visible on screen and the point given in screen
// coordinates. Settling before the return lets callers check the result of the click at once.
void ClickAt(const wxPoint& screen)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    mouse.MouseClick();
    Settle();
}

// The ids of the bar's buttons in order; 0 for a separator of a tool bar.
void CollectIds(wxWindow* bar, std::vector<int>& ids)
{
    // Ids are appended, so calls for several bars of one panel build one list. A window of another
    // kind adds nothing.
    if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(bar))
        for (size_t i = 0; i < buttons->GetButtonCount(); ++i)
            ids.push_back(buttons->GetItemId(buttons->GetItem(i)));
    else if (auto* tools = dynamic_cast<wxRibbonToolBar*>(bar))
        for (size_t i = 0; i < tools->GetToolCount(); ++i)
        {
            wxRibbonToolBarToolBase* tool = tools->GetToolByPos(i);
            ids.push_back(tool ? tools->GetToolId(tool) : 0);
        }
}

class RibbonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        m_pManager = new wxDocManager();
        m_pFrame =
            new wxDocParentFrame(m_pManager, nullptr, wxID_ANY, "Ribbon", wxPoint(0, 40), wxSize(1280, 160));
        m_pRibbon = new wxRibbonBar(m_pFrame, wxID_ANY);
        m_pPage = new wxRibbonPage(m_pRibbon, wxID_ANY, "View");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_pRibbon, 0, wxEXPAND);
        m_pFrame->SetSizer(sizer);
        m_pView = new RecordingView();
        // The document frame offers its events to the manager's active view first, which is how
        // menu commands raised in the ribbon reach the recording view.
        m_pManager->ActivateView(m_pView);
    }

    void TearDown() override
    {
        // The manager is still null if SetUp returned before making it, and then there is nothing
        // to take down.
        if (!m_pManager)
            return;
        // The view is deactivated before it is deleted, so the manager keeps no pointer to it.
        // Destroy puts off the deletion of the frame until events are processed, hence the Settle
        // before the manager, which the frame refers to, is deleted.
        m_pManager->ActivateView(m_pView, false);
        delete m_pView;
        m_pFrame->Destroy();
        Settle();
        delete m_pManager;
    }

    // The four panels in the order the main frame loads them.
    void LoadPanels()
    {
        ARibbonPanel panels;
        panels.SetRibbonBar(m_pRibbon);
        panels.LoadEditorPanel(m_pPage);
        panels.LoadCameraPanel(m_pPage);
        panels.LoadStylePanel(m_pPage);
        panels.LoadWindowPanel(m_pPage);
        // Realize works out the layout of the added panels, so it follows the loading; Layout then
        // lets the sizer fit the bar into the frame.
        m_pRibbon->Realize();
        m_pFrame->Layout();
    }

    std::vector<wxRibbonPanel*> Panels() const
    {
        // Children come in the order they were created, so the positions in the result match the
        // loading order.
        std::vector<wxRibbonPanel*> panels;
        for (wxWindow* child : m_pPage->GetChildren())
            if (auto* panel = dynamic_cast<wxRibbonPanel*>(child))
                panels.push_back(panel);
        return panels;
    }

    // Finds the bar by a command id it holds. The result is null both when no bar has the id and
    // when the bar that has it is not of the type asked for, so callers assert on it before use.
    template <class Bar> Bar* BarWith(int id) const
    {
        for (wxRibbonPanel* panel : Panels())
            for (wxWindow* child : panel->GetChildren())
            {
                std::vector<int> ids;
                CollectIds(child, ids);
                if (std::find(ids.begin(), ids.end(), id) != ids.end())
                    return dynamic_cast<Bar*>(child);
            }
        return nullptr;
    }

    wxDocManager* m_pManager = nullptr;
    wxDocParentFrame* m_pFrame = nullptr;
    wxRibbonBar* m_pRibbon = nullptr;
    wxRibbonPage* m_pPage = nullptr;
    RecordingView* m_pView = nullptr;
};

TEST_F(RibbonTest, AssemblyPanelsShowTheirTitlesAndButtonsAndFollowTheView)
{
    ScopedMasks masks(0x647, 0x2F);
    LoadPanels();

    const std::vector<wxRibbonPanel*> panels = Panels();
    ASSERT_EQ(panels.size(), 4u);
    EXPECT_EQ(panels[0]->GetLabel(), "Edit");
    EXPECT_EQ(panels[1]->GetLabel(), "Camera");
    EXPECT_EQ(panels[2]->GetLabel(), "Style");
    EXPECT_EQ(panels[3]->GetLabel(), "Window");
    std::vector<std::vector<int>> ids;
    // One list is kept per panel, not per bar: the camera panel, for one, holds a button bar with
    // 6003 and a tool bar with 6009, and their ids follow each other in the same list.
    for (wxRibbonPanel* panel : panels)
    {
        ids.emplace_back();
        for (wxWindow* child : panel->GetChildren())
            CollectIds(child, ids.back());
    }
    EXPECT_EQ(ids, (std::vector<std::vector<int>>{
                       {6000, 6020, 6016, 6017, 6021, 6018, 6019, 6031, 6027, 6022, 6052, 6051},
                       {6002, 6001, 6003, 6004, 6005, 6006, 6009, 6010, 6013, 6014, 6011, 6012, 6015},
                       {6046, 6049, 6042, 6043, 6044},
                       {6037, 6036, 6039, 6038, 6048}}));

    ShowAndSettle(*m_pFrame);
    // Keep the pointer off the bar: a hovered button is drawn highlighted.
    wxUIActionSimulator().MouseMove(m_pFrame->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
    Settle();
    Idle();
    auto* edge = BarWith<wxRibbonToolBar>(6042);
    auto* editing = BarWith<AuRibbonButtonBar>(6022);
    ASSERT_TRUE(edge && editing);
    EXPECT_TRUE(edge->GetToolState(6042));
    EXPECT_FALSE(edge->GetToolState(6043));
    EXPECT_FALSE(editing->IsButtonEnabled(6022));
    EXPECT_TRUE(editing->IsButtonEnabled(6027));
    Settle();
    ExpectImageNear(CaptureWindow(*m_pFrame), ZymTest::GoldenPath("ribbon_assembly.png"));

    // A large button and a strip tool, clicked: their commands reach the view as menu commands and
    // the click leaves no checked state behind.
    auto* camera = BarWith<AuRibbonButtonBar>(6003);
    auto* views = BarWith<wxRibbonToolBar>(6009);
    ASSERT_TRUE(camera && views);
    EXPECT_EQ(views->GetToolHelpString(6009), "Front View");
    // The item's rectangle is relative to the bar: its corner plus half its size gives the centre,
    // which is then turned into the screen position ClickAt needs.
    ClickAt(camera->ClientToScreen(camera->GetItemRect(6003).GetPosition() +
                                   camera->GetItemRect(6003).GetSize() / 2));
    ClickAt(views->ClientToScreen(views->GetToolRect(6009).GetPosition() +
                                  views->GetToolRect(6009).GetSize() / 2));
    EXPECT_EQ(m_pView->commands, (std::vector<int>{6003, 6009}));
    // The view's update handler checks 6042 alone, so a checked 6003 or 6009 could come only from
    // the click itself.
    Idle();
    EXPECT_FALSE(camera->IsButtonChecked(6003));
    EXPECT_FALSE(views->GetToolState(6009));
    // A disabled button sends nothing.
    ClickAt(editing->ClientToScreen(editing->GetItemRect(6022).GetPosition() +
                                    editing->GetItemRect(6022).GetSize() / 2));
    // The list still holds just the two earlier commands, so the third click added nothing.
    EXPECT_EQ(m_pView->commands, (std::vector<int>{6003, 6009}));
}

TEST_F(RibbonTest, WithoutAResourceLibraryTheButtonsAreBuiltEmpty)
{
    ARibbonPlan::Panel plan;
    ASSERT_TRUE(ARibbonPlan::PlanPanel(ARibbonPlan::StylePanel, 0x400, 0, plan));
    // Outside every resource scope nothing is found: no title, no text, transparent images.
    wxRibbonPanel* panel = ARibbonPanel::BuildPanel(m_pPage, plan);
    m_pRibbon->Realize();
    EXPECT_EQ(panel->GetLabel(), "");
    // The bar can still be found, because the command ids come from the plan and do not depend on
    // the resources.
    auto* tools = BarWith<wxRibbonToolBar>(6042);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetToolHelpString(6042), "");
}

} // namespace
} // namespace ZymUITest
