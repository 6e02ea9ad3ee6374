// AuScrollBars: the toolkit's scroll bars kept in sight.
#include <ZymUICore/AuScrollBars.h>

#include "Controls/AuToolkitFunction.h"

#include <wx/window.h>

namespace ZymCore
{

bool AuScrollBars::KeepInSight(wxWindow& window)
{
    using Detail::ToolkitFunction;
    // A window with scroll bars is a GtkScrolledWindow around the window's own drawing area.
    void* widget = window.GetHandle();
    const auto scrolledType = ToolkitFunction<unsigned long (*)()>("gtk_scrolled_window_get_type");
    const auto isA = ToolkitFunction<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    const auto setOverlay =
        ToolkitFunction<void (*)(void*, int)>("gtk_scrolled_window_set_overlay_scrolling");
    if (!widget || !scrolledType || !isA || !setOverlay || !isA(widget, scrolledType()))
        return false;
    setOverlay(widget, 0);
    return true;
}

} // namespace ZymCore
