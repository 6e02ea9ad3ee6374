// UiTestRunner: the --ui-test step runner: the scripted modal services, the watch on the log and on
// the 3D views' paints, the steps, the bound of the run and its exit status.
#include "UiTestRunner.h"

#include "ZymComponentApp.h"

#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AView3d.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>
#include <ZymUICore/ASplashDlg.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuModalService.h>
#include <ZymUICore/AuStillPicture.h>
#include <ZymUICore/AuPopupMenuService.h>
#include <ZymUICore/AuPromptService.h>

#include <wx/docview.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{

// How often the steps are looked at from the event loop.
constexpr int kTickMs = 20;
// Bounds of the waits inside one step.
constexpr double kFocusSeconds = 5;
constexpr double kKeySeconds = 5;
constexpr double kCaptureSettleSeconds = 0.3;

const std::map<std::string, int>& CommandIds()
{
    // Load accepts a "command" step when its word is a key here, which is why Command can use at()
    // without a check of its own.
    static const std::map<std::string, int> s_Ids = {{"new", wxID_NEW},
                                                     {"open", wxID_OPEN},
                                                     {"save", wxID_SAVE},
                                                     {"save-as", wxID_SAVEAS},
                                                     {"close", wxID_CLOSE},
                                                     {"export-stl", CMainFrame::ID_Export_Stl},
                                                     {"export-iges", CMainFrame::ID_Export_Iges},
                                                     {"export-step", CMainFrame::ID_Export_Step},
                                                     {"export-model", CMainFrame::ID_Export_SmartModel}};
    return s_Ids;
}

// The ribbon buttons a step clicks, by the command each heads.
const std::map<std::string, int>& RibbonIds()
{
    // These are the program's own command ids; ClickRibbon turns them into wx ids before it looks
    // for the button.
    static const std::map<std::string, int> s_Ids = {{"export", CMainFrame::ID_File_Export}};
    return s_Ids;
}

// The button bar of the ribbon that holds the button of the wx id; null when none does.
wxRibbonButtonBar* ButtonBarOf(wxWindow* window, int id)
{
    // The search is depth first: the window itself, then its children in order, and the first bar
    // with the button wins. A null window is accepted, so a frame without a ribbon ends in "no
    // button" rather than a crash.
    if (!window)
        return nullptr;
    if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(window))
        if (bar->GetItemById(id))
            return bar;
    for (wxWindow* child : window->GetChildren())
        if (wxRibbonButtonBar* bar = ButtonBarOf(child, id))
            return bar;
    return nullptr;
}

// Pointer input through the X server's test extension (loaded with the toolkit), sent without waiting
// for it to be handled: a click that opens a popup menu leaves the event loop free to go on with the
// steps while the menu is up. False when the extension cannot be reached.
bool FakePointer(const wxPoint* move, bool click)
{
    // The signatures are spelled out here because the functions are looked up at run time, with no
    // header and no link dependency on the library. They must match the library's own, since the
    // casts below check nothing.
    typedef int (*MotionFunction)(Display*, int, int, int, unsigned long);
    typedef int (*ButtonFunction)(Display*, unsigned int, int, unsigned long);
    static MotionFunction s_Motion = nullptr;
    static ButtonFunction s_Button = nullptr;
    // Runs once. The result is kept for later calls, a failure too, and the library stays open
    // because the two pointers lead into it.
    static const bool s_Loaded = []
    {
        void* library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (!library)
            return false;
        s_Motion = reinterpret_cast<MotionFunction>(dlsym(library, "XTestFakeMotionEvent"));
        s_Button = reinterpret_cast<ButtonFunction>(dlsym(library, "XTestFakeButtonEvent"));
        return s_Motion && s_Button;
    }();
    Display* display = static_cast<Display*>(wxGetX11Display());
    if (!s_Loaded || !display)
        return false;
    // Moves before it clicks, so a call with both presses at the new place. Screen -1 means the
    // screen the pointer is on, and the last argument is a delay of 0 ms.
    if (move)
        s_Motion(display, -1, move->x, move->y, 0);
    if (click)
    {
        // Press and release of button 1, the left one by default; together they make the click.
        s_Button(display, 1, True, 0);
        s_Button(display, 1, False, 0);
    }
    // Xlib buffers requests, so without the flush the input could stay in this process. XSync
    // would also wait for the server to process them.
    XFlush(display);
    return true;
}

// The ribbon's Camera commands a "view" step names.
const std::map<std::string, int>& ViewIds()
{
    static const std::map<std::string, int> s_Ids = {
        {"front", ZymCore::ACommandIds::FrontViewId}, {"back", ZymCore::ACommandIds::BackViewId},
        {"top", ZymCore::ACommandIds::TopViewId},     {"bottom", ZymCore::ACommandIds::BottomViewId},
        {"left", ZymCore::ACommandIds::LeftViewId},   {"right", ZymCore::ACommandIds::RightViewId},
        {"iso", ZymCore::ACommandIds::ISOViewId},     {"fit", ZymCore::ACommandIds::FitId}};
    return s_Ids;
}

double Now()
{
    // A steady clock, so setting the system time cannot stretch or cut a wait. The value has no
    // meaning alone; Deadline uses the difference of two.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds since the kernel started this process (its start time in /proc, on the boot-time clock).
double SecondsSinceProcessStart()
{
    static const double s_Start = []
    {
        std::ifstream stat("/proc/self/stat");
        const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The program name stands in parentheses and may itself hold spaces or a ')', so the
        // fields are counted from the last ')'.
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            return -1.0;
        // The fields after the program name start with field 3; the start time is field 22.
        std::istringstream fields(text.substr(close + 1));
        std::string skipped;
        // Skips fields 3 to 21, nineteen words, which leaves the stream in front of field 22.
        for (int field = 3; field < 22; ++field)
            fields >> skipped;
        unsigned long long ticks = 0;
        if (!(fields >> ticks))
            return -1.0;
        // Clock ticks to seconds: at 100 ticks per second, 12345 ticks are 123.45 s after boot.
        return double(ticks) / double(sysconf(_SC_CLK_TCK));
    }();
    timespec now;
    // Must be the boot-time clock, which counts suspended time as the start time does. With a
    // start of 123.45 and a clock of 125.00 the answer is 1.55; -1 means the start could not be
    // read.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return s_Start < 0 ? -1.0 : double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - s_Start;
}

std::string Utf8(const std::wstring& text)
{
    return wxString(text).utf8_string();
}

void Say(const std::string& line)
{
    // Flushed line by line, because the watchdog ends the process with _Exit, which does not write
    // out buffered output.
    std::fprintf(stdout, "ui-test: %s\n", line.c_str());
    std::fflush(stdout);
}

void Complain(const std::string& line)
{
    std::fprintf(stderr, "ui-test: %s\n", line.c_str());
    std::fflush(stderr);
}

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f s", seconds);
    return text;
}

