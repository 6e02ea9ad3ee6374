// ARenderWindowGL: drawing into an X window through its own context.
#include <ZymVizCoreGL/ARenderWindowGL.h>

#include <ZymVizCoreGL/ARenderDeviceGL.h>
#include <ZymVizCoreGL/AWindowGL.h>

#include "Utility/AFrameSurfaceGL.h"
#include "Utility/AScopedCurrentGL.h"
#include "Utility/AXErrorTrap.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

namespace ZymCore
{

namespace
{

// One colour channel of a pixel value, scaled to 0..255.
unsigned long Channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask & 1ul))
    {
        mask >>= 1;
        ++shift;
    }
    const unsigned long value = (pixel >> shift) & mask;
    return mask == 255ul ? value : value * 255ul / mask;
}

struct PendingInput
{
    Window window;
    bool decided;
    bool found;
};

// Looks at every queued event and keeps none: the answer is gathered in the argument.
Bool LookAtEvent(Display*, XEvent* event, XPointer argument)
{
    PendingInput& pending = *reinterpret_cast<PendingInput*>(argument);
    if (pending.decided || event->xany.window != pending.window)
        return False;
    switch (event->type)
    {
    case MotionNotify:
        // A drag with the left or middle button decides; a plain move does not hide a key press or
        // wheel turn queued behind it.
        if ((event->xmotion.state & (Button1Mask | Button2Mask)) != 0)
            pending.decided = pending.found = true;
        break;
    case ButtonPress:
        if (event->xbutton.button >= 4 && event->xbutton.button <= 7)
            pending.decided = pending.found = true;
        break;
    case KeyPress:
        pending.decided = pending.found = true;
        break;
    default:
        break;
    }
    return False;
}

} // namespace

ARenderWindowGL::ARenderWindowGL(AWindowHandle window) : ARenderWindow(window), m_pWindowGL(new AWindowGL) {}

ARenderWindowGL::~ARenderWindowGL()
{
    delete m_pWindowGL;
}

bool ARenderWindowGL::Initialize()
{
    const bool ready = m_pWindowGL->Initialize(m_hWnd);
    SetDevice(std::make_shared<ARenderDeviceGL>());
    return ready;
}

void ARenderWindowGL::Destroy()
{
    m_pWindowGL->Destroy();
}

void ARenderWindowGL::BeginRender()
{
    m_bInFrame = m_pWindowGL->MakeCurrent();
    if (!m_bInFrame)
        return;
    glClearColor(m_BkColor.r, m_BkColor.g, m_BkColor.b, m_BkColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void ARenderWindowGL::EndRender()
{
    if (!m_bInFrame)
        return;
    m_bInFrame = false;
    if (m_bCapturing && !m_CapturePath.empty())
    {
        SaveFrame(m_CapturePath);
        m_CapturePath.clear();
    }
    glXSwapBuffers(m_pWindowGL->GetSafeDC(), m_pWindowGL->GetWindow());
    AWindowGL::MakeCurrentNull();
}

void ARenderWindowGL::Flush()
{
    glFlush();
}

unsigned long ARenderWindowGL::GetPixel(int x, int y) const
{
    Display* display = m_hWnd ? static_cast<Display*>(m_hWnd->m_pDisplay) : nullptr;
    if (!display || !m_hWnd->m_Window || x < 0 || y < 0)
        return 0;
    AXErrorTrap trap(display);
    XWindowAttributes attributes = {};
    if (!XGetWindowAttributes(display, m_hWnd->m_Window, &attributes) || trap.Failed() ||
        !attributes.visual || x >= attributes.width || y >= attributes.height)
        return 0;
    XImage* image = XGetImage(display, m_hWnd->m_Window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image || trap.Failed())
    {
        if (image)
            XDestroyImage(image);
        return 0;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    const Visual* visual = attributes.visual;
    return Channel(pixel, visual->red_mask) | Channel(pixel, visual->green_mask) << 8 |
           Channel(pixel, visual->blue_mask) << 16;
}

void ARenderWindowGL::SaveFrame(const std::wstring& path) const
{
    const int width = static_cast<int>(m_pViewport->GetWidth());
    const int height = static_cast<int>(m_pViewport->GetHeight());
    // Read through a surface the frame is copied into: the copy resolves a multisampled back
    // buffer as the screen shows it. Without one, the back buffer is read directly.
    AFrameSurfaceGL frame;
    if (frame.Resize(width, height))
        frame.CopyFromBackBuffer();
    frame.SaveImage(path, width, height, !frame.IsValid());
    frame.Release();
}

void ARenderWindowGL::SaveAsFile(const std::wstring& path)
{
    const int width = static_cast<int>(m_pViewport->GetWidth());
    const int height = static_cast<int>(m_pViewport->GetHeight());
    if (width < 1 || height < 1)
        return;
    if (m_bInFrame)
    {
        // The frame drawn so far, from the back buffer itself.
        AFrameSurfaceGL().SaveImage(path, width, height, true);
        return;
    }
    if (m_Redraw && !m_bCapturing)
    {
        // EndRender of the frame drawn again writes the file before its swap.
        m_bCapturing = true;
        m_CapturePath = path;
        m_Redraw();
        m_bCapturing = false;
        m_CapturePath.clear();
        return;
    }
    AScopedCurrentGL current(m_pWindowGL->GetSafeDC(), m_pWindowGL->GetWindow(), m_pWindowGL->GetContext());
    if (current.IsCurrent())
        AFrameSurfaceGL().SaveImage(path, width, height, true);
}

bool ARenderWindowGL::WaitForMouseMessage() const
{
    Display* display = m_hWnd ? static_cast<Display*>(m_hWnd->m_pDisplay) : nullptr;
    if (m_bCapturing || !display || !m_hWnd->m_Window || XEventsQueued(display, QueuedAfterReading) == 0)
        return false;
    PendingInput pending = {m_hWnd->m_Window, false, false};
    XEvent unused;
    XCheckIfEvent(display, &unused, LookAtEvent, reinterpret_cast<XPointer>(&pending));
    return pending.found;
}

} // namespace ZymCore
