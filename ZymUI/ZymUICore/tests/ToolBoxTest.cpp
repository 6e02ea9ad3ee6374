// Toolbox panes on screen: pages from an image strip, buttons added and deleted, clicks reported to
// the owner, the painted modes, and the tabbed arrangement with its scroll buttons.
#include "UICoreTestUtil.h"

#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AuDllObject.h>
#include <ZymUICore/AuResource.h>
#include <ZymUICore/CMFCToolBox.h>
#include <ZymUICore/CMFCToolBoxBar.h>
#include <ZymUICore/CMFCToolBoxButton.h>
#include <ZymUICore/CMFCToolBoxEx.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <memory>
#include <utility>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;

// The test resource library's strip of five 16 px tools.
constexpr unsigned int ToolsStrip = 302;
// Given to the toolbox as its window id and carried by its commands; the frame's handlers use it
// to ignore other menu events.
constexpr int ToolBoxId = 7100;

class ToolBoxTest : public ::testing::Test
{
protected:
    // The library has to be loaded before its handle goes to the resource scope. The tests then
    // name the strip by number alone, without a module.
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        ASSERT_TRUE(dll.LoadLibraryW());
        scope = std::make_unique<ASwitchRes>(dll.GetHandle());
        frame = new wxFrame(nullptr, wxID_ANY, "Toolbox", wxPoint(40, 40), wxSize(220, 420));
        // The frame is the toolbox's parent: it receives the commands.
        frame->Bind(wxEVT_MENU,
                    [this](wxCommandEvent& event)
                    {
                        if (event.GetId() != ToolBoxId)
                            return;
                        // The value -2 marks what was not answered: GetLastClickedTool itself
                        // gives -1 for "nothing clicked", so a -2 in commands means that no
                        // toolbox was set or that the page was not written.
                        int page = -2;
                        const int button = toolBox ? toolBox->GetLastClickedTool(page) : -2;
                        commands.emplace_back(button, page);
                    });
    }
    void TearDown() override
    {
        // Null when SetUp ended before it created the frame.
        if (frame)
            frame->Destroy();
        // Destroy only queues a top-level window for deletion. The idle pass deletes it with its
        // children, while the resource scope is still in place.
        Idle();
        scope.reset();
    }

    // The frame owns the toolbox as its child window, so no test deletes it. The pointer is kept
    // for the command handler, which asks the toolbox what was clicked.
    CMFCToolBoxEx* MakeToolBox()
    {
        toolBox = new CMFCToolBoxEx(frame, ToolBoxId);
        return toolBox;
    }

    // A left click in the middle of the button, as the page receives it.
    static void Click(CMFCToolBoxPage& page, int button)
    {
        // The rectangle is in the page's own coordinates and is empty for a button scrolled out of
        // view. The ASSERT leaves only this helper, not the calling test.
        const wxRect rect = page.GetButton(button)->GetRect();
        ASSERT_FALSE(rect.IsEmpty());
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(rect.GetPosition() + rect.GetSize() / 2);
        down.SetEventObject(&page);
        // Handled before the call returns, so the selection changes at once, while the command to
        // the owner is posted and arrives later.
        page.GetEventHandler()->ProcessEvent(down);
    }

    static void Hover(CMFCToolBoxPage& page, int button)
    {
        const wxRect rect = page.GetButton(button)->GetRect();
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(rect.GetPosition() + rect.GetSize() / 2);
        move.SetEventObject(&page);
        page.GetEventHandler()->ProcessEvent(move);
    }

    // Declared before scope, so it is destroyed after it: the library outlives the scope that uses
    // its handle.
    AuDllObject dll{L"ZymUICoreTestRes.dll"};
    std::unique_ptr<ASwitchRes> scope;
    wxFrame* frame = nullptr;
    // Stays null in the test of the tabbed toolbox, which builds its own.
    CMFCToolBoxEx* toolBox = nullptr;
    std::vector<std::pair<int, int>> commands; // (button, page) read in each command's handler
};

TEST_F(ToolBoxTest, APageHasOneButtonPerImageOfItsStrip)
{
    CMFCToolBoxEx* box = MakeToolBox();
    ASSERT_TRUE(box->AddToolsPage(L"Tools", ToolsStrip, 16, L"Select"));
    CMFCToolBoxPage* page = box->GetPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetButtonCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        // The label text holds one name for five images; the buttons left over get empty labels.
        EXPECT_EQ(page->GetButton(i)->GetLabel(), i == 0 ? L"Select" : L"") << i;
        // Ids count from 1, positions and image indexes from 0.
        EXPECT_EQ(page->GetButton(i)->GetID(), i + 1);
        EXPECT_EQ(page->GetButton(i)->GetImageIndex(), i);
    }
    EXPECT_EQ(box->GetPageNumber(page), 0);

    // A missing strip or a class that is no page adds nothing; out-of-range indexes answer null or false.
    EXPECT_FALSE(box->AddToolsPage(L"Missing", 999, 16, L""));
    EXPECT_FALSE(box->AddToolsPage(L"Not a page", ToolsStrip, 16, L"", wxCLASSINFO(CMFCToolBoxButton)));
    EXPECT_EQ(box->GetPageCount(), 1);
    EXPECT_EQ(box->GetPage(1), nullptr);
    EXPECT_EQ(box->GetPage(-1), nullptr);
    EXPECT_EQ(page->GetButton(5), nullptr);
    EXPECT_FALSE(page->SetSelected(5));
    EXPECT_FALSE(page->DeleteButton(5));
    EXPECT_FALSE(page->DeleteButton(-1));
    EXPECT_FALSE(box->RemoveToolsPage(1));
    EXPECT_TRUE(box->RemoveToolsPage(0));
    EXPECT_EQ(box->GetPageCount(), 0);
}

