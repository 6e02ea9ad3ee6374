// AWindowGL: a window's own context, made through the process-wide record.
#include <ZymVizCoreGL/AWindowGL.h>

#include "Utility/AXErrorTrap.h"

#include <GL/glew.h>
#include <GL/glx.h>

namespace ZymCore
{

// Gives an X window a GLX context of its own. Initialize stores the window record, gets a context
// from AOpenGLInstance, sets its starting state and leaves no context current, so drawing code
// calls MakeCurrent first. The accessors return null or 0 without a record, which makes
// MakeCurrent fail instead of reaching GLX.
bool AWindowGL::Initialize(AWindowHandle window)
{
    m_hWnd = window;
    Display* display = GetSafeDC();
    if (!display || !GetWindow())
        return false;
    AOpenGLInstance& instance = AOpenGLInstance::Instance();
    m_hGLRC = instance.CreateContext(display, GetWindow());
    if (!m_hGLRC)
        return false;
    if (!MakeCurrent())
        return false;
    instance.SetDefaultState();
    MakeCurrentNull();
    return true;
}

void AWindowGL::Destroy()
{
    if (m_hGLRC)
    {
        Display* display = GetSafeDC();
        // A context that is still current is only marked for deletion by glXDestroyContext, so it
        // is let go first.
        if (glXGetCurrentContext() == m_hGLRC)
            MakeCurrentNull();
        glXDestroyContext(display, m_hGLRC);
        m_hGLRC = nullptr;
    }
    m_hWnd = nullptr;
}

bool AWindowGL::MakeCurrent() const
{
    Display* display = GetSafeDC();
    if (!m_hGLRC || !display)
        return false;
    AXErrorTrap trap(display);
    return glXMakeCurrent(display, GetWindow(), m_hGLRC) && !trap.Failed();
}

void AWindowGL::MakeCurrentNull()
{
    if (Display* display = glXGetCurrentDisplay())
        glXMakeCurrent(display, None, nullptr);
}

_XDisplay* AWindowGL::GetSafeDC() const
{
    return m_hWnd ? static_cast<Display*>(m_hWnd->m_pDisplay) : nullptr;
}

unsigned long AWindowGL::GetWindow() const
{
    return m_hWnd ? m_hWnd->m_Window : 0;
}

} // namespace ZymCore
