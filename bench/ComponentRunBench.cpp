// ComponentRunBench: F5 on the 64-hole filleted plate in the running designer, from the key press to the
// repainted view, next to the same plate made by direct kernel calls in the same run. Needs an X
// display (xvfb-run).
#include "HoledPlateKernel.h"
#include "ZymComponentApp.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuView.h>
#include <ZymUICore/AuPromptService.h>

#include <wx/docview.h>
#include <wx/glcanvas.h>
#include <wx/init.h>
#include <wx/stc/stc.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace ZymCore;

namespace
{

// The plate of the script-speed bench with the hole radius left open.
std::string PlateScript(const char* radius)
{
    // The radius is spliced in as text, so it must be a valid Lua number. Each disc starts at z =
    // -1 and is extruded by 7, reaching z = 6, so the cutters pass both faces of the 5 thick plate
    // by 1 and leave no coplanar faces for the cut. Centres run from 6.25 to 93.75 on both axes.
    return std::string("local b = BrepTools()\n"
                       "local up = Vector3(0,0,1)\n"
                       "local outline = Vector3List()\n"
                       "outline:Add(Vector3(0,0,0)) outline:Add(Vector3(100,0,0)) "
                       "outline:Add(Vector3(100,100,0)) outline:Add(Vector3(0,100,0))\n"
                       "local plate = b:Extrude(b:MakeFace(b:MakePolygon(outline)), 5, up)\n"
                       "local holes = TopoShapeList()\n"
                       "for i = 0, 7 do for j = 0, 7 do\n"
                       "  local disc = b:MakeFace(b:MakeCircle(Vector3(6.25+12.5*i, 6.25+12.5*j, -1), ") +
           radius +
           ", up))\n"
           "  holes:Add(b:Extrude(disc, 7, up))\n"
           "end end\n"
           "theReturn:AddShape(b:Fillet(b:BooleanCut(plate, b:MakeCompound(holes)), 0.5))\n";
}

// Closing the changed component drops it.
class DropChanges : public AuPromptService
{
public:
    // Both overrides answer at once, so a prompt sent through this service never waits for a user
    // during an unattended run.
    Answer ShowMessage(const std::wstring&, const std::wstring&, Buttons) override { return AnswerCancel; }
    int Choose(const std::wstring&, const std::wstring&, const std::vector<std::wstring>&) override
    {
        return 1;
    }
};

// Seconds on a monotonic clock. Only the difference of two calls has a meaning, and a change of
// the system time does not disturb it.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Takes a copy, so sorting leaves the caller's samples in round order. The list must not be empty.
// An even count gives the upper of the two middle values: four samples give the third smallest.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Stands in for the main loop, which this program never enters: pending events, then idle work,
// then a 10 ms pause for the display server to answer. Twenty rounds therefore take at least 200
// ms.
void Settle(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

// Valid only after main has installed the application object; the cast relies on it being a
// CZymComponentApp.
CZymComponentApp& App()
{
    return *static_cast<CZymComponentApp*>(wxTheApp);
}

// Looks the element up afresh on each call through the current document's type element id. Gives
// null when there is no such document, or when the id does not lead to a procedural element.
std::shared_ptr<AProceduralElement> ProGeom()
{
    AuEditDocument* document = dynamic_cast<AuEditDocument*>(App().GetDocManager()->GetCurrentDocument());
    return document ? std::dynamic_pointer_cast<AProceduralElement>(
                          document->GetDocument()->FindElement(AObjectId(document->m_TypeElementId)))
                    : nullptr;
}

// Gives the address of the element's single shape, or null when it holds none or several. Run uses
// it only as a mark to compare before and after a rebuild and does not read through it, as the
// rebuild may replace the shape.
const ATopoShape* Shape()
{
    const std::shared_ptr<AProceduralElement> element = ProGeom();
    return element && element->GetTopoShapes().size() == 1 ? element->GetTopoShapes().front().get() : nullptr;
}

// The script alone through the script front end, as the element runs it; whether it built the plate.
bool RunScriptAlone(const std::string& script)
{
    // A fresh context with its own parameters and return list keeps the open document and its view
    // out of this timing.
    auto context = std::make_shared<AElementScriptContext>();
    context->m_pParameterSet = std::make_shared<AParameterItemSet>();
    context->m_pReturnShapes = std::make_shared<AReturnShapes>();
    context->m_pContent = std::make_shared<AScriptContent>();
    context->m_pContent->m_Language = L"Lua";
    context->m_pContent->m_Content = wxString::FromUTF8(script).ToStdWstring();
    // Three things must hold: the engine ran, the script reported success, and exactly one shape
    // came back.
    return AScriptEngine::Run(context) && context->m_bResult && context->m_pReturnShapes->GetSize() == 1;
}

// Times each round in a fixed order: F5 sent to the editor, a real key press, the direct build,
// then the script, regeneration and repaint separately. Returns 1 at the first step that does not
// produce its plate, so no medians are printed from a partial run.
int Run(int presses)
{
    CMainFrame* frame = App().GetMainFrame();
    CScriptPanel* pane = static_cast<CScriptPanel*>(frame->GetPane(CMainFrame::ScriptPane));
    wxStyledTextCtrl& editor = *pane->GetEditor();
    AuView* view = dynamic_cast<AuView*>(App().GetDocManager()->GetCurrentView());
    if (!ProGeom() || !view || !view->GetCanvas())
    {
        std::fprintf(stderr, "the designer has no component view\n");
        return 1;
    }
    int paints = 0;
    view->GetCanvas()->Bind(wxEVT_PAINT,
                            [&paints](wxPaintEvent& event)
                            {
                                ++paints;
                                // Without Skip the canvas's own paint handler would not run and
                                // nothing would be drawn.
                                event.Skip();
                            });
    frame->Raise();
    editor.SetFocus();
    Settle(20);
    // A simulated key goes to whichever window has the focus, so without it the key press part is
    // left out instead of failing the run.
    const bool focused = wxWindow::FindFocus() == &editor;

    // Each press runs a changed script: the radius alternates, so every run builds a new plate.
    const char* const radii[] = {"2.5", "2.4"};
    std::vector<double> handler, keyPress, kernel, scriptAlone, regen, repaint;
    AuEditDocument* document = dynamic_cast<AuEditDocument*>(view->GetDocument());
    // One round more than asked for, as round 0 is dropped: 7 presses make 8 rounds and 7 samples.
    for (int press = 0; press < presses + 1; ++press)
    {
        editor.SetText(PlateScript(radii[press % 2]));

        // The key as the focused editor receives it; the pane repaints the view before it returns.
        const ATopoShape* before = Shape();
        const int paintsBefore = paints;
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_F5;
        key.SetEventObject(&editor);
        double start = Now();
        // Handled synchronously, bypassing the display server and the focus, so the clock can be
        // read as soon as the call returns.
        editor.ProcessWindowEvent(key);
        const double handled = Now() - start;
        if (Shape() == before || !Shape() || paints == paintsBefore)
        {
            std::fprintf(stderr, "F5 did not rebuild and repaint the plate\n");
            return 1;
        }

        // A real key press through the display server and the toolkit, until the new plate is shown.
        double pressed = -1;
        if (focused)
        {
            // Uses the other radius, so this press also has a changed script: round 0 runs 2.5
            // above and 2.4 here.
            editor.SetText(PlateScript(radii[(press + 1) % 2]));
            before = Shape();
            wxUIActionSimulator simulator;
            start = Now();
            simulator.Char(WXK_F5);
            // The key comes back as an ordinary event, so events must be pumped until the shape
            // changes. There is no sleep in the loop, which would coarsen the figure; 30 seconds
            // is the limit.
            while (Shape() == before && Now() - start < 30)
                wxTheApp->Yield(true);
            pressed = Now() - start;
            if (Shape() == before)
            {
                std::fprintf(stderr, "the F5 key press ran nothing\n");
                return 1;
            }
        }

        // The floor: the same plate by direct kernel calls.
        start = Now();
        const bool built = HoledPlate::BuildDirectly() != nullptr;
        const double direct = Now() - start;
        if (!built)
        {
            std::fprintf(stderr, "the kernel did not build the plate\n");
            return 1;
        }
        // Where F5's time goes: the script alone, the regeneration of the document, the repaint.
        start = Now();
        const bool ran = RunScriptAlone(PlateScript(radii[press % 2]));
        const double script = Now() - start;
        // Returns the document to this round's radius, so the next round's F5 again meets a
        // different one: round 0 ends on 2.5 and round 1 starts with 2.4. The text is set before
        // the clock starts.
        document->m_ScriptText = wxString::FromUTF8(PlateScript(radii[press % 2])).ToStdWstring();
        start = Now();
        AuProductManager::Instance().GetCurrentProduct()->OnRegenDocument(document);
        const double regenerated = Now() - start;
        start = Now();
        view->GetCanvas()->Refresh(true);
        // Refresh only marks the canvas as needing a repaint; Update carries it out at once,
        // inside the timed span.
        view->GetCanvas()->Update();
        const double repainted = Now() - start;
        if (!ran)
        {
            std::fprintf(stderr, "the script alone did not build the plate\n");
            return 1;
        }
        // The first round pays for what the toolkits set up once.
        if (press == 0)
            continue;
        if (std::getenv("ZYM_BENCH_VERBOSE"))
            std::printf("press %d: F5 %.1f ms, key %.1f ms, script %.1f ms, regen %.1f ms, repaint %.1f ms\n",
                        press, handled * 1e3, pressed * 1e3, script * 1e3, regenerated * 1e3,
                        repainted * 1e3);
        handler.push_back(handled);
        // A negative value means the key press was not measured, so this list can stay empty while
        // the others fill.
        if (pressed >= 0)
            keyPress.push_back(pressed);
        kernel.push_back(direct);
        scriptAlone.push_back(script);
        regen.push_back(regenerated);
        repaint.push_back(repainted);
    }

    std::printf("F5 on the 64-hole filleted plate in the designer, median of %d presses (wall time)\n",
                presses);
    std::printf("  F5 handled by the editor, run to repainted view  %8.1f ms\n", Median(handler) * 1e3);
    if (!keyPress.empty())
        std::printf("  F5 key press to the new plate shown              %8.1f ms\n", Median(keyPress) * 1e3);
    else
        std::printf("  F5 key press: the editor had no keyboard focus; not measured\n");
    std::printf("  kernel floor, the plate by direct calls          %8.1f ms\n", Median(kernel) * 1e3);
    // A ratio of two medians, not a median of per-round ratios: 300 ms against 200 ms prints 1.50.
    std::printf("  F5 / kernel floor                                %8.2f\n",
                Median(handler) / Median(kernel));
    std::printf("  of it: the script alone (script engine)          %8.1f ms\n", Median(scriptAlone) * 1e3);
    std::printf("         the document's regeneration               %8.1f ms\n", Median(regen) * 1e3);
    std::printf("         the view's repaint                        %8.1f ms\n", Median(repaint) * 1e3);
    // The goal is only printed for comparison; missing it does not change the exit code.
    std::printf("  goal: F5 at most 500 ms\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's settings go to a folder of their own, not the user's.
    char folder[] = "/tmp/ComponentRunBench.XXXXXX";
    // mkdtemp writes the final name over the X characters, so folder must be a writable array.
    if (!mkdtemp(folder))
        return 1;
    // Both variables must be set before the toolkit starts, since it reads its environment then.
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("GDK_BACKEND", "x11", 1);
    // At least one press is kept so that the medians have a sample: "abc" and "-3" both give 1, no
    // argument gives 7.
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    AuPromptService::SetService(std::make_shared<DropChanges>());
    // Installed before wxEntryStart so that the toolkit uses this object, which wxEntryCleanup
    // later deletes.
    wxApp::SetInstance(new CZymComponentApp());
    // The toolkit gets the program name alone, so it does not try to parse the press count.
    int argcWx = 1;
    char* argvWx[] = {argv[0], nullptr};
    if (!wxEntryStart(argcWx, argvWx) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "the designer did not start (is there an X display?)\n");
        return 1;
    }
    Settle(30);
    const int result = Run(presses);

    // Forced, so the close cannot be vetoed. Top-level windows are destroyed later, in idle time,
    // hence the bounded rounds of events and idle work that follow.
    App().GetMainFrame()->Close(true);
    for (int i = 0; i < 10 && !wxTopLevelWindows.empty(); ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
    // OnExit is called by hand because the program does not go through wxEntry, and it must come
    // before the cleanup that deletes the application.
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    // Removed after the application is gone, so settings written during shutdown go too. The error
    // code overload keeps a failed removal from replacing the bench's result.
    std::filesystem::remove_all(folder, ignored);
    return result;
}