TEST_F(ToolBoxTest, AddedButtonsTakeNewIdsAndDeletedOnesKeepTheOthersImages)
{
    CMFCToolBoxEx* box = MakeToolBox();
    ASSERT_TRUE(box->AddToolsPage(L"Tools", ToolsStrip, 16, L""));
    CMFCToolBoxPage* page = box->GetPage(0);
    const wxImage strip = AuResource::LoadImage(ToolsStrip);
    // Cuts tool i out of the strip: icon(3) starts at x = 48.
    auto icon = [&](int i) { return wxBitmap(strip.GetSubImage(wxRect(i * 16, 0, 16, 16))); };

    // Also restarts the numbering: the strip's buttons had ids 1 to 5, yet the next one added gets
    // id 1 again.
    page->DeleteAllButons();
    EXPECT_EQ(page->GetButtonCount(), 0);
    // AddButton returns the new button's position, not its id.
    EXPECT_EQ(page->AddButton(L"Square", icon(0)), 0);
    EXPECT_EQ(page->AddButton(L"Disc", icon(1)), 1);
    EXPECT_EQ(page->AddButton(nullptr, icon(2)), 2);
    ASSERT_EQ(page->GetButtonCount(), 3);
    EXPECT_EQ(page->GetButton(0)->GetID(), 1);
    EXPECT_EQ(page->GetButton(1)->GetID(), 2);
    EXPECT_EQ(page->GetButton(2)->GetID(), 3);
    EXPECT_EQ(page->GetButton(2)->GetLabel(), L"");

    // The disc moves up one place and still shows the disc.
    page->SetSelected(2);
    // Removing a button ahead of the selected one clears the selection rather than moving it to
    // position 1.
    ASSERT_TRUE(page->DeleteButton(0));
    EXPECT_EQ(page->GetSelected(), -1);
    ASSERT_EQ(page->GetButtonCount(), 2);
    EXPECT_EQ(page->GetButton(0)->GetLabel(), L"Disc");
    const wxImage shown =
        page->GetImageList()->GetBitmap(page->GetButton(0)->GetImageIndex()).ConvertToImage();
    // The middle pixel of the button's 16 px image is compared with the middle of the strip's
    // second tool, at x = 24. An image index left pointing at the wrong picture would show here.
    EXPECT_EQ(shown.GetRed(8, 8), strip.GetRed(16 + 8, 8));
    EXPECT_EQ(shown.GetGreen(8, 8), strip.GetGreen(16 + 8, 8));
    // Ids stay distinct after a delete.
    page->AddButton(L"Cross", icon(3));
    // Ids 2 and 3 remain, so the new button gets 4. Numbering by count would give 2 + 1 = 3, which
    // is taken. Id 1 is not used again.
    EXPECT_EQ(page->GetButtonByID(4), page->GetButton(2));
    EXPECT_EQ(page->GetButtonByID(1), nullptr);
}

TEST_F(ToolBoxTest, AClickSelectsOnlyOnItsPageAndPostsOneCommand)
{
    CMFCToolBoxEx* box = MakeToolBox();
    for (const wchar_t* title : {L"First", L"Second", L"Third"})
        ASSERT_TRUE(box->AddToolsPage(title, ToolsStrip, 16, L"Select\nMove\nRotate"));
    ShowAndSettle(*frame);
    // Starts at 0 so that the -1 below proves the call wrote it.
    int page = 0;
    EXPECT_EQ(box->GetLastClickedTool(page), -1);
    EXPECT_EQ(page, -1);

    // Selects on another page first, so that the click has a selection to clear.
    ASSERT_TRUE(box->GetPage(0)->SetSelected(1));
    Click(*box->GetPage(2), 2);
    EXPECT_TRUE(commands.empty()); // posted, not sent
    Idle();
    // Delivers the posted command; without it the list would stay empty.
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], std::make_pair(2, 2));
    EXPECT_EQ(box->GetPage(0)->GetSelected(), -1);
    EXPECT_EQ(box->GetPage(2)->GetSelected(), 2);

    // A click on the button already selected posts a command again.
    Click(*box->GetPage(2), 2);
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1], std::make_pair(2, 2));

    // A click beside the buttons changes nothing.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // On the page's lowest pixel row, clear of the buttons.
    down.SetPosition(wxPoint(5, box->GetPage(2)->GetClientSize().y - 1));
    box->GetPage(2)->GetEventHandler()->ProcessEvent(down);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(commands.size(), 2u);
    EXPECT_EQ(box->GetPage(2)->GetSelected(), 2);
}

