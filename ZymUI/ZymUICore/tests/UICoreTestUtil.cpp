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
#include <wx/filedlg.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <dlfcn.h>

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

int ShowModalAtMost(wxDialog& dialog, int milliseconds)
{
    wxTimer guard;
    guard.Bind(wxEVT_TIMER,
               [&dialog](wxTimerEvent&)
               {
                   if (dialog.IsModal())
                       dialog.EndModal(wxID_ABORT);
               });
    guard.StartOnce(milliseconds);
    return dialog.ShowModal();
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
    if (!path.empty() && path.back() == L'/' && request.mode != Folder)
        path += ProposedName(request);
    return true;
}

namespace
{

// The toolkit's functions, reached through what its library exports (the kit has no toolkit headers).
template <class F> F Gtk(const char* name)
{
    const auto function = reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
    if (!function)
        ADD_FAILURE() << "the toolkit has no " << name;
    return function;
}

// GtkFileFilterInfo with the display name set.
struct GtkFilterInfo
{
    int contains;
    const char* filename;
    const char* uri;
    const char* displayName;
    const char* mimeType;
};

std::string TakeText(char* text)
{
    const std::string result = text ? text : "";
    if (text)
        Gtk<void (*)(void*)>("g_free")(text);
    return result;
}

} // namespace

// The file dialogs whose modal loops run, innermost last: the toolkit's dialog is no top-level window
// of wx's list, but its ShowModal calls the modal hooks.
class RealFileDialogDriver::Hook : public wxModalDialogHook
{
public:
    std::vector<wxFileDialog*> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            shown.push_back(files);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (!shown.empty() && shown.back() == dialog)
            shown.pop_back();
    }
};

RealFileDialogDriver::RealFileDialogDriver() : m_pHook(new Hook()), m_pTimer(new wxTimer())
{
    m_pHook->Register();
    m_pTimer->Bind(wxEVT_TIMER,
                   [this](wxTimerEvent&)
                   {
                       if (m_pHook->shown.empty() || m_Steps.empty())
                           return;
                       // A step is taken once the dialog is on screen and shows its folder, as a user sees
                       // it: before, the chooser answers no file and ignores its buttons.
                       wxFileDialog& dialog = *m_pHook->shown.back();
                       if (!dialog.IsShown() || !Ready(dialog))
                           return;
                       if (m_Steps.front()(dialog))
                       {
                           m_Steps.pop_front();
                           m_Ticks = 0;
                       }
                       else if (++m_Ticks > 200)
                       {
                           // Ten seconds: the step cannot be done; the dialog is cancelled.
                           ADD_FAILURE() << "a file dialog step was not done in ten seconds";
                           m_Steps.pop_front();
                           m_Ticks = 0;
                           Press(dialog, false);
                       }
                   });
    m_pTimer->Start(50);
}

RealFileDialogDriver::~RealFileDialogDriver()
{
    m_pTimer->Stop();
    delete m_pTimer;
    m_pHook->Unregister();
    delete m_pHook;
}

void RealFileDialogDriver::Queue(const Step& step)
{
    m_Steps.push_back(step);
}

bool RealFileDialogDriver::Ready(wxFileDialog& dialog)
{
    const auto folder = Gtk<char* (*)(void*)>("gtk_file_chooser_get_current_folder");
    return folder && !TakeText(folder(dialog.GetHandle())).empty();
}

std::string RealFileDialogDriver::CurrentName(wxFileDialog& dialog)
{
    const auto name = Gtk<char* (*)(void*)>("gtk_file_chooser_get_current_name");
    return name ? TakeText(name(dialog.GetHandle())) : std::string();
}

void RealFileDialogDriver::Type(wxFileDialog& dialog, const std::string& name)
{
    if (const auto type = Gtk<void (*)(void*, const char*)>("gtk_file_chooser_set_current_name"))
        type(dialog.GetHandle(), name.c_str());
}

bool RealFileDialogDriver::Lists(wxFileDialog& dialog, const std::string& fileName)
{
    const auto filterOf = Gtk<void* (*)(void*)>("gtk_file_chooser_get_filter");
    const auto lets = Gtk<int (*)(void*, const GtkFilterInfo*)>("gtk_file_filter_filter");
    if (!filterOf || !lets)
        return false;
    void* filter = filterOf(dialog.GetHandle());
    const GtkFilterInfo info = {4, nullptr, nullptr, fileName.c_str(), nullptr};
    return !filter || lets(filter, &info) != 0;
}

bool RealFileDialogDriver::Select(wxFileDialog& dialog, const std::string& path)
{
    const auto select = Gtk<int (*)(void*, const char*)>("gtk_file_chooser_select_filename");
    const auto selected = Gtk<char* (*)(void*)>("gtk_file_chooser_get_filename");
    if (!select || !selected)
        return false;
    if (TakeText(selected(dialog.GetHandle())) == path)
        return true;
    select(dialog.GetHandle(), path.c_str());
    return TakeText(selected(dialog.GetHandle())) == path;
}

bool RealFileDialogDriver::Press(wxFileDialog& dialog, bool accept)
{
    const auto file = Gtk<char* (*)(void*)>("gtk_file_chooser_get_filename");
    const auto button = Gtk<void* (*)(void*, int)>("gtk_dialog_get_widget_for_response");
    const auto click = Gtk<void (*)(void*)>("gtk_button_clicked");
    if (!file || !button || !click)
        return false;
    // Until the chooser makes a path of the name, the toolkit ignores the click.
    if (accept && TakeText(file(dialog.GetHandle())).empty())
        return false;
    // GTK_RESPONSE_ACCEPT and GTK_RESPONSE_CANCEL.
    void* widget = button(dialog.GetHandle(), accept ? -3 : -6);
    if (!widget)
    {
        ADD_FAILURE() << "the file dialog has no " << (accept ? "accept" : "cancel") << " button";
        return false;
    }
    click(widget);
    return true;
}

} // namespace ZymUITest
