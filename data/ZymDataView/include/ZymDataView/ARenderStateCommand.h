// ARenderStateCommand: reading and changing a view's render state and standard camera for the UI's commands.
#pragma once

namespace ZymCore
{

class AViewContext;

// Static operations only. The render state is that of the view's render window: display style (1
// faces, 4 edges, 0x10 materials, 0x20 annotations), select filter (1 faces, 2 edges, 4 vertices, 15
// whole nodes), select method (0 by click, 1 by rectangle) and the working plane. The standard view,
// display style and working plane draw the view; the select filter and method do not. Without a view
// context ("ViewContext is NULL!") or a render window ("Render Target is NULL!") the setters assert,
// answer false and change nothing, and the getters answer the defaults of a new render state.
class ARenderStateCommand
{
public:
    ARenderStateCommand() = delete;

    // Standard view 1 front, 2 back, 3 top, 4 bottom, 5 left, 6 right, 7 isometric.
    static bool SetStdCamera(int view, AViewContext* context);
    // Also recorded as the pick mask of the view's database view state, which is saved with the
    // document.
    static bool SetSelectFilter(int filter, AViewContext* context);
    static int GetSelectFilter(AViewContext* context);
    static bool SetSelectMethod(int method, AViewContext* context);
    static int GetSelectMethod(AViewContext* context);
    static void SetDisplayStyle(int style, AViewContext* context);
    static int GetDisplayStyle(AViewContext* context);
    static void SetWorkplaneOn(bool on, AViewContext* context);
    static bool IsWorkplaneOn(AViewContext* context);
};

} // namespace ZymCore