// What ExitStatus reports, kept beyond the runner (the application and its runner are gone by then).
struct Outcome
{
    // Guards the failures and the unreached step, which Record, the runner's destructor and
    // ExitStatus use.
    std::mutex mutex;
    // Set by Load. While it is false, ExitStatus hands the program's own status through unchanged.
    bool active = false;
    std::vector<std::string> failures;
    // The first step not run, when the program ended before it.
    std::string unreached;
};

Outcome& TheOutcome()
{
    // Never destroyed: a failure may still be recorded while the process ends.
    static Outcome* s_Outcome = new Outcome();
    return *s_Outcome;
}

// The texts of the allow-failure steps: filled while the step file is read, before any log event is
// watched, and only read afterwards.
std::vector<std::string>& AllowedFailures()
{
    static std::vector<std::string>* s_Allowed = new std::vector<std::string>();
    return *s_Allowed;
}

bool Allowed(const std::string& text)
{
    // A case-sensitive substring test: the step needs to give just a part of the log text. No lock
    // is taken because the list no longer changes once events are watched.
    for (const std::string& allowed : AllowedFailures())
        if (text.find(allowed) != std::string::npos)
            return true;
    return false;
}

void Record(const std::string& failure)
{
    // Printed at once, so the failure stands in the output next to what led to it even if the
    // process ends early. ExitStatus lists it again at the end.
    Complain("FAILED " + failure);
    std::lock_guard<std::mutex> lock(TheOutcome().mutex);
    TheOutcome().failures.push_back(failure);
}

// Ends the process when the run outlives its bound, whatever the UI thread is doing.
struct Watchdog
{
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    // The step the run is at, for the time-out message. SetWhere writes it on the UI thread and
    // the watchdog thread reads it, both under the mutex.
    std::string where = "start-up";
    std::thread thread;
};

Watchdog* g_pWatchdog = nullptr;

void StartWatchdog(double bound)
{
    // Never destroyed, like the thread it holds when the process ends another way.
    g_pWatchdog = new Watchdog();
    // The thread gets the pointer and the bound by value, since it runs on after this function has
    // returned.
    Watchdog* watchdog = g_pWatchdog;
    watchdog->thread = std::thread(
        [watchdog, bound]
        {
            std::unique_lock<std::mutex> lock(watchdog->mutex);
            // Sleeps until stop is set or the bound has passed; the predicate keeps a spurious
            // wake-up from ending the wait. True means the run ended in time. After a time-out the
            // lock is held again, so the read of where below cannot meet a write.
            if (watchdog->wake.wait_for(lock, std::chrono::duration<double>(bound),
                                        [watchdog] { return watchdog->stop; }))
                return;
            std::fprintf(stderr, "ui-test: FAILED no end within %.0f s, at %s\n", bound,
                         watchdog->where.c_str());
            std::fflush(stderr);
            // Leaves without destructors or exit handlers, which could wait for the very UI thread
            // that is stuck. The status 124 tells this end from the 1 of a failed run.
            std::_Exit(124);
        });
}

void SetWhere(const std::string& where)
{
    if (!g_pWatchdog)
        return;
    std::lock_guard<std::mutex> lock(g_pWatchdog->mutex);
    g_pWatchdog->where = where;
}

void StopWatchdog()
{
    if (!g_pWatchdog)
        return;
    {
        // Set under the mutex, so the change cannot fall between the thread's test of the
        // predicate and its sleep. The inner block then frees the mutex, which the thread needs to
        // leave its wait; joining with it held would deadlock.
        std::lock_guard<std::mutex> lock(g_pWatchdog->mutex);
        g_pWatchdog->stop = true;
    }
    g_pWatchdog->wake.notify_all();
    g_pWatchdog->thread.join();
}

class ScriptedPrompts : public ZymCore::AuPromptService
{
public:
    explicit ScriptedPrompts(UiTestRunner& runner) : m_Runner(runner) {}

    Answer ShowMessage(const std::wstring& text, const std::wstring&, Buttons) override
    {
        // The buttons offered play no part: "ok" and "yes" both give AnswerOk, other answers give
        // AnswerCancel. With no answer to take, the runner has recorded the failure and the
        // program is told the user cancelled.
        std::wstring answer;
        if (!m_Runner.AnswerPrompt(L"message \"" + text + L"\"", answer))
            return AnswerCancel;
        return answer == L"ok" || answer == L"yes" ? AnswerOk : AnswerCancel;
    }

    int Choose(const std::wstring& title, const std::wstring& text,
               const std::vector<std::wstring>& links) override
    {
        // Answers become link positions: "ok" or "yes" picks link 0, "no" picks link 1 when there
        // are at least two, and the rest gives -1. "no" with a single link is therefore -1, the
        // same as "cancel".
        std::wstring answer;
        if (!m_Runner.AnswerPrompt(L"choice \"" + title + L": " + text + L"\"", answer))
            return -1;
        if ((answer == L"ok" || answer == L"yes") && !links.empty())
            return 0;
        if (answer == L"no" && links.size() > 1)
            return 1;
        return -1;
    }

private:
    UiTestRunner& m_Runner;
};

class ScriptedFiles : public ZymCore::AFileDialogService
{
public:
    explicit ScriptedFiles(UiTestRunner& runner) : m_Runner(runner) {}

    // A real dialog lets the program's idle work run while it is open (the menus and tools update);
    // so does this one, with the steps held, so that what the program does meanwhile (a command that
    // would run again) happens here too.
    bool Show(const Request& request, std::wstring& path) override
    {
        // Held around the idle work alone: OnTick returns while the hold is on, so no step can
        // start in the middle of the command that opened the dialog. The answer is taken after the
        // hold has ended.
        m_Runner.HoldSteps(true);
        wxTheApp->ProcessIdle();
        m_Runner.HoldSteps(false);
        return m_Runner.AnswerFile(request.title, path);
    }

private:
    UiTestRunner& m_Runner;
};

// The splash is the program's own start-up and runs as it always does; any other dialog would wait
// for a user.
class ScriptedDialogs : public ZymCore::AuModalService
{
public:
    explicit ScriptedDialogs(UiTestRunner& runner) : m_Runner(runner) {}

