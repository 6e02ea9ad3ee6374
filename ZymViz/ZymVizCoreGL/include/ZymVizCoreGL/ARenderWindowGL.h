// ARenderWindowGL: the render window over an X window, with its own context and device.
#pragma once

#include <ZymVizCore/ARenderWindow.h>

namespace ZymCore
{

class AFrameSurfaceGL;
class AWindowGL;

// Each frame is drawn into the window's back buffer between BeginRender and EndRender; the context
// is current only in between. EndRender keeps a copy of the finished frame before the swap, so that
// SaveAsFile writes what was shown whatever the X server did with the front buffer.
class ARenderWindowGL : public ARenderWindow
{
public:
    explicit ARenderWindowGL(AWindowHandle window);
    ~ARenderWindowGL() override;
    ARenderWindowGL(const ARenderWindowGL&) = delete;
    ARenderWindowGL& operator=(const ARenderWindowGL&) = delete;

    // The window's context and a new device; false (with the device, drawing nothing) when the
    // context cannot be made, the causes in the log.
    bool Initialize() override;
    void Destroy() override;
    // Makes the context current and clears colour, depth and stencil to the background.
    void BeginRender() override;
    // Keeps the frame, swaps and releases the context.
    void EndRender() override;
    void Flush() override;
    // The colour on screen as 0x00BBGGRR (0 outside the window).
    unsigned long GetPixel(int x, int y) const override;
    // The last finished frame (before any, the back buffer) over the viewport as a 24-bit image;
    // nothing for an empty viewport.
    void SaveAsFile(const std::wstring& path) override;
    // True when a pointer motion with the left or middle button held, a wheel turn or a key press
    // for this window is waiting in the window's X queue; nothing is taken from the queue.
    bool WaitForMouseMessage() const override;

    AWindowGL* GetWindowGL() const { return m_pWindowGL; }

private:
    AWindowGL* m_pWindowGL;
    AFrameSurfaceGL* m_pLastFrame;
    bool m_bInFrame = false;
};

} // namespace ZymCore
