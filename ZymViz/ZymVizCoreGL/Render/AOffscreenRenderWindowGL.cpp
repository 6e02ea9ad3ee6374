// AOffscreenRenderWindowGL: off-screen drawing with the shared context into a frame-buffer object.
#include <ZymVizCoreGL/AOffscreenRenderWindowGL.h>

#include <ZymVizCoreGL/ARenderDeviceGL.h>

#include "Utility/AFrameSurfaceGL.h"
#include "Utility/AScopedCurrentGL.h"
#include "Utility/AXErrorTrap.h"

#include <GL/glew.h>
#include <GL/glx.h>

namespace ZymCore
{

// Renders off screen with a display, window and context handed in by the creator, into a surface
// this object owns; Initialize supplies the device to draw with. A frame runs from BeginRender,
// which makes the context current and binds and clears the surface, to EndRender, which flushes
// and releases the context. GetPixel and SaveAsFile take the context through a scoped object of
// their own, so they do not need an open frame.
AOffscreenRenderWindowGL::AOffscreenRenderWindowGL(AWindowHandle window, _XDisplay* display,
                                                   AGLContext context)
    : ARenderWindow(window), m_pDisplay(display), m_hGLRC(context), m_pSurface(new AFrameSurfaceGL)
{
}

// The surface's objects go with the shared context, which the record destroys.
AOffscreenRenderWindowGL::~AOffscreenRenderWindowGL()
{
    delete m_pSurface;
}

bool AOffscreenRenderWindowGL::Initialize()
{
    SetDevice(std::make_shared<ARenderDeviceGL>());
    return true;
}

void AOffscreenRenderWindowGL::Destroy() {}

void AOffscreenRenderWindowGL::BeginRender()
{
    if (!m_pDisplay || !m_hWnd || !m_hGLRC)
        return;
    {
        // Xlib's default handler ends the process on an X error; the inner block keeps the trap to
        // the context switch alone.
        AXErrorTrap trap(m_pDisplay);
        if (!glXMakeCurrent(m_pDisplay, m_hWnd->m_Window, m_hGLRC) || trap.Failed())
            return;
    }
    // If Resize reports false nothing is bound, and the clear and the drawing go to the buffers
    // already bound.
    if (m_pSurface->Resize(static_cast<int>(m_pViewport->GetWidth()),
                           static_cast<int>(m_pViewport->GetHeight())))
        m_pSurface->Bind();
    glClearColor(m_BkColor.r, m_BkColor.g, m_BkColor.b, m_BkColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
}

void AOffscreenRenderWindowGL::EndRender()
{
    // If BeginRender did not get the context there is nothing to close, and going on would flush
    // and release somebody else's context.
    if (glXGetCurrentContext() != m_hGLRC || !m_hGLRC)
        return;
    glFlush();
    AFrameSurfaceGL::BindWindow();
    glXMakeCurrent(m_pDisplay, None, nullptr);
}

void AOffscreenRenderWindowGL::Flush()
{
    glFlush();
}

unsigned long AOffscreenRenderWindowGL::GetPixel(int x, int y) const
{
    AScopedCurrentGL current(m_pDisplay, m_hWnd ? m_hWnd->m_Window : 0, m_hGLRC);
    if (!current.IsCurrent())
        return 0;
    return m_pSurface->ReadPixel(x, y, static_cast<int>(m_pViewport->GetHeight()));
}

void AOffscreenRenderWindowGL::SaveAsFile(const std::wstring& path)
{
    const int width = static_cast<int>(m_pViewport->GetWidth());
    const int height = static_cast<int>(m_pViewport->GetHeight());
    if (width < 1 || height < 1)
        return;
    AScopedCurrentGL current(m_pDisplay, m_hWnd ? m_hWnd->m_Window : 0, m_hGLRC);
    if (current.IsCurrent())
        m_pSurface->SaveImage(path, width, height);
}

void AOffscreenRenderWindowGL::OnSize(int width, int height)
{
    ARenderWindow::OnSize(width, height);
    // Without frame-buffer objects the hidden window's own buffers must be large enough.
    if (m_pDisplay && m_hWnd && m_hWnd->m_Window && width > 0 && height > 0 &&
        !AFrameSurfaceGL::IsSupported())
    {
        AXErrorTrap trap(m_pDisplay);
        XMoveResizeWindow(m_pDisplay, m_hWnd->m_Window, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    }
}

} // namespace ZymCore