    int RunModal(wxDialog& dialog) override
    {
        // The splash is told by its type, not its title. Any other dialog is not shown at all: the
        // run fails and the caller gets the result of a cancelled dialog.
        if (dynamic_cast<ASplashDlg*>(&dialog))
        {
            // The splash loads the plug-ins: its span is a part of start-up worth knowing.
            Say("splash opened " + Seconds(SecondsSinceProcessStart()) + " after process start");
            const int result = dialog.ShowModal();
            Say("splash closed, plug-ins loaded " + Seconds(SecondsSinceProcessStart()) +
                " after process start");
            return result;
        }
        m_Runner.Fail("the dialog \"" + dialog.GetTitle().utf8_string() +
                      "\" opened; no step answers dialogs");
        return wxID_CANCEL;
    }

private:
    UiTestRunner& m_Runner;
};

// Sees every paint and destruction of a GL canvas before its own handlers.
class PaintWatch : public wxEventFilter
{
public:
    explicit PaintWatch(UiTestRunner& runner) : m_Runner(runner) {}

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        // Highlights are passed on for the menu choice in ChooseMenu, and the event then leaves by
        // the Event_Skip below, like every event seen here, so normal handling goes on.
        if (type == wxEVT_MENU_HIGHLIGHT)
            m_Runner.OnMenuHighlight(event.GetId());
        if (type != wxEVT_PAINT && type != wxEVT_DESTROY)
            return Event_Skip;
        wxGLCanvas* canvas = dynamic_cast<wxGLCanvas*>(event.GetEventObject());
        if (!canvas)
            return Event_Skip;
        if (type == wxEVT_DESTROY)
            m_Runner.OnCanvasGone(canvas);
        else
        {
            // Looked at once the paint handler has run; dropped with the canvas.
            UiTestRunner* runner = &m_Runner;
            // Queued on the canvas itself, so the call is dropped if the canvas is destroyed
            // first. The runner's pointer is copied because the lambda outlives this function.
            canvas->CallAfter([runner, canvas] { runner->OnCanvasPainted(canvas); });
        }
        return Event_Skip;
    }

private:
    UiTestRunner& m_Runner;
};

// The real popup menus, told to the runner as they open and close.
class WatchedPopups : public ZymCore::AuWxPopupMenuService
{
public:
    explicit WatchedPopups(UiTestRunner& runner) : m_Runner(runner) {}

    int TrackPopupMenu(wxMenu& menu, const wxPoint& point, wxWindow& owner) override
    {
        // Told before the call below, which blocks until the menu closes; the steps that choose an
        // item run inside that call. The default position means the menu opens at the mouse, and
        // another point is in the owner's client coordinates, so both end up as screen
        // coordinates.
        m_Runner.OnMenuOpened(&menu, point == wxDefaultPosition ? wxGetMousePosition()
                                                                : owner.ClientToScreen(point));
        const int chosen = AuWxPopupMenuService::TrackPopupMenu(menu, point, owner);
        m_Runner.OnMenuClosed();
        return chosen;
    }

private:
    UiTestRunner& m_Runner;
};

ZymCore::AuView* ViewOfCanvas(wxWindow* canvas)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return nullptr;
    // Asks each view of each open document for its canvas. Null means no document view owns the
    // canvas.
    for (wxDocument* document : manager->GetDocumentsVector())
        for (wxView* view : document->GetViewsVector())
        {
            ZymCore::AuView* auView = dynamic_cast<ZymCore::AuView*>(view);
            if (auView && auView->GetCanvas() == canvas)
                return auView;
        }
    return nullptr;
}

ZymCore::AuView* CurrentView()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager ? dynamic_cast<ZymCore::AuView*>(manager->GetCurrentView()) : nullptr;
}

ZymCore::AuEditDocument* CurrentDocument()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager ? dynamic_cast<ZymCore::AuEditDocument*>(manager->GetCurrentDocument()) : nullptr;
}

wxStyledTextCtrl* ScriptEditor()
{
    CMainFrame* frame = CMainFrame::GetMainFrame();
    CScriptPanel* panel =
        frame ? dynamic_cast<CScriptPanel*>(frame->GetPane(CMainFrame::ScriptPane)) : nullptr;
    return panel ? panel->GetEditor() : nullptr;
}

// Whether Run put the editor's text into the active component's script.
bool ScriptWasRun(wxStyledTextCtrl& editor)
{
    ZymCore::AuEditDocument* document = CurrentDocument();
    if (!document || !document->GetDocument())
        return false;
    // The script is compared where the component keeps it, found through the document's type
    // element. An edit that is still just in the editor leaves the two texts different.
    const std::shared_ptr<ZymCore::AProceduralElement> element =
        std::dynamic_pointer_cast<ZymCore::AProceduralElement>(
            document->GetDocument()->FindElement(ZymCore::AObjectId(document->m_TypeElementId)));
    return element && element->GetGeometryScript() &&
           element->GetGeometryScript()->m_Content == editor.GetText().ToStdWstring();
}

bool ParseNumber(const std::string& word, double& value)
{
    char* end = nullptr;
    // Succeeds when the whole word is a number above 0 and below 1e6. "12px" stops at the p, an
    // empty word reads as 0, and nan and inf fail the comparisons. The value is written even when
    // the answer is false.
    value = std::strtod(word.c_str(), &end);
    return end && *end == 0 && value > 0 && value < 1e6;
}

} // namespace

UiTestRunner::UiTestRunner() {}

UiTestRunner::~UiTestRunner()
{
    delete m_pTimer;
    // Install sets the filter, so a null one means there are no services, observer or filter to
    // take back.
    if (!m_pFilter)
        return;
    // Unregistered before it is deleted, because wx would otherwise send the next event to a freed
    // object. The services and the log observer are taken back too; each service holds a reference
    // to this runner.
    wxEvtHandler::RemoveFilter(m_pFilter);
    delete m_pFilter;
    m_LogHandle.Disconnect();
    ZymCore::AuPromptService::SetService(nullptr);
    ZymCore::AFileDialogService::SetService(nullptr);
    ZymCore::AuModalService::SetService(nullptr);
    ZymCore::AuPopupMenuService::SetService(nullptr);

    std::lock_guard<std::mutex> lock(TheOutcome().mutex);
    // The step in progress counts as not reached, since it did not finish; between steps it is the
    // next one. When all steps are done, next equals the size and nothing is noted.
    const int next = m_Current >= 0 ? m_Current : int(m_Next);
    if (next < int(m_Steps.size()))
        TheOutcome().unreached =
            "line " + std::to_string(m_Steps[next].line) + " \"" + m_Steps[next].text + "\"";
    // An answer still queued here means an expected dialog or prompt did not come, which fails the
    // run.
    for (const Answer& answer : m_Answers)
        TheOutcome().failures.push_back("the answer of line " + std::to_string(answer.line) +
                                        " was never asked for");
}

