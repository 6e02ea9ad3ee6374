// The ribbon of the real frame under real X input: a collapsed group's popup closes on Escape and on a
// press outside it and gives its buttons back when the window grows; a group's highlight follows the
// mouse after a click; the script pane's Run tool at rest is drawn at full strength.
#include "ProgramTestKit.h"

#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymDataUI/AuPanelToolBar.h>

#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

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
