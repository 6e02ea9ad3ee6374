// ARenderWindowGL: the render window over an X window, with its own context and device.
#pragma once

#include <ZymVizCore/ARenderWindow.h>

#include <string>

namespace ZymCore
{

class AWindowGL;

// Each frame is drawn into the window's back buffer between BeginRender and EndRender; the context
// is current only in between. Frames are not copied after drawing: SaveAsFile after a frame has the
// redraw (SetRedraw) draw it again and reads the back buffer before that frame's swap, so it writes
// what was shown whatever the X server did with the front buffer, which is never read.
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
    // Swaps and releases the context; a frame drawn for SaveAsFile is first written to its file.
    void EndRender() override;
    void Flush() override;
    // The colour on screen as 0x00BBGGRR (0 outside the window).
    unsigned long GetPixel(int x, int y) const override;
    // The frame over the viewport as a 24-bit image; nothing for an empty viewport. Inside a frame,
    // the back buffer as drawn so far; after it, the frame the redraw draws again (without a redraw,
    // the back buffer as the last swap left it).
    void SaveAsFile(const std::wstring& path) override;
    // True when a pointer motion with the left or middle button held, a wheel turn or a key press
    // for this window is waiting in the window's X queue; nothing is taken from the queue. False
    // while a frame is drawn for SaveAsFile, so that the frame saved is whole.
    bool WaitForMouseMessage() const override;

    AWindowGL* GetWindowGL() const { return m_pWindowGL; }

private:
    // Writes the frame in the back buffer (the context is current) as the screen shows it.
    void SaveFrame(const std::wstring& path) const;

    AWindowGL* m_pWindowGL;
    bool m_bInFrame = false;
    // While SaveAsFile has the frame drawn again: the file its EndRender writes (emptied once written).
    bool m_bCapturing = false;
    std::wstring m_CapturePath;
};

} // namespace ZymCore
