// The ribbon of the real frame under real X input: a collapsed group's popup closes on Escape, on a
// press outside it and when one of its commands is chosen, gives its buttons back when the window
// grows and takes its tooltips with it; a group's highlight follows the mouse after a click; the script
// pane's Run tool at rest is drawn at full strength; a pane tool's tooltip goes when its command's
// dialog opens.
#include "ProgramTestKit.h"

#include <ZymTestSupport/ShownWindows.h>

#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CPropertiesWnd.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymUICore/ACommandIds.h>

#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/ribbon/toolbar.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

using ZymProgramTest::Frame;

void Settle()
{
    ZymProgramTest::Settle(15, 10);
}

std::vector<wxRibbonPanel*> Groups()
{
    std::vector<wxRibbonPanel*> groups;
    for (wxWindow* child : Frame().GetRibbonBar()->GetPage(0)->GetChildren())
        if (auto* group = dynamic_cast<wxRibbonPanel*>(child))
            groups.push_back(group);
    return groups;
}

wxRibbonPanel* Group(const std::string& label)
{
    for (wxRibbonPanel* group : Groups())
        if (group->GetLabel() == label)
            return group;
    return nullptr;
}

void MoveTo(const wxPoint& screen)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    Settle();
}

void ClickAt(const wxPoint& screen)
{
    MoveTo(screen);
    wxUIActionSimulator mouse;
    mouse.MouseClick();
    Settle();
}

wxPoint CentreOf(wxWindow& window)
{
    return window.GetScreenRect().GetPosition() + window.GetSize() / 2;
}

// The screen point of a button or tool of the popup; (-1, -1) when it has none of that id.
wxPoint ButtonInPopup(wxRibbonPanel& popup, int id)
{
    for (wxWindow* child : popup.GetChildren())
    {
        wxRect rect;
        if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(child))
        {
            if (buttons->GetItemById(id))
                rect = buttons->GetItemRect(id);
        }
        else if (auto* tools = dynamic_cast<wxRibbonToolBar*>(child))
        {
            if (tools->FindById(id))
                rect = tools->GetToolRect(id);
        }
        if (!rect.IsEmpty())
            return child->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
    }
    return wxPoint(-1, -1);
}

// The windows the X server shows over all others on its own (menus, tooltips, drag images).
std::set<unsigned long> ShownOverlays()
{
    std::set<unsigned long> shown;
    for (const ZymTest::ShownWindow& window :
         ZymTest::ShownTopLevelWindows(static_cast<Display*>(wxGetX11Display())))
        if (window.overlay)
            shown.insert(window.id);
    return shown;
}

