// AuRibbonWatch: closing a collapsed ribbon group's popup and clearing a group's hover where wx does not.
#pragma once

class wxRibbonBar;
class wxWindow;
class wxPoint;

namespace ZymCore
{

// wx closes a collapsed group's popup only when its window loses the keyboard focus, which on X11
// without a window manager never happens (not even when one of its buttons is clicked), and it puts the
// group's buttons back hidden when the ribbon grew while the popup was open. A group's header stays
// highlighted when the mouse left it during a button's mouse grab, as the leave then comes as a grab
// crossing, which wx ignores.
class AuRibbonWatch
{
public:
    AuRibbonWatch() = delete;

    // Watches the bar until it is destroyed: an open popup of a collapsed group closes on Escape, on a
    // mouse press anywhere outside it (a press on its own collapsed group is left to wx, which toggles
    // it), once a command chosen in it has run, and before the bar changes size; a group that is no longer
    // collapsed when its popup closes shows its buttons again; a highlighted group goes plain once the mouse
    // moves outside it.
    static void Watch(wxRibbonBar& bar);

    // Tells the window the mouse has left it, at the mouse's screen position: for a leave wx missed.
    static void SendLeave(wxWindow& window, const wxPoint& mouse);
};

} // namespace ZymCore
