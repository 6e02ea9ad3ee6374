// The resizable dialog layout: placement of anchored controls, and a real dialog being resized.
#include "UICoreTestUtil.h"

#include <ZymDataUI/ALayoutWidget.h>
#include <ZymUICore/ADialog.h>

#include <wx/button.h>
#include <wx/textctrl.h>

namespace ZymUITest
{
namespace
{

TEST(LayoutPlaceTest, AnchorsFollowTheGrowthOfTheClientArea)
{
    // The client area at which the controls were placed; growth is measured from its 200 x 100.
    const ALayoutRect initial{0, 0, 200, 100};
    const ALayoutRect anchored{10, 20, 60, 40}; // 50 x 20
    struct Case
    {
        int flags;
        ALayoutRect client;
        ALayoutRect rect;
        bool visible;
    };
    // An edge tied to the right or bottom moves by the growth. A client of 300 x 160 has grown by
    // 100 and 60: tied right and bottom, 10..60 becomes 110..160 and 20..40 becomes 80..100; tied
    // on both sides, only the far edges move. At a width of 150 the right edge goes from 60 to 10,
    // so the width stops at 0. For hiding, a right edge of 60 sticks out of a client 55 wide but
    // just fits one of 60.
    const Case cases[] = {
        {ALAYOUT_LEFT | ALAYOUT_TOP, {0, 0, 300, 160}, {10, 20, 60, 40}, true},
        {ALAYOUT_LEFT | ALAYOUT_RIGHT | ALAYOUT_TOP | ALAYOUT_BOTTOM,
         {0, 0, 300, 160},
         {10, 20, 160, 100},
         true},
        {ALAYOUT_RIGHT | ALAYOUT_BOTTOM, {0, 0, 300, 160}, {110, 80, 160, 100}, true},
        {ALAYOUT_RIGHT | ALAYOUT_TOP, {0, 0, 250, 100}, {60, 20, 110, 40}, true},
        {ALAYOUT_LEFT | ALAYOUT_RIGHT | ALAYOUT_TOP, {0, 0, 150, 100}, {10, 20, 10, 40}, true},
        // No horizontal bit: the horizontal position stays.
        {ALAYOUT_BOTTOM, {0, 0, 300, 130}, {10, 50, 60, 70}, true},
        // Bit 16: hidden while it sticks out, shown again when it fits.
        {ALAYOUT_RIGHT | ALAYOUT_BOTTOM | ALAYOUT_HIDE, {0, 0, 40, 100}, {-150, 20, -100, 40}, false},
        {ALAYOUT_LEFT | ALAYOUT_TOP | ALAYOUT_HIDE, {0, 0, 55, 100}, {10, 20, 60, 40}, false},
        {ALAYOUT_LEFT | ALAYOUT_TOP | ALAYOUT_HIDE, {0, 0, 60, 40}, {10, 20, 60, 40}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "flags " << c.flags << " client " << c.client.right << "x" << c.client.bottom);
        const ALayoutPlacement place = ALayoutPlace(c.flags, anchored, anchored, initial, c.client);
        EXPECT_EQ(place.rect, c.rect);
        EXPECT_EQ(place.visible, c.visible);
    }
}

// Holds one control for each basic way of anchoring: a label button that stays, a text field that
// stretches with the client area and an OK button that follows the bottom right corner.
class AnchoredDialog : public ALayoutWidget<ADialog>
{
public:
    AnchoredDialog()
        : ALayoutWidget<ADialog>(nullptr, wxID_ANY, "Layout", wxPoint(60, 60), wxSize(320, 200),
                                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    {
        // Positions are worked out from the client area actually obtained, which is smaller than
        // the requested 320 x 200 by the frame and title bar.
        const wxSize client = GetClientSize();
        label = new wxButton(this, wxID_ANY, "Fixed", wxPoint(8, 8), wxSize(80, 28));
        text = new wxTextCtrl(this, wxID_ANY, "", wxPoint(8, 44), wxSize(client.x - 16, client.y - 88),
                              wxTE_MULTILINE);
        ok = new wxButton(this, wxID_OK, "OK", wxPoint(client.x - 88, client.y - 36), wxSize(80, 28));
        AddAnchor(label, ALAYOUT_LEFT | ALAYOUT_TOP);
        AddAnchor(text, ALAYOUT_LEFT | ALAYOUT_RIGHT | ALAYOUT_TOP | ALAYOUT_BOTTOM);
        AddAnchor(ok, ALAYOUT_RIGHT | ALAYOUT_BOTTOM);
    }
    wxWindow* label;
    wxWindow* text;
    wxWindow* ok;
};

TEST(LayoutDialogTest, AResizedDialogPlacesItsControlsAndKeepsItsFirstSize)
{
    ZYM_REQUIRE_WX();
    auto* dialog = new AnchoredDialog();
    ShowAndSettle(*dialog);
    // Called once the window has its real size, as the size at this moment becomes the minimum
    // that the check below expects.
    dialog->OnInitDialog();
    const wxSize first = dialog->GetSize();
    const wxSize client0 = dialog->GetClientSize();
    const wxRect label0 = dialog->label->GetRect(), text0 = dialog->text->GetRect(),
                 ok0 = dialog->ok->GetRect();
    EXPECT_EQ(dialog->GetMinSize(), first);

    dialog->SetSize(first.x + 60, first.y + 40);
    Idle();
    // The client growth is measured instead of assumed to be 60 x 40; the control positions are
    // then checked against what the window really got.
    const wxSize grown = dialog->GetClientSize() - client0;
    ASSERT_GT(grown.x, 0);
    ASSERT_GT(grown.y, 0);
    EXPECT_EQ(dialog->label->GetRect(), label0);
    EXPECT_EQ(dialog->text->GetRect(), wxRect(text0.GetPosition(), text0.GetSize() + grown));
    EXPECT_EQ(dialog->ok->GetRect(), wxRect(ok0.GetPosition() + grown, ok0.GetSize()));

    // Below the minimum in both directions: the dialog must fall back to exactly its first size,
    // with the text field at its first rectangle again.
    dialog->SetSize(first.x - 100, first.y - 80);
    Idle();
    EXPECT_EQ(dialog->GetSize(), first);
    EXPECT_EQ(dialog->text->GetRect(), text0);
    // The dialog was made with new and is released through Destroy, not delete.
    dialog->Destroy();
}

} // namespace
} // namespace ZymUITest
