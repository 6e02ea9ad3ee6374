// The UI test kit: the wx application, capture, golden images and scripted services.
#include "UICoreTestUtil.h"

#include "GLTestUtil.h"

#include <ZymCoreService/ALog.h>
#include <ZymUICore/AuStillPicture.h>
#include <ZymTestSupport/Desktop.h>
#include <ZymTestSupport/TempFolder.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace ZymUITest
{

namespace
{

void StopWxApp()
{
    wxEntryCleanup();
}

// A failed wx assertion fails the running test instead of opening a dialog that nobody answers.
void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line) << "wx assertion \"" << cond.utf8_str().data() << "\" in "
                                                 << func.utf8_str().data() << ": " << msg.utf8_str().data();
}

// Puts the pointer in a corner of the screen that no shown window of the process covers, so that no
// control is lit by hover and no tooltip opens over a picture.
void PointerToFreeCorner()
{
    Display* display = static_cast<Display*>(wxGetX11Display());
    if (!display)
        return;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes = {};
    if (!XGetWindowAttributes(display, root, &attributes))
        return;
    const wxPoint corners[] = {{attributes.width - 1, attributes.height - 1},
                               {0, attributes.height - 1},
                               {attributes.width - 1, 0},
                               {0, 0}};
    for (const wxPoint& corner : corners)
    {
        bool covered = false;
        for (const wxWindow* top : wxTopLevelWindows)
            covered = covered || (top->IsShown() && top->GetScreenRect().Contains(corner));
        if (!covered)
        {
            XWarpPointer(display, None, root, 0, 0, 0, 0, corner.x, corner.y);
            XSync(display, False);
            return;
        }
    }
}

// Everything in the window that would change with time or with where the pointer rests is put out of
// sight, and what changed is painted again.
void HoldStill(wxWindow& window)
{
    ZymCore::AuStillPicture::StillToolkit();
    if (!ZymCore::AuStillPicture::HideCarets(window))
        return;
    for (int i = 0; i < 10; ++i)
    {
        wxTheApp->Yield(true);
        window.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

bool StartWxApp(wxApp* app, bool callOnInit)
{
    static int s_Started = -1;
    if (s_Started >= 0)
        return s_Started == 1;
    s_Started = 0;
    if (!ZymTestGL::HasDisplay())
    {
        delete app;
        return false;
    }
    // The same look on every machine, set before GTK and fontconfig read it.
    ZymTest::PinDesktop();
    static int s_Argc = 1;
    static char s_Name[] = "ZymUITests";
    static char* s_Argv[] = {s_Name, nullptr};
    wxApp::SetInstance(app ? app : new wxApp());
    if (!wxEntryStart(s_Argc, s_Argv))
        return false;
    if (callOnInit && !wxTheApp->CallOnInit())
    {
        wxEntryCleanup();
        return false;
    }
    wxInitAllImageHandlers();
    wxSetAssertHandler(FailOnWxAssert);
    // The pointer where the last test program left it would light a control under it.
    ZymCore::AuStillPicture::StillToolkit();
    PointerToFreeCorner();
    std::atexit(StopWxApp);
    s_Started = 1;
    return true;
}

void Idle()
{
    wxTheApp->ProcessIdle();
}

void ShowAndSettle(wxWindow& window)
{
    window.Show();
    window.Raise();
    // Mapping and the first paint are asynchronous; give the server and the toolkit time for both.
    for (int i = 0; i < 20; ++i)
    {
        wxTheApp->Yield(true);
        window.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

wxImage CaptureWindow(wxWindow& window)
{
    HoldStill(window);
    return ZymCore::AuStillPicture::ReadFromScreen(window);
}

std::string LastLogLine(const std::string& prefix)
{
    std::ifstream in(std::filesystem::path(ZymCore::ALog::Instance().GetFileName()));
    std::string line, found;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            found = line;
    return found;
}

void ExpectImageNear(const wxImage& image, const std::string& goldenPath, int tolerance)
{
    ZymTest::TempFolder folder;
    const std::string actual = folder.File("actual.png");
    ASSERT_TRUE(image.IsOk()) << "no image to compare with " << goldenPath;
    ASSERT_TRUE(image.SaveFile(actual, wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(ZymTestGL::ImageMatchesGoldenFile(actual, goldenPath, tolerance));
}

ZymCore::AuPromptService::Answer ScriptedPromptService::ShowMessage(const std::wstring& text,
                                                                    const std::wstring&, Buttons)
{
    asked.push_back(text);
    if (messageAnswers.empty())
        return AnswerCancel;
    const Answer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

int ScriptedPromptService::Choose(const std::wstring& title, const std::wstring&,
                                  const std::vector<std::wstring>&)
{
    asked.push_back(title);
    if (choiceAnswers.empty())
        return -1;
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
}

int ScriptedModalService::RunModal(wxDialog& dialog)
{
    ++shown;
    if (drive)
        drive(dialog);
    if (answers.empty())
        return wxID_CANCEL;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedFileDialogService::Show(const Request& request, std::wstring& path)
{
    asked.push_back(request);
    if (modalLoop)
    {
        wxGUIEventLoop loop;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(200);
        loop.Run();
    }
    if (paths.empty())
        return false;
    path = paths.front();
    paths.pop_front();
    return true;
}

} // namespace ZymUITest
