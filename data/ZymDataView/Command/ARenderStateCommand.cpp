// The render-state helpers of the UI's view commands: standard camera, select filter and method,
// display style and working plane.
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataView/ARenderStateCommand.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

namespace
{

// The render window of the context's view; asserts and answers null when there is none.
ARenderWindow* WindowOf(AViewContext* context, bool report = true)
{
    // With report off, a missing context or window gives null without an assertion. The getters
    // rely on this through StateOf, while the setters keep the report on.
    if (!context)
    {
        if (report)
            AcAssert::Assert(false, "ViewContext is NULL!", __FILE__, __LINE__);
        return nullptr;
    }
    ARenderWindow* window = context->GetRenderWindow();
    if (!window && report)
        AcAssert::Assert(false, "Render Target is NULL!", __FILE__, __LINE__);
    return window;
}

// Lets the getters answer without a window: they then read a default-constructed state that is
// shared and constant. With a window, the reference points into the window's own state, so it must
// not be kept longer than the window lives.
const ARenderState& StateOf(AViewContext* context)
{
    static const ARenderState s_Defaults;
    ARenderWindow* window = WindowOf(context, false);
    return window ? window->GetRenderState() : s_Defaults;
}

// Dereferences the context unchecked, so call it only after WindowOf has given a window, which
// proves that the context is not null.
void DrawNow(AViewContext* context)
{
    context->RequestDraw();
    context->GetView()->Draw();
}

} // namespace

bool ARenderStateCommand::SetStdCamera(int view, AViewContext* context)
{
    ARenderWindow* window = WindowOf(context);
    // The scene is asked only when a window exists; one test below then covers a missing context,
    // window or scene.
    ASceneManager* scene = window ? context->GetSceneManager() : nullptr;
    if (!scene)
        return false;
    // The operator is a temporary that works on the scene's camera and the window's viewport. The
    // cast does no range check: a negative view would become a very large number.
    ACameraOperator(scene->GetCamera(), window->GetViewport()).SetStdView(static_cast<unsigned int>(view));
    DrawNow(context);
    return true;
}

// Stores the filter in two places: the view state of the database view, when there is one, and the
// window's render state. GetSelectFilter reads only the second, so both must be written together.
// Nothing is redrawn.
bool ARenderStateCommand::SetSelectFilter(int filter, AViewContext* context)
{
    ARenderWindow* window = WindowOf(context);
    if (!window)
        return false;
    if (ADBView* dbView = context->GetView()->GetDBView())
        dbView->GetViewStateForWrite().SetPickMode(filter);
    window->GetRenderState().m_SelectFilter = filter;
    return true;
}

int ARenderStateCommand::GetSelectFilter(AViewContext* context)
{
    return StateOf(context).m_SelectFilter;
}

// Only stores the number, without a redraw and without changing the running editor.
// ASelectCommand::LoadEditor reads it later, where 1 picks the rectangle editor.
bool ARenderStateCommand::SetSelectMethod(int method, AViewContext* context)
{
    ARenderWindow* window = WindowOf(context);
    if (!window)
        return false;
    window->GetRenderState().m_SelectMethod = method;
    return true;
}

int ARenderStateCommand::GetSelectMethod(AViewContext* context)
{
    return StateOf(context).m_SelectMethod;
}

// Unlike the select settings, a new style is drawn at once. Without a window the call asserts and
// changes nothing.
void ARenderStateCommand::SetDisplayStyle(int style, AViewContext* context)
{
    ARenderWindow* window = WindowOf(context);
    if (!window)
        return;
    window->GetRenderState().m_DisplayStyle = style;
    DrawNow(context);
}

int ARenderStateCommand::GetDisplayStyle(AViewContext* context)
{
    return StateOf(context).m_DisplayStyle;
}

void ARenderStateCommand::SetWorkplaneOn(bool on, AViewContext* context)
{
    ARenderWindow* window = WindowOf(context);
    if (!window)
        return;
    window->GetRenderState().m_WorkplaneOn = on;
    DrawNow(context);
}

bool ARenderStateCommand::IsWorkplaneOn(AViewContext* context)
{
    return StateOf(context).m_WorkplaneOn;
}

} // namespace ZymCore
