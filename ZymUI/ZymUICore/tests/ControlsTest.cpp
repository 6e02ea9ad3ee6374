// The list, search and web controls on screen: filtering and sorting, the search button, the web
// view over its placeholder.
#include "UICoreTestUtil.h"

#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AuListCtrl.h>
#include <ZymUICore/AuResourceManager.h>
#include <ZymUICore/AuSearchEditBox.h>
#include <ZymUICore/AuWebCtrl.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <chrono>
#include <thread>

namespace ZymUITest
{
namespace
{

// Gives each test a frame of its own, not yet shown, with one panel to hold the controls. The
// tests make controls with new and never delete those that became windows: the panel owns them and
// they go with the frame.
class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "Controls", wxPoint(40, 40), wxSize(320, 260));
        m_pPanel = new wxPanel(m_pFrame);
    }
    void TearDown() override
    {
        // Still null when SetUp ended before it made the frame; TearDown runs all the same.
        if (m_pFrame != nullptr)
            m_pFrame->Destroy();
        // Destroy only queues a top-level window; idle processing deletes it, so no frame is left
        // over for the next test.
        if (wxTheApp != nullptr)
            wxTheApp->ProcessIdle();
    }

    // Numbers the items from 0 in the order given, so {L"Banana", L"apple"} carry 0 and 1. They go
    // straight into the control's own vector, so the row count has to be set afterwards.
    AuListCtrl* MakeList(const std::vector<const wchar_t*>& texts)
    {
        AuListCtrl* list = new AuListCtrl(m_pPanel, wxID_ANY, wxPoint(8, 44), wxSize(300, 170));
        list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 280);
        int data = 0;
        for (const wchar_t* text : texts)
            list->GetItems().push_back({data++, text});
        list->SetItemCount(static_cast<long>(list->GetItems().size()));
        return list;
    }

    wxFrame* m_pFrame = nullptr;
    wxPanel* m_pPanel = nullptr;
};

// The rows on show, as the control answers them.
std::vector<std::wstring> Rows(const AuListCtrl& list)
{
    std::vector<std::wstring> rows;
    for (long i = 0; i < list.GetItemCount(); ++i)
        rows.push_back(list.GetItemText(i).ToStdWstring());
    return rows;
}

// The searches run in order on one list; rows and filter are what it must hold after the last of
// them.
struct SearchCase
{
    const char* name;
    std::vector<const wchar_t*> items;
    std::vector<std::wstring> searches;
    std::vector<std::wstring> rows;
    std::wstring filter;
};

TEST_F(ControlsTest, SearchFiltersCaseSensitivelyAndSortsWithoutCase)
{
    // "b" leaves out Banana, whose B is a capital. "ab" leaves abc and xaby, and "abc" then
    // narrows these to abc.
    const std::vector<const wchar_t*> kFour = {L"Banana", L"xaby", L"apple", L"abc"};
    // A first search without a match still becomes the filter ("A"), while a refinement of an
    // already empty result does not: after "q", searching "qq" leaves "q".
    const SearchCase cases[] = {
        {"lower a keeps both, apple first", {L"Banana", L"apple"}, {L"a"}, {L"apple", L"Banana"}, L"a"},
        {"upper A matches none", {L"Banana", L"apple"}, {L"A"}, {}, L"A"},
        {"empty after ab shows all, sorted",
         kFour,
         {L"ab", L""},
         {L"abc", L"apple", L"Banana", L"xaby"},
         L""},
        {"ab then abc refines", kFour, {L"ab", L"abc"}, {L"abc"}, L"abc"},
        {"a refinement of no rows keeps the filter", kFour, {L"q", L"qq"}, {}, L"q"},
        {"the same text twice", kFour, {L"b", L"b"}, {L"abc", L"xaby"}, L"b"},
    };
    for (const SearchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new list for each case, because a search depends on the filter left by the one before.
        AuListCtrl* list = MakeList(c.items);
        for (const std::wstring& text : c.searches)
            list->Search(text);
        EXPECT_EQ(Rows(*list), c.rows);
        EXPECT_EQ(list->GetFilter(), c.filter);
        list->Destroy();
    }
}