bool UiTestRunner::Load(const std::wstring& path)
{
    // Set before the file is opened, so a step file that cannot be read ends in a failing exit
    // status instead of the program's own.
    TheOutcome().active = true;
    const std::string name = Utf8(path);
    std::ifstream file(name);
    if (path.empty() || !file)
    {
        Record("cannot read the step file \"" + name + "\"");
        return false;
    }
    std::string text;
    int line = 0;
    while (std::getline(file, text))
    {
        ++line;
        // Dropping the trailing '\r' lets files with CRLF line ends work; getline has removed just
        // the '\n'.
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#')
            continue;
        Step step;
        step.line = line;
        step.text = text.substr(first);
        std::istringstream words(step.text);
        words >> step.verb;
        for (std::string word; words >> word;)
            step.words.push_back(word);
        // Keeps the text after the verb whole, inner spaces included. "capture my shot.png" has
        // two words but the rest "my shot.png", so paths, menu labels and log texts may contain
        // spaces.
        const size_t rest = step.text.find_first_not_of(" \t", step.verb.size());
        step.rest = rest == std::string::npos ? std::string() : step.text.substr(rest);

        const size_t count = step.words.size();
        double number = 0;
        double second = 0;
        // Stays false for a verb that no branch below knows, so a misspelt step is refused at load
        // instead of in the middle of the run.
        bool valid = false;
        if (step.verb == "timeout")
        {
            // A setting and not a step: it goes into m_Bound and is not queued. Its place in the
            // file does not matter, and the last one counts.
            valid = count == 1 && ParseNumber(step.words[0], m_Bound);
            if (valid)
                continue;
        }
        else if (step.verb == "window-size")
            valid = count == 2 && ParseNumber(step.words[0], number) && ParseNumber(step.words[1], second);
        else if (step.verb == "wait-drawn")
            valid = count == 1 && ParseNumber(step.words[0], number);
        else if (step.verb == "script-replace")
            valid = count == 2;
        else if (step.verb == "key")
            valid = count == 1 && step.words[0] == "F5";
        else if (step.verb == "answer-file" || step.verb == "capture")
            valid = !step.rest.empty();
        else if (step.verb == "allow-failure")
        {
            valid = !step.rest.empty();
            // Takes effect for the whole run, start-up included, wherever the line stands. The
            // step is still queued, and Run passes over it.
            if (valid)
                AllowedFailures().push_back(step.rest);
        }
        else if (step.verb == "answer-prompt")
            valid = count == 1 && (step.words[0] == "ok" || step.words[0] == "cancel" ||
                                   step.words[0] == "yes" || step.words[0] == "no");
        else if (step.verb == "command")
            valid = count == 1 && CommandIds().count(step.words[0]) == 1;
        else if (step.verb == "click-ribbon")
            valid = count == 2 && RibbonIds().count(step.words[0]) == 1 &&
                    (step.words[1] == "main" || step.words[1] == "arrow");
        else if (step.verb == "choose-menu")
            valid = !step.rest.empty();
        else if (step.verb == "view")
            valid = count == 1 && ViewIds().count(step.words[0]) == 1;
        else if (step.verb == "wheel")
            valid = count == 1 && ParseNumber(step.words[0], number) && number == std::floor(number) &&
                    number >= 1 && number <= 100;
        else if (step.verb == "expect-same-document" || step.verb == "expect-fitted" || step.verb == "quit")
            valid = count == 0;
        if (!valid)
        {
            // The first bad line ends the load, with its file and line number in the message.
            Record(name + ":" + std::to_string(line) + ": not a step: \"" + step.text + "\"");
            return false;
        }
        m_Steps.push_back(step);
    }
    return true;
}

void UiTestRunner::Install()
{
    Say("start-up began " + Seconds(SecondsSinceProcessStart()) + " after process start");
    // Started before the services are replaced, so the bound covers the start-up that follows as
    // well as the steps.
    StartWatchdog(m_Bound);
    // From here on, messages, file dialogs and modal dialogs go to the runner, which answers from
    // the step file. Popup menus stay real and are just watched.
    ZymCore::AuPromptService::SetService(std::make_shared<ScriptedPrompts>(*this));
    ZymCore::AFileDialogService::SetService(std::make_shared<ScriptedFiles>(*this));
    ZymCore::AuModalService::SetService(std::make_shared<ScriptedDialogs>(*this));
    ZymCore::AuPopupMenuService::SetService(std::make_shared<WatchedPopups>(*this));
    m_LogHandle = ZymCore::ALogEvent::RegisterObserver(
        [](ZymCore::ALogEvent& event)
        {
            // Each event is echoed to stderr, whatever its level. Those at LOG_CRITICAL or above
            // also fail the run, unless an allow-failure text occurs in them.
            const std::string text = Utf8(event.GetMessage());
            Complain("log " + std::to_string(int(event.GetLogLevel())) + ": " + text);
            if (event.GetLogLevel() >= ZymCore::LOG_CRITICAL && !Allowed(text))
                Record("level-3 log event: " + text);
        });
    m_pFilter = new PaintWatch(*this);
    wxEvtHandler::AddFilter(m_pFilter);
}

void UiTestRunner::Begin(CZymComponentApp& app)
{
    Say("start-up ended " + Seconds(SecondsSinceProcessStart()) + " after process start");
    m_pApp = &app;
    // Steps start here and not in Install, as they need the main frame. The handler is bound
    // before the timer starts, and the event loop then calls OnTick about every 20 ms.
    m_pTimer = new wxTimer(this);
    Bind(wxEVT_TIMER, &UiTestRunner::OnTick, this);
    m_pTimer->Start(kTickMs);
}

int UiTestRunner::ExitStatus(int programStatus)
{
    Outcome& outcome = TheOutcome();
    if (!outcome.active)
        return programStatus;
    // The run is over, so its bound no longer applies. This comes before the outcome's lock, since
    // it waits for the watchdog thread to finish.
    StopWatchdog();
    std::lock_guard<std::mutex> lock(outcome.mutex);
    // Ending early is a failure of its own when nothing else explains it. With a status other than
    // 0, the unreached step is named in that message instead, and the program's status is kept.
    if (outcome.failures.empty() && programStatus == 0 && !outcome.unreached.empty())
        outcome.failures.push_back("the program ended before " + outcome.unreached);
    if (!outcome.failures.empty())
    {
        for (const std::string& failure : outcome.failures)
            Complain("failure: " + failure);
        Complain("failed");
        return 1;
    }
    if (programStatus != 0)
    {
        Complain("the program ended with status " + std::to_string(programStatus) +
                 (outcome.unreached.empty() ? std::string() : " before " + outcome.unreached));
        return programStatus;
    }
    Say("passed");
    return 0;
}

