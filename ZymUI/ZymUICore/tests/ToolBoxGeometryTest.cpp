// Toolbox page geometry as pure functions: button sizes, page heights, placement, label splitting.
#include <ZymUICore/CMFCToolBoxPage.h>

#include <gtest/gtest.h>

namespace
{

const wxSize Image16(16, 16);

TEST(ToolBoxGeometryTest, PageHeightsOfBothModes)
{
    struct Case
    {
        int mode, count, width, textHeight;
        wxSize image;
        int height;
    };
    const Case cases[] = {
        // Grid buttons are image + 12 square; three to a row make 7 buttons 3 rows.
        {1, 7, 84, 15, Image16, 3 * 28 + 8},
        {1, 7, 111, 15, Image16, 3 * 28 + 8},
        {1, 6, 84, 15, Image16, 2 * 28 + 8},
        {1, 3, 40, 15, wxSize(24, 20), 3 * 32 + 8},
        // Narrower than one button: one row, whatever the count.
        {1, 7, 27, 15, Image16, 28 + 8},
        {1, 40, 0, 15, Image16, 28 + 8},
        {1, 0, 84, 15, Image16, 8},
        // Rows: one per button, max(image, text) + 4 high.
        {0, 3, 200, 15, Image16, 3 * 20 + 8},
        {0, 3, 200, 22, Image16, 3 * 26 + 8},
        {0, 2, 0, 0, wxSize(16, 30), 2 * 34 + 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count << " width " << c.width);
        EXPECT_EQ(CMFCToolBoxPage::PageHeight(c.mode, c.count, c.width, c.image, c.textHeight), c.height);
    }
    EXPECT_EQ(CMFCToolBoxPage::ButtonSize(1, 500, wxSize(24, 20), 15), wxSize(36, 32));
    EXPECT_EQ(CMFCToolBoxPage::ButtonSize(0, 500, wxSize(24, 20), 15), wxSize(500, 24));
}

TEST(ToolBoxGeometryTest, GridPlacementWrapsRowsAndHidesWhatLeavesTheView)
{
    // 100 wide: three 28 px columns; 70 high: rows at 4 and 32 fit, the row at 60 does not.
    const CMFCToolBoxPage::Placement placed =
        CMFCToolBoxPage::PlaceButtons(1, 7, wxRect(0, 0, 100, 70), Image16, 15, 0, 0);
    const std::vector<wxRect> expected = {{0, 4, 28, 28},  {28, 4, 28, 28},  {56, 4, 28, 28},
                                          {0, 32, 28, 28}, {28, 32, 28, 28}, {56, 32, 28, 28},
                                          wxRect()};
    EXPECT_EQ(placed.rects, expected);
    EXPECT_EQ(placed.rowsBelow, 1);

    // One row further down the first row leaves the view at the top and the last comes in.
    const CMFCToolBoxPage::Placement scrolled =
        CMFCToolBoxPage::PlaceButtons(1, 7, wxRect(0, 0, 100, 70), Image16, 15, 0, 1);
    EXPECT_TRUE(scrolled.rects[0].IsEmpty());
    EXPECT_EQ(scrolled.rects[3], wxRect(0, 4, 28, 28));
    EXPECT_EQ(scrolled.rects[6], wxRect(0, 32, 28, 28));
    EXPECT_EQ(scrolled.rowsBelow, 0);
}

TEST(ToolBoxGeometryTest, RowPlacementGivesEachButtonAFullWidthRow)
{
    const CMFCToolBoxPage::Placement placed =
        CMFCToolBoxPage::PlaceButtons(0, 3, wxRect(0, 0, 150, 200), Image16, 18, 0, 0);
    const std::vector<wxRect> expected = {{0, 4, 150, 22}, {0, 26, 150, 22}, {0, 48, 150, 22}};
    EXPECT_EQ(placed.rects, expected);
    EXPECT_EQ(placed.rowsBelow, 0);
    // A pixel scroll value moves every row up by that many pixels.
    const CMFCToolBoxPage::Placement scrolled =
        CMFCToolBoxPage::PlaceButtons(0, 3, wxRect(0, 0, 150, 200), Image16, 18, 10, 5);
    EXPECT_EQ(scrolled.rects[1], wxRect(0, 16, 150, 22));
}

TEST(ToolBoxGeometryTest, LabelsSplitAtLineFeeds)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<std::wstring> labels;
    };
    const Case cases[] = {
        {L"Select", {L"Select"}},
        {L"Select\nMove", {L"Select", L"Move"}},
        {L"Select\nMove\n", {L"Select", L"Move"}},
        {L"a\n\nb", {L"a", L"", L"b"}},
        {L"\n", {L""}},
        {L"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMFCToolBoxPage::SplitLabels(c.text), c.labels) << (c.text ? c.text : L"(null)");
}

} // namespace
