// ShownWindows: one walk over the X server's top-level windows.
#include <ZymTestSupport/ShownWindows.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ZymTest
{

// Asks the X server for the root window's direct children and turns the viewable ones into records
// of id, name, overlay flag and owner. The name comes from WindowName, which also serves callers
// that hold only a window id. What Xlib allocates, the name and the list of children, is copied
// and then released here.
std::string WindowName(_XDisplay* display, unsigned long window)
{
    std::string name;
    char* fetched = nullptr;
    if (display && window && XFetchName(display, window, &fetched) && fetched)
        name = fetched;
    if (fetched)
        XFree(fetched);
    return name;
}

std::vector<ShownWindow> ShownTopLevelWindows(_XDisplay* display)
{
    std::vector<ShownWindow> shown;
    if (!display)
        return shown;
    // Waits until the server has handled the requests sent so far; the 0 keeps events already
    // queued for the toolkit.
    XSync(display, 0);
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes = {};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        ShownWindow window;
        window.id = children[i];
        window.overlay = attributes.override_redirect;
        window.name = WindowName(display, children[i]);
        Window owner = 0;
        // Without the hint, owner stays 0.
        if (XGetTransientForHint(display, children[i], &owner))
            window.owner = owner;
        shown.push_back(window);
    }
    // The list is null when the root has no children.
    if (children)
        XFree(children);
    return shown;
}

} // namespace ZymTest