bool UiTestRunner::AnswerFile(const std::wstring& title, std::wstring& path)
{
    Answer answer;
    // False reads as a cancelled dialog, and the path is then left as the caller gave it.
    if (!TakeAnswer(true, "file dialog \"" + Utf8(title) + "\"", answer))
        return false;
    path = answer.value;
    Say("file dialog \"" + Utf8(title) + "\" answered " + Utf8(path));
    return true;
}

bool UiTestRunner::AnswerPrompt(const std::wstring& text, std::wstring& answer)
{
    Answer queued;
    if (!TakeAnswer(false, Utf8(text), queued))
        return false;
    answer = queued.value;
    Say(Utf8(text) + " answered " + Utf8(answer));
    return true;
}

bool UiTestRunner::TakeAnswer(bool file, const std::string& what, Answer& answer)
{
    // Once the run has failed, requests are refused straight away, so dialogs met while quitting
    // take no answers and add no failures.
    if (m_Failed)
        return false;
    if (m_Answers.empty())
        QueueAnswersAhead();
    if (m_Answers.empty())
    {
        Fail("a " + what + " came and no step answers it");
        return false;
    }
    // Answers are used strictly in file order. One of the wrong kind is not skipped to find a
    // match, and it stays in the queue.
    if (m_Answers.front().file != file)
    {
        Fail("a " + what + " came, but the answer of line " + std::to_string(m_Answers.front().line) +
             " is for a " + (file ? "prompt" : "file dialog"));
        return false;
    }
    answer = m_Answers.front();
    m_Answers.pop_front();
    return true;
}

void UiTestRunner::QueueAnswersAhead()
{
    // Takes the unbroken run of answer steps that comes next and stops at the first other verb.
    // Moving m_Next past them keeps OnTick from queueing them a second time.
    while (m_Next < m_Steps.size() &&
           (m_Steps[m_Next].verb == "answer-file" || m_Steps[m_Next].verb == "answer-prompt"))
        QueueAnswer(m_Steps[m_Next++]);
}

void UiTestRunner::QueueAnswer(const Step& step)
{
    Answer answer;
    answer.file = step.verb == "answer-file";
    // The step file is read as UTF-8. For a path the whole rest of the line counts, spaces
    // included.
    answer.value = wxString::FromUTF8(step.rest).ToStdWstring();
    answer.line = step.line;
    m_Answers.push_back(answer);
}

void UiTestRunner::Fail(const std::string& message)
{
    const std::string where = m_Current >= 0 ? "line " + std::to_string(m_Steps[m_Current].line) + " \"" +
                                                   m_Steps[m_Current].text + "\""
                                             : "start-up";
    // Recorded on each call, but the first failure alone schedules the quit below.
    Record("at " + where + ": " + message);
    if (m_Failed)
        return;
    m_Failed = true;
    // Closed from the event loop, away from whatever handler is running now.
    wxTheApp->CallAfter([this] { Quit(); });
}

void UiTestRunner::OnCanvasPainted(wxWindow* canvas)
{
    // A paint of a hidden canvas does not count as drawn.
    if (!canvas->IsShownOnScreen())
        return;
    ZymCore::AuView* view = ViewOfCanvas(canvas);
    ZymCore::AView3d* view3d = view ? dynamic_cast<ZymCore::AView3d*>(view->GetView()) : nullptr;
    if (!view3d || !view3d->GetRenderWindow())
        return;
    // Reached for a canvas of a 3D view that has its render window. WaitDrawn looks the canvas up
    // in this set.
    m_DrawnCanvases.insert(canvas);
    // A negative value means no frame yet, so just the first drawn canvas sets the time.
    if (m_FirstFrame < 0)
        m_FirstFrame = SecondsSinceProcessStart();
}

void UiTestRunner::OnCanvasGone(wxWindow* canvas)
{
    // Must be forgotten, as a later canvas could get the same address and would pass as drawn
    // before its first paint.
    m_DrawnCanvases.erase(canvas);
}

void UiTestRunner::OnTick(wxTimerEvent&)
{
    // A step can run a nested event loop, in which the timer fires again; m_Busy keeps that tick
    // from starting another step inside the first. A ribbon click returns before its menu opens,
    // so m_Busy is clear by then and steps do run inside the menu's loop.
    if (m_Busy || m_Quitting || m_Held)
        return;
    m_Busy = true;
    while (!m_Failed && !m_Quitting)
    {
        // A negative m_Current means no step is in progress. Steps that are done follow each other
        // within one tick; one that answers Wait keeps m_Current and its phase and is called again
        // on the next tick.
        if (m_Current < 0)
        {
            if (m_Next >= m_Steps.size())
            {
                // The run ends after its last step.
                Quit();
                break;
            }
            // m_Next moves on before the step runs, so QueueAnswersAhead, called from within it,
            // sees the steps that follow.
            m_Current = int(m_Next++);
            m_Phase = 0;
            m_PhaseStart = Now();
            const Step& step = m_Steps[m_Current];
            SetWhere("line " + std::to_string(step.line) + " \"" + step.text + "\"");
        }
        const Result result = Run(m_Steps[m_Current]);
        // Wait and Failed both leave the loop. After a failure m_Failed keeps later ticks from
        // entering it again.
        if (result != Result::Done)
            break;
        m_Current = -1;
    }
    m_Busy = false;
}

bool UiTestRunner::Deadline(double seconds)
{
    // Measured from the start of the phase, not of the step: a step that resets m_PhaseStart gets
    // a full span for each phase.
    return Now() - m_PhaseStart > seconds;
}