// A refining search tests only the rows left by the one before; any other search tests every item,
// so an item the owner added meanwhile shows only then.
TEST_F(ControlsTest, ARefiningSearchTestsOnlyTheRowsShown)
{
    AuListCtrl* list = MakeList({L"abx", L"zz"});
    list->Search(L"ab");
    ASSERT_EQ(Rows(*list), std::vector<std::wstring>({L"abx"}));
    list->GetItems().push_back({7, L"abc"});
    // "abc" extends "ab", so only abx is tested and the new item stays unseen although it matches.
    list->Search(L"abc");
    EXPECT_TRUE(Rows(*list).empty());
    list->Search(L"b");
    // "b" does not extend the filter, so all three items are tested. The item added last now comes
    // first in the vector too: the search reorders the items themselves.
    EXPECT_EQ(Rows(*list), std::vector<std::wstring>({L"abc", L"abx"}));
    // The owner's integer travels with its text.
    EXPECT_EQ(list->GetItems()[0].m_Data, 7);
}

wxImage ButtonImage(const AuSearchEditBox& box)
{
    return box.GetSearchButton()->GetBitmapLabel().ConvertToImage();
}

// Loaded at 16 by 16, the size the button's image must have too, as SameImage refuses images of
// different sizes.
wxImage ResourceImage(unsigned int id)
{
    return ZymCore::AuResourceManager::Instance().LoadIcon(id, 16).GetBitmap(wxSize(16, 16)).ConvertToImage();
}

