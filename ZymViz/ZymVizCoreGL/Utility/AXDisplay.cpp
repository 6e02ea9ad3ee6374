// OpenXDisplay: connecting to the X server with retries.
#include "Utility/AXDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace ZymCore
{

// Makes up to 50 connection attempts with a 20 ms pause after each refusal; an unset or empty
// DISPLAY returns null at once, without any wait.
_XDisplay* OpenXDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

} // namespace ZymCore
