// The menu image collection from the shell's resource library and the filing of context menus.
#include <ZymCoreUI/AuContextMenuManager.h>
#include <ZymCoreUI/AuMenuImages.h>

#include "UICoreTestUtil.h"

#include <ZymUICore/AuDllObject.h>
#include <ZymUICore/AuPopupMenuService.h>
#include <ZymUICore/AuResource.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>

#include <string>
#include <vector>

namespace
{

using namespace ZymCore;

// Pixels in which two 16 x 16 pictures differ.
int Differing(const wxImage& a, const wxImage& b)
{
    // The comparisons are joined with || before the sum, so a pixel differing in all three
    // channels counts once and the result runs from 0 to 256. Alpha is not compared, and both
    // images must be at least 16 x 16.
    int count = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            count += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                     a.GetBlue(x, y) != b.GetBlue(x, y);
    return count;
}

// Call this only for a command that has a picture; for any other, GetImage answers something that
// is not Ok.
wxImage Picture(int command)
{
    return AuMenuImages::Instance().GetImage(command).GetBitmap(wxSize(16, 16)).ConvertToImage();
}

// The collection is one shared instance, so it is emptied before and after each test to keep
// pictures from leaking between tests.
class MenuImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        // A fatal failure here keeps the test body from running without the library.
        ASSERT_TRUE(resources.LoadLibraryW());
        AuMenuImages::Instance().Clear();
    }
    void TearDown() override { AuMenuImages::Instance().Clear(); }

    // As a member it outlives TearDown, so the collection is emptied before this object is
    // destroyed.
    AuDllObject resources{L"ZymCoreRes.dll"};
};

TEST_F(MenuImagesTest, EachCommandOfTheToolbarGetsItsCellOfTheChosenStrip)
{
    void* library = resources.GetHandle();
    const std::vector<int> commands = AuResource::LoadToolbar(library, 179);
    // The order matters as well as the numbers: the position of a command picks its cell, so
    // 57634, at index 2, is compared with the cell starting at x = 32.
    ASSERT_EQ(commands, (std::vector<int>{131, 57635, 57634, 57637}));
    for (const unsigned int strip : {179u, 180u})
    {
        // Strip 179 is reached with 0 as the last argument, strip 180 by naming it there. Nothing
        // is cleared between the passes, so the second must replace the pictures filed by the
        // first.
        ASSERT_TRUE(
            AuMenuImages::Instance().AddToolBarForImageCollection(library, 179, 179, strip == 180 ? 180 : 0));
        const wxImage cells = AuResource::LoadImage(library, strip);
        for (std::size_t i = 0; i < commands.size(); ++i)
            EXPECT_EQ(Differing(Picture(commands[i]), cells.GetSubImage(wxRect(int(i) * 16, 0, 16, 16))), 0)
                << "strip " << strip << " command " << commands[i];
    }
    // The classic Edit numbers and wx's ids name the same picture; a command without one has none.
    EXPECT_EQ(Differing(Picture(57634), Picture(wxID_COPY)), 0);
    EXPECT_FALSE(AuMenuImages::Instance().GetImage(57600).IsOk());
    // The two strips are two pictures of each command, not one picture twice.
    EXPECT_GT(Differing(AuResource::LoadImage(library, 179).GetSubImage(wxRect(0, 0, 16, 16)),
                        AuResource::LoadImage(library, 180).GetSubImage(wxRect(0, 0, 16, 16))),
              0);
}

TEST_F(MenuImagesTest, AMissingToolbarOrStripFilesNothing)
{
    void* library = resources.GetHandle();
    // Toolbar 169 has four commands; strip 316 holds one cell.
    const std::vector<std::vector<unsigned int>> cases = {{999, 179, 0}, {179, 999, 0}, {169, 316, 0}};
    // Each case gives toolbar, strip and high-colour strip: first the toolbar is missing, then the
    // strip, then the strip has too few cells.
    for (const std::vector<unsigned int>& c : cases)
    {
        EXPECT_FALSE(AuMenuImages::Instance().AddToolBarForImageCollection(library, c[0], c[1], c[2]))
            << c[0];
        EXPECT_FALSE(AuMenuImages::Instance().GetImage(131).IsOk());
        EXPECT_FALSE(AuMenuImages::Instance().GetImage(135).IsOk());
    }
    // A missing high-colour strip falls back to the plain one.
    EXPECT_TRUE(AuMenuImages::Instance().AddToolBarForImageCollection(library, 179, 179, 999));
    // The refused calls above left 131 without a picture, so this one can only come from the
    // fallback.
    EXPECT_TRUE(AuMenuImages::Instance().GetImage(131).IsOk());
}

