// ShownWindows: the top-level windows an X server shows, read from the server itself, past the toolkit.
#pragma once

#include <string>
#include <vector>

// Xlib's display connection (Display).
struct _XDisplay;

namespace ZymTest
{

// A top-level window the X server shows: mapped, with every window above it mapped too.
struct ShownWindow
{
    unsigned long id = 0;
    // Shown over all others on its own, without the window manager (menus, tooltips, drag images).
    bool overlay = false;
    // Its name (WM_NAME); empty when it has none.
    std::string name;
    // The window it belongs to (WM_TRANSIENT_FOR), which a window manager keeps it above and gives the
    // focus back to when it closes; 0 when it names none.
    unsigned long owner = 0;
};

// The shown top-level windows of the display's default screen in the server's stacking order, the
// lowest first, once the server has handled every request the display sent before; none without a
// display.
std::vector<ShownWindow> ShownTopLevelWindows(_XDisplay* display);

// The name (WM_NAME) of the window; empty when it has none.
std::string WindowName(_XDisplay* display, unsigned long window);

} // namespace ZymTest