// Compares the colour bytes, three to a pixel (768 for 16 by 16), and no alpha. The sizes are
// compared first so that the read stays inside b's data. An image that failed to load equals
// nothing.
bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Simulated input comes back through the event queue a little later, so this handles events for at
// least 200 ms (10 rounds of 20) instead of once.
void Settle()
{
    for (int i = 0; i < 10; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST_F(ControlsTest, SearchBoxButtonShowsItsStateAndClears)
{
    AuSearchEditBox* box = new AuSearchEditBox(m_pPanel, wxID_ANY, "", wxPoint(8, 8), wxSize(200, 30));
    ASSERT_NE(box->GetSearchButton(), nullptr);
    EXPECT_EQ(box->GetSearchButton()->GetId(), 1000);
    const wxImage search = ResourceImage(5031);
    const wxImage clear = ResourceImage(5032);
    ASSERT_FALSE(SameImage(search, clear)) << "the two images must differ for this test";
    EXPECT_TRUE(SameImage(ButtonImage(*box), search));

    box->SetValue("bolt");
    EXPECT_TRUE(SameImage(ButtonImage(*box), search)) << "only UpdateUI changes the image";
    box->UpdateUI();
    EXPECT_TRUE(SameImage(ButtonImage(*box), clear));

    // A real click on the button, which lies over the box's right end.
    ShowAndSettle(*m_pFrame);
    // Read only after the frame is shown and settled, since the mouse moves in screen coordinates.
    const wxRect button = box->GetSearchButton()->GetScreenRect();
    EXPECT_TRUE(box->GetScreenRect().Contains(button.GetTopLeft()));
    wxUIActionSimulator mouse;
    mouse.MouseMove(button.GetLeft() + button.GetWidth() / 2, button.GetTop() + button.GetHeight() / 2);
    mouse.MouseClick();
    Settle();
    EXPECT_TRUE(box->IsEmpty());
    // The click empties the box, but the image waits for UpdateUI, as it did after SetValue.
    box->UpdateUI();
    EXPECT_TRUE(SameImage(ButtonImage(*box), search));

    // Moved and resized with the box.
    box->SetSize(20, 100, 150, 26);
    // A square as high as the box, flush with its right end: x is 20 + 150 - 26 = 144. The
    // position is the panel's, not the box's, so the button is a sibling of the box.
    EXPECT_EQ(box->GetSearchButton()->GetRect(), wxRect(20 + 150 - 26, 100, 26, 26));
}

TEST_F(ControlsTest, SearchBoxAndListOnScreen)
{
    AuSearchEditBox* box = new AuSearchEditBox(m_pPanel, wxID_ANY, "a", wxPoint(8, 8), wxSize(300, 30));
    box->UpdateUI();
    AuListCtrl* list = MakeList({L"Banana", L"cherry", L"apple", L"Avocado"});
    // The box does not drive the list here, so the test searches itself. Cherry drops out; Avocado
    // stays for its second, small a.
    list->Search(L"a");
    ShowAndSettle(*m_pFrame);
    // No caret blinking in the box.
    list->SetFocus();
    ShowAndSettle(*m_pFrame);
    ExpectImageNear(CaptureWindow(*m_pPanel), ZymTest::GoldenPath("search_list.png"));
}

TEST_F(ControlsTest, WebViewTakesThePlaceholdersPlaceOnce)
{
    wxStaticText* placeholder = new wxStaticText(m_pPanel, 4020, "web", wxPoint(10, 20), wxSize(200, 120));
    const size_t children = m_pPanel->GetChildren().size();

    AuWebCtrl* missing = new AuWebCtrl();
    EXPECT_FALSE(missing->CreateFromStatic(4999, m_pPanel));
    EXPECT_EQ(m_pPanel->GetChildren().size(), children);
    // No window was created, so no parent owns this object and the test deletes it.
    delete missing;

    AuWebCtrl* web = new AuWebCtrl();
    ASSERT_TRUE(web->CreateFromStatic(4020, m_pPanel));
    EXPECT_EQ(web->GetParent(), m_pPanel);
    EXPECT_EQ(web->GetId(), 4020);
    EXPECT_EQ(web->GetRect(), placeholder->GetRect());
    EXPECT_TRUE(web->IsShown());
    EXPECT_EQ(placeholder->GetRect(), wxRect(10, 20, 200, 120));
    // One child more, not the same number: the placeholder stays in the panel beside the web view,
    // with the same id.
    EXPECT_EQ(m_pPanel->GetChildren().size(), children + 1);

    // A second call answers true but adds no second window.
    EXPECT_TRUE(web->CreateFromStatic(4020, m_pPanel));
    EXPECT_EQ(m_pPanel->GetChildren().size(), children + 1);
    web->SetPage("<p>Parts</p>");
    // Trim(false) strips the left end only.
    EXPECT_EQ(web->ToText().Trim(false), "Parts");
}

// The page never sees a right click, input while Ctrl is held or Backspace.
TEST_F(ControlsTest, WebViewSwallowsRightClicksCtrlAndBackspace)
{
    new wxStaticText(m_pPanel, 4020, "web", wxPoint(10, 20), wxSize(200, 120));
    AuWebCtrl* web = new AuWebCtrl();
    // Bound before the control's own handlers, so these run after them and count what passes.
    int seen = 0;
    web->Bind(wxEVT_RIGHT_DOWN, [&](wxMouseEvent&) { ++seen; });
    web->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent&) { ++seen; });
    ASSERT_TRUE(web->CreateFromStatic(4020, m_pPanel));

    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetEventObject(web);
    web->GetEventHandler()->ProcessEvent(right);
    wxKeyEvent back(wxEVT_KEY_DOWN);
    back.m_keyCode = WXK_BACK;
    web->GetEventHandler()->ProcessEvent(back);
    wxKeyEvent ctrlA(wxEVT_KEY_DOWN);
    ctrlA.m_keyCode = 'A';
    ctrlA.SetControlDown(true);
    web->GetEventHandler()->ProcessEvent(ctrlA);
    EXPECT_EQ(seen, 0);

    wxKeyEvent plainA(wxEVT_KEY_DOWN);
    plainA.m_keyCode = 'A';
    // Shows that the counters do work, so the 0 above means the events were swallowed.
    web->GetEventHandler()->ProcessEvent(plainA);
    EXPECT_EQ(seen, 1);
}

} // namespace
} // namespace ZymUITest