// What the overlay shows: its pixels as the server holds them; an empty image when it is gone.
wxImage OverlayPicture(unsigned long window)
{
    Display* display = static_cast<Display*>(wxGetX11Display());
    XWindowAttributes attributes = {};
    if (!display || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return wxImage();
    XImage* pixels =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!pixels)
        return wxImage();
    wxImage picture(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            picture.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    XDestroyImage(pixels);
    return picture;
}

bool SamePicture(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// The overlays shown now that were not among the earlier ones.
std::set<unsigned long> NewOverlays(const std::set<unsigned long>& earlier)
{
    std::set<unsigned long> added;
    for (unsigned long window : ShownOverlays())
        if (!earlier.count(window))
            added.insert(window);
    return added;
}

// Every button window of the group is shown with room for itself.
bool ShowsItsButtons(wxRibbonPanel& group)
{
    if (group.GetChildren().empty())
        return false;
    for (wxWindow* child : group.GetChildren())
        if (!child->IsShown() || child->GetSize().x < 16 || child->GetSize().y < 16)
            return false;
    return true;
}

class RibbonGroups : public ZymProgramTest::ProgramTest
{
protected:
    void SetUp() override
    {
        SetUpAndLaunch();
        if (SetUpStopped())
            return;
        Frame().SetSize(wxRect(0, 0, 1200, 800));
        ZymUITest::ShowAndSettle(Frame());
        Settle();
    }

    // Narrows the frame until the group folds into its drop-down.
    bool Collapse(wxRibbonPanel& group)
    {
        for (int width = 1100; width >= 300 && !group.IsMinimised(); width -= 50)
        {
            Frame().SetSize(width, 800);
            Settle();
        }
        return group.IsMinimised();
    }
};

TEST_F(RibbonGroups, CollapsedGroupPopupClosesOnEscapeAndOutsidePressAndGivesItsButtonsBack)
{
    wxRibbonPanel* camera = Group("Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(ShowsItsButtons(*camera));
    const int fullWidth = camera->GetSize().x;
    ASSERT_TRUE(Collapse(*camera));

    // Escape closes it.
    ClickAt(CentreOf(*camera));
    ASSERT_NE(camera->GetExpandedPanel(), nullptr);
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    Settle();
    EXPECT_EQ(camera->GetExpandedPanel(), nullptr);

    // So does a press in the output pane or in the view.
    for (wxWindow* outside :
         std::vector<wxWindow*>{Frame().GetPane(CMainFrame::OutputPane), Frame().GetClientWindow()})
    {
        ClickAt(CentreOf(*camera));
        ASSERT_NE(camera->GetExpandedPanel(), nullptr);
        ClickAt(CentreOf(*outside));
        EXPECT_EQ(camera->GetExpandedPanel(), nullptr);
    }

    // Open while the window grows: the group has its buttons back, and again after a further round.
    ClickAt(CentreOf(*camera));
    ASSERT_NE(camera->GetExpandedPanel(), nullptr);
    Frame().SetSize(1200, 800);
    Settle();
    EXPECT_EQ(camera->GetExpandedPanel(), nullptr);
    EXPECT_FALSE(camera->IsMinimised());
    EXPECT_TRUE(ShowsItsButtons(*camera));
    ASSERT_TRUE(Collapse(*camera));
    Frame().SetSize(1200, 800);
    Settle();
    EXPECT_TRUE(ShowsItsButtons(*camera));
    EXPECT_EQ(camera->GetSize().x, fullWidth);
}

TEST_F(RibbonGroups, CommandChosenInACollapsedGroupsPopupRunsAndClosesThePopup)
{
    wxRibbonPanel* camera = Group("Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(Collapse(*camera));
    // A large button and a tool of the view strip, each chosen from the popup in turn.
    const struct
    {
        int command;
        const char* logged;
    } cases[] = {{ZymCore::ACommandIds::FitId, "[Command] Fit"},
                 {ZymCore::ACommandIds::TopViewId, "[Command] TopView"},
                 {ZymCore::ACommandIds::FitId, "[Command] Fit"}};
    for (const auto& chosen : cases)
    {
        SCOPED_TRACE(chosen.logged);
        ClickAt(CentreOf(*camera));
        wxRibbonPanel* popup = camera->GetExpandedPanel();
        ASSERT_NE(popup, nullptr);
        const wxPoint button = ButtonInPopup(*popup, chosen.command);
        ASSERT_NE(button, wxPoint(-1, -1));
        ClickAt(button);
        EXPECT_EQ(ZymUITest::LastLogLine("[Command] "), chosen.logged);
        EXPECT_EQ(camera->GetExpandedPanel(), nullptr);
        EXPECT_TRUE(camera->IsMinimised());
    }
    // Grown again, the group shows its buttons in place.
    Frame().SetSize(1200, 800);
    Settle();
    EXPECT_TRUE(ShowsItsButtons(*camera));
}

// The popup's buttons go back into the group when it closes: the one the command was chosen on is not
// left drawn under the pointer once the pointer is elsewhere, after the group has its buttons back.
TEST_F(RibbonGroups, ButtonChosenInACollapsedGroupsPopupDropsItsHover)
{
    wxRibbonPanel* camera = Group("Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(Collapse(*camera));
    ClickAt(CentreOf(*camera));
    wxRibbonPanel* popup = camera->GetExpandedPanel();
    ASSERT_NE(popup, nullptr);
    const wxPoint button = ButtonInPopup(*popup, ZymCore::ACommandIds::FitId);
    ASSERT_NE(button, wxPoint(-1, -1));
    ClickAt(button);
    ASSERT_EQ(camera->GetExpandedPanel(), nullptr);
    MoveTo(CentreOf(*Frame().GetClientWindow()));
    Frame().SetSize(1200, 800);
    Settle();
    ASSERT_TRUE(ShowsItsButtons(*camera));
    for (wxWindow* child : camera->GetChildren())
    {
        auto* buttons = dynamic_cast<wxRibbonButtonBar*>(child);
        if (buttons && buttons->GetHoveredItem())
            ADD_FAILURE() << "button " << buttons->GetItemId(buttons->GetHoveredItem()) << " drawn hovered";
    }
}

TEST_F(RibbonGroups, TooltipOfAPopupButtonGoesWithThePopup)
{
    wxRibbonPanel* camera = Group("Camera");
    ASSERT_NE(camera, nullptr);
    // The popup goes as the window grows, or as the button under the tooltip is chosen.
    const struct
    {
        const char* how;
        int button;
        std::function<void()> close;
    } cases[] = {{"window grows", ZymCore::ACommandIds::ContinuousOrbitId,
                  []
                  {
                      Frame().SetSize(1200, 800);
                      Settle();
                  }},
                 {"command chosen", ZymCore::ACommandIds::FitId,
                  []
                  {
                      wxUIActionSimulator mouse;
                      mouse.MouseClick();
                      Settle();
                  }}};
    for (const auto& way : cases)
    {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(Collapse(*camera));
        ClickAt(CentreOf(*camera));
        wxRibbonPanel* popup = camera->GetExpandedPanel();
        ASSERT_NE(popup, nullptr);
        const std::set<unsigned long> before = ShownOverlays();

        // The mouse rests on the button until its tooltip shows (GTK waits half a second).
        const wxPoint button = ButtonInPopup(*popup, way.button);
        ASSERT_NE(button, wxPoint(-1, -1));
        MoveTo(button - wxPoint(3, 0));
        MoveTo(button);
        std::set<unsigned long> tooltip;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tooltip.empty() && std::chrono::steady_clock::now() < until)
        {
            Settle();
            tooltip = NewOverlays(before);
        }
        ASSERT_FALSE(tooltip.empty()) << "no tooltip showed over the button";
        // Once it is drawn in full.
        Settle();
        std::vector<wxImage> shown;
        for (unsigned long window : tooltip)
            shown.push_back(OverlayPicture(window));

        way.close();
        EXPECT_EQ(camera->GetExpandedPanel(), nullptr);
        // Still there a while later, it would be drawn over whatever comes next. (The toolkit may show
        // the tooltip of what now lies under the pointer in the same window.)
        for (int i = 0; i < 10; ++i)
            Settle();
        for (unsigned long window : NewOverlays(before))
            for (const wxImage& picture : shown)
                EXPECT_FALSE(SamePicture(OverlayPicture(window), picture))
                    << "the closed popup's tooltip is still shown";
    }
}

TEST_F(RibbonGroups, GroupHighlightEndsWhenTheMouseLeavesAfterAClick)
{
    wxRibbonPanel* camera = Group("Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(camera->GetChildren().empty());
    wxWindow* buttons = camera->GetChildren().front();
    // The first button of the group, near the bar's left edge.
    ClickAt(buttons->ClientToScreen(wxPoint(10, buttons->GetSize().y / 2)));
    EXPECT_TRUE(camera->IsHovered());
    MoveTo(CentreOf(*Frame().GetClientWindow()));
    EXPECT_FALSE(camera->IsHovered());
    for (wxRibbonPanel* group : Groups())
        EXPECT_FALSE(group->IsHovered()) << group->GetLabel();
}

TEST_F(RibbonGroups, TooltipOfAPaneToolGoesWhenItsDialogOpens)
{
    auto* properties = dynamic_cast<CPropertiesWnd*>(Frame().GetPane(CMainFrame::PropertiesPane));
    ASSERT_NE(properties, nullptr);
    wxToolBar* tools = properties->GetToolBar();
    tools->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(tools->GetToolEnabled(CPropertiesWnd::ID_PARAMETER_MANAGER));

    // The pointer walks along the toolbar until it is over the Parameters tool.
    int under = wxID_ANY;
    tools->Bind(wxEVT_TOOL_ENTER, [&under](wxCommandEvent& event) { under = event.GetInt(); });
    const wxRect strip = tools->GetScreenRect();
    wxPoint tool(-1, -1);
    for (int x = strip.x + 2; x < strip.GetRight() && tool.x < 0; x += 4)
    {
        MoveTo(wxPoint(x, strip.y + strip.height / 2));
        if (under == CPropertiesWnd::ID_PARAMETER_MANAGER)
            tool = wxPoint(x + 4, strip.y + strip.height / 2);
    }
    ASSERT_GE(tool.x, 0) << "the pointer met no Parameters tool";

    // It rests there until the tooltip shows.
    const std::set<unsigned long> before = ShownOverlays();
    MoveTo(tool);
    std::set<unsigned long> tooltip;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tooltip.empty() && std::chrono::steady_clock::now() < until)
    {
        Settle();
        tooltip = NewOverlays(before);
    }
    ASSERT_FALSE(tooltip.empty()) << "no tooltip showed over the tool";
    Settle();
    std::vector<wxImage> shown;
    for (unsigned long window : tooltip)
        shown.push_back(OverlayPicture(window));

    // The click opens the parameter manager; a while after it is up, what the screen shows is read and
    // the dialog cancelled.
    bool dialogSeen = false;
    bool tooltipStayed = false;
    int ticks = 0;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   wxDialog* dialog = nullptr;
                   for (wxWindow* window : wxTopLevelWindows)
                       if (auto* modal = dynamic_cast<wxDialog*>(window))
                           if (modal->IsModal())
                               dialog = modal;
                   if (!dialog || ++ticks < 20)
                       return;
                   dialogSeen = true;
                   for (unsigned long window : NewOverlays(before))
                       for (const wxImage& picture : shown)
                           tooltipStayed = tooltipStayed || SamePicture(OverlayPicture(window), picture);
                   watch.Stop();
                   dialog->EndModal(wxID_CANCEL);
               });
    watch.Start(50);
    wxUIActionSimulator mouse;
    mouse.MouseClick();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!dialogSeen && std::chrono::steady_clock::now() < end)
        ZymProgramTest::Settle(2, 10);
    watch.Stop();
    ASSERT_TRUE(dialogSeen) << "the parameter manager did not open";
    EXPECT_FALSE(tooltipStayed) << "the tool's tooltip stayed drawn over the pane under the dialog";
}

TEST_F(RibbonGroups, RunToolAtRestIsDrawnAtFullStrength)
{
    auto* script = dynamic_cast<CScriptPanel*>(Frame().GetPane(CMainFrame::ScriptPane));
    ASSERT_NE(script, nullptr);
    const wxToolBarToolBase* run = script->GetToolBar()->FindById(CScriptPanel::ID_RUN);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->IsEnabled());
    const wxImage image = run->GetNormalBitmap().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // A pale picture has no dark outline and no strong colour: a disabled tool's look.
    int darkest = 255;
    int strongest = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128)
                continue;
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            darkest = std::min(darkest, (r * 299 + g * 587 + b * 114) / 1000);
            strongest = std::max(strongest, std::max({r, g, b}) - std::min({r, g, b}));
        }
    EXPECT_LT(darkest, 80);
    EXPECT_GT(strongest, 60);
}

} // namespace
