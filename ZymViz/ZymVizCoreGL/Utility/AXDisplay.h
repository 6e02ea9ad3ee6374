// OpenXDisplay: a connection to the X server named by DISPLAY, asked for again while the server is busy.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace ZymCore
{

// A busy X server refuses a connection now and then (its listening queue is full) and accepts it a
// little later, so a refusal is retried for up to about a second. Null without DISPLAY or when the
// server keeps refusing; the caller closes what it gets with XCloseDisplay. Inline so that the
// renderer's test kit, which does not link the renderer, connects the same way.
inline Display* OpenXDisplay()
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