TEST_F(ToolBoxTest, PagesPaintRowsAndGridWithHoverAndSelection)
{
    CMFCToolBoxEx* box = MakeToolBox();
    ASSERT_TRUE(box->AddToolsPage(L"Rows", ToolsStrip, 16, L"Select\nMove\nRotate\nScale\nMirror"));
    ASSERT_TRUE(box->AddToolsPage(L"Grid", ToolsStrip, 16, L"Select\nMove\nRotate\nScale\nMirror"));
    box->GetPage(1)->SetMode(CMFCToolBoxPage::ToolBoxPageMode_Images);
    // The mode decides the page height, so the pages must be laid out again. With 16 px images,
    // five rows need at least 5 * 20 + 8 = 108 px, and a single grid row 28 + 8 = 36.
    box->AdjustLayout();
    ShowAndSettle(*frame);
    box->GetPage(0)->SetSelected(1);
    // Hover and selection are on different buttons, so the picture shows both states on each page.
    Hover(*box->GetPage(0), 3);
    box->GetPage(1)->SetSelected(2);
    Hover(*box->GetPage(1), 0);
    EXPECT_EQ(box->GetPage(1)->GetToolTipText(), "Select");
    // Lets the new selection and hover be painted before the capture.
    ShowAndSettle(*frame);
    // The grid page is as high as its rows: 180 px give six columns, one row.
    EXPECT_EQ(box->GetPage(1)->GetSize().y, box->GetPage(1)->GetMaxHeight());
    ExpectImageNear(CaptureWindow(*box), ZymTest::GoldenPath("toolbox_modes.png"));
}

TEST_F(ToolBoxTest, TheTabbedArrangementScrollsRowsAndLeavesOtherPages)
{
    auto* tabbed = new CMFCToolBox(frame, ToolBoxId);
    // Low enough that five rows do not fit a tab; the scroll checks below depend on it.
    frame->SetSize(220, 170);
    for (const wchar_t* title : {L"One", L"Two", L"Three"})
        ASSERT_TRUE(tabbed->AddToolsPage(title, ToolsStrip, 16, L"Select\nMove\nRotate\nScale\nMirror"));
    ASSERT_EQ(tabbed->GetPageCount(), 3);
    EXPECT_EQ(tabbed->GetBar()->GetPageText(1), "Two");
    ShowAndSettle(*frame);
    CMFCToolBoxPage* first = tabbed->GetPage(0);
    // Five rows do not fit the tab: rows lie below, none above.
    ASSERT_LT(first->GetClientSize().y, first->GetMaxHeight());
    ASSERT_GE(first->GetRowsBelow(), 1);
    wxButton* up = tabbed->GetScrollButton(true);
    wxButton* down = tabbed->GetScrollButton(false);
    EXPECT_FALSE(up->IsEnabled());
    EXPECT_TRUE(down->IsEnabled());

    // Kept from before the scroll: one row down, the third button must take exactly the place the
    // second had.
    const wxRect second = first->GetButton(1)->GetRect();
    wxCommandEvent press(wxEVT_BUTTON, down->GetId());
    press.SetEventObject(down);
    down->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(first->GetRowOffset(), 1);
    // An empty rectangle is how a button outside the view is reported.
    EXPECT_TRUE(first->GetButton(0)->GetRect().IsEmpty());
    EXPECT_EQ(first->GetButton(2)->GetRect(), second);
    EXPECT_TRUE(up->IsEnabled());

    // Unlike the stacked toolbox, where a click clears the selection on other pages, this one must
    // still be there after the click on the third tab.
    first->SetSelected(0);
    tabbed->GetBar()->SetSelection(2);
    // The third page has to be shown and laid out first, since Click needs a button with a
    // rectangle that is not empty.
    ShowAndSettle(*frame);
    int clicked = 0;
    // Bound after the fixture's handler, so wx tries it first, and without a Skip the event ends
    // here. The test therefore counts for itself instead of reading commands.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { clicked += event.GetId() == ToolBoxId; });
    Click(*tabbed->GetPage(2), 1);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(first->GetSelected(), 0);
    // A value the call never gives, so the 2 below must have been written by it.
    int page = -2;
    EXPECT_EQ(tabbed->GetLastClickedTool(page), 1);
    EXPECT_EQ(page, 2);
}

} // namespace
} // namespace ZymUITest
