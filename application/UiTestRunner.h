// UiTestRunner: the program's --ui-test option: steps of a file run against the real windows from the
// event loop, modal requests answered from the steps, and the exit status of the run.
#pragma once

#include <ZymCoreService/AEventHandle.h>

#include <wx/event.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CZymComponentApp;
class wxMenu;
class wxTimer;
class wxTimerEvent;

// The step file is UTF-8 text, one step a line; blank lines and lines starting with '#' are skipped.
//   timeout SECONDS          bound of the whole run (default 60 s): past it the process ends at once
//                            with status 124, naming the step it was at
//   window-size W H          the main frame's outer size
//   wait-drawn SECONDS       until the active document's 3D view painted through its render window;
//                            the first one prints the time from process start to that frame
//   script-replace OLD NEW   the first OLD in the script editor becomes NEW (words without blanks)
//   key F5                   F5 pressed through the X server with the focus in the script editor; waits
//                            until Run put the editor's text into the component's script
//   answer-file PATH         queues PATH (the rest of the line) for the next file dialog, which, as a
//                            real one, runs the event loop a quarter second before it answers
//   answer-prompt ANSWER     queues ok, cancel, yes or no for the next message box or choice (ok and
//                            yes choose the first link, no the second, cancel none)
//   command NAME             a File or Export menu command of the main frame: new, open, save,
//                            save-as, close, export-stl, export-iges, export-step, export-model; every
//                            answer queued before it must have been asked for by its end
//   click-ribbon NAME PART   the ribbon button NAME (export) clicked through the X server on its PART:
//                            main (its picture) or arrow (its lower part, label and arrow)
//   choose-menu LABEL        the mouse moved through the X server down the popup menu on screen until
//                            it highlights the item LABEL (the rest of the line, its text without
//                            mnemonics), which it clicks; waits until the menu closed
//   expect-same-document     the active document has the script text and element ids of the last save
//   view NAME                a Camera command of the ribbon: front, back, top, bottom, left, right, iso
//                            or fit
//   wheel N                  N wheel notches towards the screen (1 to 100) over the middle of the
//                            active 3D view; fails unless its zoom changed
//   expect-fitted            every corner of the box of what the active 3D view shows lies inside the
//                            view
//   capture PATH             the main frame's pixels read back from the X server, written as PNG; prints
//                            the 3D view's rectangle within them. From the first capture on no caret is
//                            drawn and nothing blinks or animates, so the picture does not depend on
//                            its moment
//   allow-failure TEXT       a level-3 log event whose text holds TEXT (the rest of the line) does
//                            not fail the run, wherever the step stands: the failure a script run
//                            is expected to end with
//   quit                     closes the main frame as File Exit does
// A modal request with no queued answer of its kind takes the answer steps that come next in the file
// (so answers may precede start-up); without one it fails the run and is answered Cancel. Dialogs other
// than the start-up splash cannot be answered and fail the run. Every log event is echoed to stderr;
// a level-3 one fails the run. A failing step is named on stderr and the frame is closed.
class UiTestRunner : public wxEvtHandler
{
public:
    UiTestRunner();
    ~UiTestRunner() override;

    // Reads and checks the step file; false with the reason on stderr.
    bool Load(const std::wstring& path);
    // Before start-up: registers the scripted modal services, watches the log and paints, and starts
    // the bound of the run.
    void Install();
    // Once start-up succeeded: runs the steps from the event loop.
    void Begin(CZymComponentApp& app);

    // The process's exit status for the program's own: 1 when the run failed, the program's status
    // otherwise. Prints the outcome of a run and ends its bound; without a run, the status as it is.
    static int ExitStatus(int programStatus);

    // Answers of the scripted services; false when the step file has none (the run then fails).
    bool AnswerFile(const std::wstring& title, std::wstring& path);
    bool AnswerPrompt(const std::wstring& text, std::wstring& answer);
    // While held, no step runs (a scripted dialog is open).
    void HoldSteps(bool held) { m_Held = held; }
    // Fails the run with a message naming the step it is at; the frame is then closed.
    void Fail(const std::string& message);
    // A popup menu shown through the popup menu service at the screen point, its closing, and the
    // item the mouse highlighted in it.
    void OnMenuOpened(wxMenu* menu, const wxPoint& screen);
    void OnMenuClosed();
    void OnMenuHighlight(int id);
    // Marks a 3D view canvas painted, or gone.
    void OnCanvasPainted(wxWindow* canvas);
    void OnCanvasGone(wxWindow* canvas);

private:
    struct Step
    {
        int line = 0;
        std::string text;
        std::string verb;
        std::vector<std::string> words;
        std::string rest;
    };
    struct Answer
    {
        bool file = false;
        std::wstring value;
        int line = 0;
    };
    enum class Result
    {
        Done,
        Wait,
        Failed
    };

    void OnTick(wxTimerEvent& event);
    Result Run(const Step& step);
    Result WaitDrawn(const Step& step);
    Result PressF5();
    Result Capture(const Step& step);
    Result Command(const std::string& name);
    Result ExpectSameDocument();
    Result ClickRibbon(const Step& step);
    Result ChooseMenu(const Step& step);
    Result Wheel(int notches);
    Result ExpectFitted();
    bool TakeAnswer(bool file, const std::string& what, Answer& answer);
    // Runs the answer steps that come next in the file, before the step that waits for them.
    void QueueAnswersAhead();
    void QueueAnswer(const Step& step);
    bool Deadline(double seconds);
    void Quit();

    std::vector<Step> m_Steps;
    // The next step to start; the one running (-1 before the first).
    size_t m_Next = 0;
    int m_Current = -1;
    // Progress within the running step and when it started.
    int m_Phase = 0;
    double m_PhaseStart = 0;
    double m_Bound = 60;
    std::deque<Answer> m_Answers;

    CZymComponentApp* m_pApp = nullptr;
    wxTimer* m_pTimer = nullptr;
    wxEventFilter* m_pFilter = nullptr;
    ZymCore::AEventHandle m_LogHandle;
    bool m_Busy = false;
    bool m_Held = false;
    bool m_Failed = false;
    bool m_Quitting = false;
    std::set<wxWindow*> m_DrawnCanvases;
    bool m_FirstFramePrinted = false;
    double m_FirstFrame = -1;
    bool m_F5Seen = false;
    wxWindow* m_pProbedEditor = nullptr;

    // The popup menu on screen, where it opened, the item last highlighted in it, the item a step looks
    // for and where the mouse is on its way down the menu.
    wxMenu* m_pOpenMenu = nullptr;
    wxPoint m_MenuOrigin;
    int m_Highlighted = -1;
    int m_WantedItem = -1;
    wxPoint m_ScanPoint;

    // What the last save wrote, for expect-same-document.
    bool m_Saved = false;
    std::wstring m_SavedScript;
    long m_SavedTypeElement = 0;
    long m_SavedInstance = 0;
};