UiTestRunner::Result UiTestRunner::Run(const Step& step)
{
    CMainFrame* frame = CMainFrame::GetMainFrame();
    if (!frame)
    {
        Fail("the main frame is gone");
        return Result::Failed;
    }
    if (step.verb == "answer-file" || step.verb == "answer-prompt")
    {
        // An answer step does nothing by itself: it waits in the queue for the dialog or prompt
        // that a later step brings up.
        QueueAnswer(step);
        return Result::Done;
    }
    if (step.verb == "allow-failure")
        return Result::Done;
    if (step.verb == "window-size")
    {
        frame->SetSize(std::stoi(step.words[0]), std::stoi(step.words[1]));
        return Result::Done;
    }
    if (step.verb == "wait-drawn")
        return WaitDrawn(step);
    if (step.verb == "script-replace")
    {
        wxStyledTextCtrl* editor = ScriptEditor();
        if (!editor)
        {
            Fail("there is no script editor");
            return Result::Failed;
        }
        int end = 0;
        // Searches the whole text and takes the first match. With flags of 0 Scintilla ignores
        // case. Both words are free of spaces, because the step is split at blanks.
        const int start =
            editor->FindText(0, editor->GetLength(), wxString::FromUTF8(step.words[0]), 0, &end);
        if (start < 0)
        {
            Fail("\"" + step.words[0] + "\" is not in the script");
            return Result::Failed;
        }
        // ReplaceTarget works on this range, so it must be set first. The editor's selection is
        // left alone.
        editor->SetTargetRange(start, end);
        editor->ReplaceTarget(wxString::FromUTF8(step.words[1]));
        return Result::Done;
    }
    if (step.verb == "key")
        return PressF5();
    if (step.verb == "command")
        return Command(step.words[0]);
    if (step.verb == "view")
    {
        wxCommandEvent command(wxEVT_MENU, ViewIds().at(step.words[0]));
        command.SetEventObject(frame);
        // Handled before the call returns, so a failure during the command is already known on the
        // next line.
        frame->ProcessWindowEvent(command);
        return m_Failed ? Result::Failed : Result::Done;
    }
    if (step.verb == "wheel")
        return Wheel(std::stoi(step.words[0]));
    if (step.verb == "expect-fitted")
        return ExpectFitted();
    if (step.verb == "expect-same-document")
        return ExpectSameDocument();
    if (step.verb == "click-ribbon")
        return ClickRibbon(step);
    if (step.verb == "choose-menu")
        return ChooseMenu(step);
    if (step.verb == "capture")
        return Capture(step);
    // The verb left over is "quit": the others Load queues have been dealt with above, and
    // "timeout" is not queued.
    Quit();
    return Result::Done;
}

UiTestRunner::Result UiTestRunner::WaitDrawn(const Step& step)
{
    ZymCore::AuView* view = CurrentView();
    // Asks for a paint of the canvas that is active now; a drawn canvas of another document does
    // not satisfy the step.
    if (view && view->GetCanvas() && m_DrawnCanvases.count(view->GetCanvas()))
    {
        // Printed once for the run, though several steps may wait for a drawing.
        if (!m_FirstFramePrinted)
            Say("first frame " + Seconds(m_FirstFrame) + " after process start");
        m_FirstFramePrinted = true;
        return Result::Done;
    }
    if (Deadline(std::stod(step.words[0])))
    {
        Fail(view ? "the active 3D view was not drawn" : "no 3D view is active");
        return Result::Failed;
    }
    return Result::Wait;
}

UiTestRunner::Result UiTestRunner::PressF5()
{
    wxStyledTextCtrl* editor = ScriptEditor();
    if (!editor)
    {
        Fail("there is no script editor");
        return Result::Failed;
    }
    wxUIActionSimulator input;
    // Three phases over several ticks, because focus and key go through the X server and arrive as
    // events: set the focus, wait for it and press, then wait for the effect. Blocking here would
    // keep those events from being handled.
    switch (m_Phase)
    {
    case 0:
        // Bound once for each editor, or every further key step would add another handler.
        if (m_pProbedEditor != editor)
        {
            // Bound after the pane's own handler, so it sees the key first and passes it on.
            editor->Bind(wxEVT_KEY_DOWN,
                         [this](wxKeyEvent& event)
                         {
                             if (event.GetKeyCode() == WXK_F5)
                                 m_F5Seen = true;
                             event.Skip();
                         });
            m_pProbedEditor = editor;
        }
        // Cleared so that an earlier press cannot pass for this one.
        m_F5Seen = false;
        // Without a window manager X gives the keys to the window under the pointer.
        CMainFrame::GetMainFrame()->Raise();
        input.MouseMove(editor->GetScreenRect().GetPosition() + wxPoint(editor->GetSize().x / 2, 20));
        editor->SetFocus();
        m_Phase = 1;
        m_PhaseStart = Now();
        return Result::Wait;
    case 1:
        if (wxWindow::FindFocus() != editor)
        {
            if (Deadline(kFocusSeconds))
            {
                Fail("the script editor did not get the keyboard focus");
                return Result::Failed;
            }
            // Asked for again on each tick until the focus arrives or five seconds have passed.
            editor->SetFocus();
            return Result::Wait;
        }
        // Sent once, since the phase moves on with it.
        input.Char(WXK_F5);
        m_Phase = 2;
        m_PhaseStart = Now();
        return Result::Wait;
    default:
        // Both are needed: the key reached the editor, and its text is now the component's script.
        // The first alone leads to the "did not run the script" message.
        if (m_F5Seen && ScriptWasRun(*editor))
            return Result::Done;
        if (Deadline(kKeySeconds))
        {
            Fail(m_F5Seen ? "F5 reached the script editor but did not run the script"
                          : "F5 pressed through the X server did not reach the script editor");
            return Result::Failed;
        }
        return Result::Wait;
    }
}

UiTestRunner::Result UiTestRunner::Command(const std::string& name)
{
    CMainFrame* frame = CMainFrame::GetMainFrame();
    wxCommandEvent command(wxEVT_MENU, CommandIds().at(name));
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
    if (m_Failed)
        return Result::Failed;
    // The command has been handled in full by now, its dialogs included. An answer still queued
    // belongs to a dialog that did not open, and would otherwise be given to a later one.
    if (!m_Answers.empty())
    {
        Fail("the answer of line " + std::to_string(m_Answers.front().line) + " was not asked for");
        return Result::Failed;
    }
    ZymCore::AuEditDocument* document = CurrentDocument();
    if ((name == "save" || name == "save-as") && document)
    {
        if (document->IsModified())
        {
            Fail("the document is still modified after " + name);
            return Result::Failed;
        }
        // What ExpectSameDocument compares with: the script and both element ids as they were at
        // the last save step that succeeded.
        m_Saved = true;
        m_SavedScript = document->m_ScriptText;
        m_SavedTypeElement = document->m_TypeElementId;
        m_SavedInstance = document->m_InstanceId;
        Say("saved " + document->GetFilename().utf8_string() + " type-element " +
            std::to_string(m_SavedTypeElement) + " instance " + std::to_string(m_SavedInstance));
    }
    return Result::Done;
}

