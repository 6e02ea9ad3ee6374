// AWindowRecord: the platform's identity of an on-screen window, which a render window draws into.
#pragma once

namespace ZymCore
{

// Filled by the windowing toolkit and borrowed by render windows: the X display connection (a
// Display*, kept untyped so that only the renderer includes the X headers) and the X window id.
struct AWindowRecord
{
    void* m_pDisplay = nullptr;
    unsigned long m_Window = 0;
};

// The window handle of the render core: borrowed, never destroyed by a render window.
typedef AWindowRecord* AWindowHandle;

} // namespace ZymCore
