// The dialog base on screen: buttons take their state from their handlers at the first idle moment.
#include "UICoreTestUtil.h"

#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/ADialog.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <chrono>
#include <thread>

namespace ZymUITest
{
namespace
{

// Four buttons: Apply with a click handler, Lock with a click handler and an update handler that
// disables it, Unbound with neither, and OK.
class ButtonsDialog : public ADialog
{
public:
    enum
    {
        ApplyId = wxID_HIGHEST + 1,
        LockId,
        UnboundId
    };

    ButtonsDialog() : ADialog(nullptr, wxID_ANY, "Dialog base", wxPoint(60, 60))
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, "Buttons follow their handlers."), 0, wxALL, 12);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxButton(this, ApplyId, "Apply"), 0, wxLEFT, 12);
        row->Add(new wxButton(this, LockId, "Lock"), 0, wxLEFT, 8);
        row->Add(new wxButton(this, UnboundId, "Unbound"), 0, wxLEFT, 8);
        row->Add(new wxButton(this, wxID_OK, "OK"), 0, wxLEFT | wxRIGHT, 8);
        sizer->Add(row, 0, wxBOTTOM, 12);
        SetSizerAndFit(sizer);
        BindCommand(ApplyId, [this](wxCommandEvent&) { ++applied; });
        BindCommand(LockId, [this](wxCommandEvent&) { ++locked; });
        BindUpdate(LockId, [](wxUpdateUIEvent& event) { event.Enable(false); });
    }

    bool Enabled(int id) { return FindWindow(id)->IsEnabled(); }

    int applied = 0;
    int locked = 0;
};

// A real mouse click in the middle of the control, through the X server.
void Click(wxWindow& control)
{
    wxUIActionSimulator mouse;
    const wxRect rect = control.GetScreenRect();
    mouse.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    mouse.MouseClick();
    for (int i = 0; i < 10; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ZYM_REQUIRE_WX(); }
};

TEST_F(DialogTest, ButtonsFollowTheirHandlersAfterOneIdle)
{
    ButtonsDialog* dialog = new ButtonsDialog();
    ShowAndSettle(*dialog);
    Idle();
    EXPECT_TRUE(dialog->Enabled(ButtonsDialog::ApplyId));
    EXPECT_FALSE(dialog->Enabled(ButtonsDialog::LockId));
    EXPECT_FALSE(dialog->Enabled(ButtonsDialog::UnboundId));
    EXPECT_TRUE(dialog->Enabled(wxID_OK));
    ShowAndSettle(*dialog);
    ExpectImageNear(CaptureWindow(*dialog), ZymTest::GoldenPath("dialog_buttons.png"));
    dialog->Destroy();
}

TEST_F(DialogTest, AClickRunsTheHandlerOfAnEnabledButtonOnly)
{
    ButtonsDialog* dialog = new ButtonsDialog();
    ShowAndSettle(*dialog);
    Idle();
    Click(*dialog->FindWindow(ButtonsDialog::ApplyId));
    EXPECT_EQ(dialog->applied, 1);
    Click(*dialog->FindWindow(ButtonsDialog::LockId));
    // A click that code sends past the toolkit's own check meets the dialog's.
    wxCommandEvent sent(wxEVT_BUTTON, ButtonsDialog::LockId);
    sent.SetEventObject(dialog->FindWindow(ButtonsDialog::LockId));
    dialog->FindWindow(ButtonsDialog::LockId)->ProcessWindowEvent(sent);
    EXPECT_EQ(dialog->locked, 0);
    dialog->Destroy();
}

} // namespace
} // namespace ZymUITest
