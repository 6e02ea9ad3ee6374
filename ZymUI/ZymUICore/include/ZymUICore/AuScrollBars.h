// AuScrollBars: scroll bars that show there is more to scroll to.
#pragma once

class wxWindow;

namespace ZymCore
{

class AuScrollBars
{
public:
    // The window's own scroll bars are drawn beside its content whenever it has more than fits,
    // instead of as indicators that appear only while the pointer moves over it (GTK's overlay
    // scrolling): a line cut off at the edge shows a bar at once. Whether the window has such bars.
    static bool KeepInSight(wxWindow& window);
};

} // namespace ZymCore
