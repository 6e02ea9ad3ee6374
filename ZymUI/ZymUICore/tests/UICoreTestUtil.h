// The UI test kit: one wx application per test program, window capture, image comparison with
// committed PNGs, and scripted modal services.
#pragma once

#include <ZymCoreService/AFileDialogService.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuPromptService.h>

#include <gtest/gtest.h>

#include <wx/image.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class wxApp;
class wxDialog;
class wxFileDialog;
class wxTimer;
class wxWindow;

namespace ZymUITest
{

// Skips the test when there is no X display or the wx application cannot start.
#define ZYM_REQUIRE_WX()                                                                                     \
    if (!::ZymUITest::StartWxApp())                                                                          \
    GTEST_SKIP() << "no X display for wx"

// Starts the program's one wx application on the first call (in the pinned desktop of
// ZymTest::PinDesktop: the X11 backend, the Adwaita theme, scale 1, fixed fonts; every image handler, a
// failed wx assertion failing the running test, no caret, blink or animation in GTK's widgets, the pointer in
// a screen corner) and answers whether it runs; later calls answer the first call's result. `app` is the
// application object (a plain wxApp when null), owned by wx; with `callOnInit` false its OnInit is left to
// the test.
bool StartWxApp(wxApp* app = nullptr, bool callOnInit = true);

// One idle pass of the application, as when its event loop runs out of events.
void Idle();
// Shows the window and lets it be mapped and painted.
void ShowAndSettle(wxWindow& window);

// The window's pixels on screen (its frame included for a top-level window), read once nothing in it
// depends on the moment: every caret in the window and its descendants is hidden first (the styled
// text control's too) and painted away.
wxImage CaptureWindow(wxWindow& window);

// The last line of the run's log file that starts with the prefix; empty when none does.
std::string LastLogLine(const std::string& prefix);

// The image is near the committed PNG at goldenPath (the caller's ZymTest::GoldenPath): every channel
// within the tolerance. ZYM_UPDATE_GOLDEN=1 rewrites the golden file.
void ExpectImageNear(const wxImage& image, const std::string& goldenPath, int tolerance = 8);

// Shows the dialog in its own modal loop and answers the id that ended it; a dialog still modal after
// `milliseconds` is ended with wxID_ABORT, so that a test whose steps fail to end it does not wait for
// ever.
int ShowModalAtMost(wxDialog& dialog, int milliseconds = 5000);

// Answers message boxes and choices from queues (Cancel and -1 when empty) and records what was asked.
class ScriptedPromptService : public ZymCore::AuPromptService
{
public:
    std::deque<Answer> messageAnswers;
    std::deque<int> choiceAnswers;
    std::vector<std::wstring> asked;

    Answer ShowMessage(const std::wstring& text, const std::wstring& caption, Buttons buttons) override;
    int Choose(const std::wstring& title, const std::wstring& text,
               const std::vector<std::wstring>& links) override;
};

// Runs `drive` on each dialog instead of a modal loop (when set) and answers the next queued id
// (wxID_CANCEL when empty); counts the dialogs.
class ScriptedModalService : public ZymCore::AuModalService
{
public:
    std::function<void(wxDialog&)> drive;
    std::deque<int> answers;
    int shown = 0;

    int RunModal(wxDialog& dialog) override;
};

// Answers file dialogs with queued paths (cancelled when empty) and records the requests. With
// `modalLoop`, each dialog first runs an event loop for a moment, as a real modal dialog does. A queued
// path ending in '/' is a folder where the user keeps the name a save dialog proposes: it answers that
// folder and AFileDialogService::ProposedName. Any other path is the name as the user typed it, which
// AFileDialogService::Ask completes as it completes every service's answer.
class ScriptedFileDialogService : public ZymCore::AFileDialogService
{
public:
    std::deque<std::wstring> paths;
    std::vector<Request> asked;
    bool modalLoop = false;

    bool Show(const Request& request, std::wstring& path) override;
};

// The toolkit's own file chooser behind a wxFileDialog on screen, driven as a user drives it. The
// steps queued run, from the timer, while the dialog's modal loop runs: each is called again on every
// tick until it answers true (done with that dialog), one dialog after the other; a step not done in ten
// seconds fails the test and cancels its dialog.
class RealFileDialogDriver
{
public:
    using Step = std::function<bool(wxFileDialog&)>;

    RealFileDialogDriver();
    ~RealFileDialogDriver();

    void Queue(const Step& step);
    // Whether every queued step is done.
    bool Done() const { return m_Steps.empty(); }

    // Whether the chooser shows its folder.
    static bool Ready(wxFileDialog& dialog);
    // The Name field's text.
    static std::string CurrentName(wxFileDialog& dialog);
    // Types the name into the Name field of a save dialog.
    static void Type(wxFileDialog& dialog, const std::string& name);
    // Whether the chooser's current filter lists a file of this name.
    static bool Lists(wxFileDialog& dialog, const std::string& fileName);
    // Selects the file in the list; whether the chooser then has it selected (its folder may still load).
    static bool Select(wxFileDialog& dialog, const std::string& path);
    // Clicks the Save or Open button (accept), else Cancel; whether it clicked: accept waits until the
    // chooser has a file for the name typed or the file selected.
    static bool Press(wxFileDialog& dialog, bool accept);

private:
    class Hook;

    std::deque<Step> m_Steps;
    Hook* m_pHook;
    wxTimer* m_pTimer;
    int m_Ticks = 0;
};

} // namespace ZymUITest