void UiTestRunner::OnMenuOpened(wxMenu* menu, const wxPoint& screen)
{
    m_pOpenMenu = menu;
    m_MenuOrigin = screen;
    // Cleared so that an item highlighted in an earlier menu does not count for this one.
    m_Highlighted = -1;
}

void UiTestRunner::OnMenuClosed()
{
    m_pOpenMenu = nullptr;
}

void UiTestRunner::OnMenuHighlight(int id)
{
    // Highlights that come while no popup is open, such as those of a menu bar, are ignored.
    if (m_pOpenMenu)
        m_Highlighted = id;
}

UiTestRunner::Result UiTestRunner::ClickRibbon(const Step& step)
{
    CMainFrame* frame = CMainFrame::GetMainFrame();
    const int id = ZymCore::AuMenuIds::ToWx(RibbonIds().at(step.words[0]));
    wxRibbonButtonBar* bar = ButtonBarOf(frame->GetRibbonBar(), id);
    const wxRect rect = bar ? bar->GetItemRect(id) : wxRect();
    // A missing bar gives an empty rectangle too, so past this check the bar is not null.
    if (rect.IsEmpty())
    {
        Fail("the ribbon shows no button " + step.words[0]);
        return Result::Failed;
    }
    // A large split button: its picture above, its label and arrow below.
    const wxPoint point(rect.x + rect.width / 2,
                        step.words[1] == "arrow" ? rect.GetBottom() - 4 : rect.y + 8);
    // For a button at (100, 20), 40 wide and 60 high, "main" is (120, 28) and "arrow" is (120,
    // 75), as GetBottom is 79.
    const wxPoint screen = bar->ClientToScreen(point);
    // The pointer moves in one tick and the click follows in the next, which gives the ribbon a
    // chance to handle the move and know which button the pointer is over.
    if (m_Phase == 0)
    {
        frame->Raise();
        if (!FakePointer(&screen, false))
        {
            Fail("the X server's test extension cannot be reached");
            return Result::Failed;
        }
        m_Phase = 1;
        return Result::Wait;
    }
    // A menu the click opens runs its own loop, inside which the steps go on.
    FakePointer(&screen, true);
    return Result::Done;
}

UiTestRunner::Result UiTestRunner::ChooseMenu(const Step& step)
{
    switch (m_Phase)
    {
    case 0:
    {
        // The click was sent without waiting, so the menu may not be up yet; this phase waits up
        // to five seconds for it.
        if (!m_pOpenMenu)
        {
            if (!Deadline(kKeySeconds))
                return Result::Wait;
            Fail("no popup menu opened");
            return Result::Failed;
        }
        m_WantedItem = -1;
        // Compares the label without mnemonics and accelerators, so "&Stl" is written "Stl" in the
        // step. Separators are passed over, and if a label occurs twice the last item counts.
        for (const wxMenuItem* item : m_pOpenMenu->GetMenuItems())
            if (!item->IsSeparator() && item->GetItemLabelText().utf8_string() == step.rest)
                m_WantedItem = item->GetId();
        if (m_WantedItem == -1)
        {
            Fail("the popup menu has no item \"" + step.rest + "\"");
            return Result::Failed;
        }
        // Starts just inside the menu's top left corner. The place of an item is not known here,
        // so the pointer is moved down until the menu itself reports the wanted one as
        // highlighted.
        m_ScanPoint = m_MenuOrigin + wxPoint(24, 2);
        FakePointer(&m_ScanPoint, false);
        m_Phase = 1;
        m_PhaseStart = Now();
        return Result::Wait;
    }
    case 1:
        if (!m_pOpenMenu)
        {
            Fail("the popup menu closed before \"" + step.rest + "\" was chosen");
            return Result::Failed;
        }
        if (m_Highlighted == m_WantedItem)
        {
            // A null move clicks where the pointer already rests, on the highlighted item.
            FakePointer(nullptr, true);
            m_Phase = 2;
            m_PhaseStart = Now();
            return Result::Wait;
        }
        // At 3 pixels a tick from an offset of 2, the 600 pixels are passed after 200 moves, about
        // 4 s at 20 ms each, so both bounds are of similar length. A smaller step or a slower tick
        // would meet the five seconds first.
        if (Deadline(kKeySeconds) || m_ScanPoint.y > m_MenuOrigin.y + 600)
        {
            Fail("the mouse did not reach the item \"" + step.rest + "\" of the popup menu");
            return Result::Failed;
        }
        m_ScanPoint.y += 3;
        FakePointer(&m_ScanPoint, false);
        return Result::Wait;
    default:
        // The closing of the menu is the sign that the click was taken; what the chosen command
        // does is left for later steps to check.
        if (!m_pOpenMenu)
            return Result::Done;
        if (Deadline(kKeySeconds))
        {
            Fail("the popup menu stayed open after a click on \"" + step.rest + "\"");
            return Result::Failed;
        }
        return Result::Wait;
    }
}

namespace
{

// The active 3D view's viewport and scene; false when there is no drawn view.
bool ActiveScene(ZymCore::AViewport*& viewport, ZymCore::ASceneManager*& scene)
{
    ZymCore::AuView* view = CurrentView();
    ZymCore::AView3d* view3d = view ? dynamic_cast<ZymCore::AView3d*>(view->GetView()) : nullptr;
    ZymCore::ARenderWindow* window = view3d ? view3d->GetRenderWindow().get() : nullptr;
    // Both results are set in every case, to null when a link of the chain is missing, so the
    // caller need not rely on its own initial values.
    viewport = window ? window->GetViewport() : nullptr;
    scene = view3d ? view3d->GetSceneManager() : nullptr;
    return viewport && scene;
}

} // namespace