TEST(ContextMenuManager, FilesEachNameAndIdOnceAndBuildsFreshMenus)
{
    ZYM_REQUIRE_WX();
    AuContextMenuManager menus;
    // The item with id 0 becomes the separator found at position 1 below.
    EXPECT_TRUE(menus.AddMenu(L"Edit", 119, {{57635, L"Cu&t"}, {0, L""}, {57637, L"&Paste"}}));
    struct Refused
    {
        std::wstring name;
        unsigned int id;
        std::vector<AuContextMenuManager::Item> items;
    };
    // Each entry breaks a single rule, so its refusal has one cause: a name in use, an id in use,
    // an empty name, no items.
    const std::vector<Refused> refused = {{L"Edit", 120, {{57635, L"Cut"}}},
                                          {L"Other", 119, {{57635, L"Cut"}}},
                                          {L"", 121, {{57635, L"Cut"}}},
                                          {L"Empty", 122, {}}};
    for (const Refused& r : refused)
        EXPECT_FALSE(menus.AddMenu(r.name, r.id, r.items)) << r.id;
    EXPECT_EQ(menus.GetMenuNames(), std::vector<std::wstring>{L"Edit"});
    EXPECT_EQ(menus.GetMenuIdByName(L"Edit"), 119u);
    EXPECT_EQ(menus.GetMenuIdByName(L"Other"), 0u);

    const std::unique_ptr<wxMenu> first = menus.CreateMenu(119);
    const std::unique_ptr<wxMenu> second = menus.CreateMenu(119);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    ASSERT_EQ(first->GetMenuItemCount(), 3u);
    // Filed as 57635, the item carries wx's stock id in the built menu, so handlers must listen
    // for that one.
    EXPECT_EQ(first->FindItemByPosition(0)->GetId(), wxID_CUT);
    EXPECT_TRUE(first->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(first->FindItemByPosition(2)->GetItemLabel(), "&Paste");
    EXPECT_EQ(menus.CreateMenu(120), nullptr);
    // Menu 119 exists; it is the null owner that makes this fail.
    EXPECT_FALSE(menus.ShowPopupMenu(119, wxDefaultPosition, nullptr));
}

// Answers every popup with Copy and keeps the labels it was shown.
class CopyAnswer : public AuPopupMenuService
{
public:
    int TrackPopupMenu(wxMenu& menu, const wxPoint&, wxWindow&) override
    {
        // GetItemLabelText drops the mnemonic mark, so "Cu&t" is kept as "Cut".
        for (const wxMenuItem* item : menu.GetMenuItems())
            shown.push_back(item->IsSeparator() ? std::string("-") : item->GetItemLabelText().utf8_string());
        return wxID_COPY;
    }
    std::vector<std::string> shown;
};

TEST(ContextMenuManager, AFiledMenuPopsUpThroughThePopupServiceAndItsChoiceReachesTheOwner)
{
    ZYM_REQUIRE_WX();
    AuContextMenuManager menus;
    ASSERT_TRUE(menus.AddMenu(L"Edit", 119, {{57635, L"Cu&t"}, {57634, L"&Copy"}, {57637, L"&Paste"}}));
    auto answer = std::make_shared<CopyAnswer>();
    // The service is global and must be reset before the test ends. The local pointer keeps the
    // recorded labels readable after that.
    AuPopupMenuService::SetService(answer);
    wxFrame owner(nullptr, wxID_ANY, "owner");
    int chosen = 0;
    // No event loop runs before the check, so the choice has to reach this handler within
    // ShowPopupMenu.
    owner.Bind(wxEVT_MENU, [&chosen](wxCommandEvent& event) { chosen = event.GetId(); });
    EXPECT_TRUE(menus.ShowPopupMenu(119, wxDefaultPosition, &owner));
    AuPopupMenuService::SetService(nullptr);
    EXPECT_EQ(answer->shown, (std::vector<std::string>{"Cut", "Copy", "Paste"}));
    EXPECT_EQ(chosen, wxID_COPY);
}

} // namespace
