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
// `modalLoop`, each dialog first runs an event loop for a moment, as a real modal dialog does.
class ScriptedFileDialogService : public ZymCore::AFileDialogService
{
public:
    std::deque<std::wstring> paths;
    std::vector<Request> asked;
    bool modalLoop = false;

    bool Show(const Request& request, std::wstring& path) override;
};

} // namespace ZymUITest