UiTestRunner::Result UiTestRunner::Wheel(int notches)
{
    ZymCore::AViewport* viewport = nullptr;
    ZymCore::ASceneManager* scene = nullptr;
    if (!ActiveScene(viewport, scene))
    {
        Fail("no 3D view is active");
        return Result::Failed;
    }
    // Read before the events are sent, as the step passes when the zoom has changed by then.
    const float before = viewport->GetZoom();
    wxWindow* canvas = CurrentView()->GetCanvas();
    for (int i = 0; i < std::abs(notches); ++i)
    {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetPosition(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
        // One event for each notch: a rotation of 120 with a delta of 120 is one full notch, so
        // "wheel 3" sends three. They are aimed at the middle of the canvas and handled at once.
        wheel.m_wheelRotation = notches > 0 ? 120 : -120;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.SetEventObject(canvas);
        canvas->ProcessWindowEvent(wheel);
    }
    if (m_Failed)
        return Result::Failed;
    if (viewport->GetZoom() == before)
    {
        Fail("the wheel did not zoom the 3D view");
        return Result::Failed;
    }
    Say("zoom " + std::to_string(before) + " to " + std::to_string(viewport->GetZoom()));
    return Result::Done;
}

UiTestRunner::Result UiTestRunner::ExpectFitted()
{
    ZymCore::AViewport* viewport = nullptr;
    ZymCore::ASceneManager* scene = nullptr;
    if (!ActiveScene(viewport, scene))
    {
        Fail("no 3D view is active");
        return Result::Failed;
    }
    // The boxes of the nodes the view draws now, not the box the scene keeps, which Fit All reads.
    ZymCore::ASceneManager shown(*scene);
    shown.ComputeBBox();
    const AMath::AxisAlignedBox box = shown.GetBBox();
    // An empty scene has no finite box; without this check its corners would give meaningless
    // points.
    if (!box.isFinite())
    {
        Fail("the scene is empty");
        return Result::Failed;
    }
    // The three bits of i choose low or high for x, y and z, which gives the eight corners. For i
    // = 5, binary 101, it is high x, low y, high z.
    for (int i = 0; i < 8; ++i)
    {
        const AMath::Vector3& lo = box.getMinimum();
        const AMath::Vector3& hi = box.getMaximum();
        const AMath::Vector2 point = GrphUtil::WorldPoint2ScreenPoint(
            AMath::Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z),
            *scene->GetCamera(), *viewport);
        // In pixels of the viewport, where a point exactly on an edge still counts as inside.
        if (point.x < 0 || point.y < 0 || point.x > viewport->GetWidth() || point.y > viewport->GetHeight())
        {
            Fail("a corner of the scene falls at " + std::to_string(point.x) + ", " +
                 std::to_string(point.y) + ", outside the " + std::to_string(int(viewport->GetWidth())) +
                 " x " + std::to_string(int(viewport->GetHeight())) + " view");
            return Result::Failed;
        }
    }
    return Result::Done;
}

UiTestRunner::Result UiTestRunner::ExpectSameDocument()
{
    ZymCore::AuEditDocument* document = CurrentDocument();
    wxStyledTextCtrl* editor = ScriptEditor();
    std::string problem;
    // The order matters: the first problem found is reported, and the later branches read the
    // document that the second has shown to exist. By the last one the document's script equals
    // the saved text, so the editor is compared with that.
    if (!m_Saved)
        problem = "nothing was saved before";
    else if (!document)
        problem = "no component document is active";
    else if (document->m_ScriptText != m_SavedScript)
        problem = "the script differs from the saved one: \"" + Utf8(document->m_ScriptText) + "\"";
    else if (document->m_TypeElementId != m_SavedTypeElement || document->m_InstanceId != m_SavedInstance)
        problem = "element ids " + std::to_string(document->m_TypeElementId) + "/" +
                  std::to_string(document->m_InstanceId) + " instead of " +
                  std::to_string(m_SavedTypeElement) + "/" + std::to_string(m_SavedInstance);
    else if (!editor || editor->GetText().ToStdWstring() != m_SavedScript)
        problem = "the script editor does not show the document's script";
    if (!problem.empty())
    {
        Fail(problem);
        return Result::Failed;
    }
    return Result::Done;
}

UiTestRunner::Result UiTestRunner::Capture(const Step& step)
{
    CMainFrame* frame = CMainFrame::GetMainFrame();
    if (m_Phase == 0)
    {
        // Animation and carets are stilled before the repaint, so that two captures of the same
        // state can be compared.
        ZymCore::AuStillPicture::StillToolkit();
        ZymCore::AuStillPicture::HideCarets(*frame);
        frame->Refresh();
        frame->Update();
        m_Phase = 1;
        m_PhaseStart = Now();
        return Result::Wait;
    }
    // Back to the event loop for 0.3 s, so that paints still waiting reach the screen before it is
    // read.
    if (!Deadline(kCaptureSettleSeconds))
        return Result::Wait;

    const wxPoint origin = frame->ClientToScreen(frame->GetClientRect().GetTopLeft());
    // Read from the server: a blit from a screen DC hands out the first capture's pixels again.
    const wxImage picture = ZymCore::AuStillPicture::ReadFromScreen(*frame);
    // Added when no PNG handler is registered yet, as a second capture would otherwise add
    // another. wxImage owns the handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler());
    if (!picture.IsOk() || !picture.SaveFile(wxString::FromUTF8(step.rest), wxBITMAP_TYPE_PNG))
    {
        Fail("cannot write " + step.rest);
        return Result::Failed;
    }
    std::string where = "no view";
    if (ZymCore::AuView* view = CurrentView())
        if (wxWindow* canvas = view->GetCanvas())
        {
            // Told relative to the frame's client area: a canvas at (210, 130) on the screen in a
            // client area that starts at (10, 30) gives "view 200 100", then its width and height.
            const wxRect rect = canvas->GetScreenRect();
            where = "view " + std::to_string(rect.x - origin.x) + " " + std::to_string(rect.y - origin.y) +
                    " " + std::to_string(rect.width) + " " + std::to_string(rect.height);
        }
    Say("capture " + step.rest + " " + where);
    return Result::Done;
}

void UiTestRunner::Quit()
{
    // Set before anything else, because closing can run event loops in which a tick could still
    // arrive. The timer is null when a failure comes before Begin.
    m_Quitting = true;
    if (m_pTimer)
        m_pTimer->Stop();
    CMainFrame* frame = CMainFrame::GetMainFrame();
    // The frame may be closing already, by the user's command or an earlier call, and must not be
    // closed twice.
    if (!frame || frame->IsBeingDeleted())
        return;
    if (m_Failed)
    {
        // A failed run leaves without asking about unsaved changes, even when its quit was refused.
        if (wxDocManager* manager = wxDocManager::GetDocumentManager())
            for (wxDocument* document : manager->GetDocumentsVector())
                document->Modify(false);
        // The forced close cannot be refused, so a failed run does leave.
        frame->Close(true);
        return;
    }
    // A run without failures leaves by the Exit command, as a user would, so a question it brings
    // up needs an answer in the step file. If none is there, TakeAnswer fails the run, and the
    // Quit which that schedules closes the frame by force.
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    exit.SetEventObject(frame);
    frame->ProcessWindowEvent(exit);
}
