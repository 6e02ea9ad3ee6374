// AScopedCurrentGL: a context made current for one operation, the previous one restored after it.
#include "Utility/AScopedCurrentGL.h"

#include "Utility/AXErrorTrap.h"

#include <GL/glew.h>
#include <GL/glx.h>

namespace ZymCore
{

// The constructor records the current context, display and both drawables before it switches, and
// the destructor puts them back from that record. An object that switched nothing restores
// nothing.
AScopedCurrentGL::AScopedCurrentGL(_XDisplay* display, unsigned long drawable, AGLContext context)
{
    if (!display || !drawable || !context)
        return;
    m_PreviousContext = glXGetCurrentContext();
    m_PreviousDisplay = glXGetCurrentDisplay();
    m_PreviousDraw = glXGetCurrentDrawable();
    m_PreviousRead = glXGetCurrentReadDrawable();
    if (m_PreviousContext == context && m_PreviousDraw == drawable)
    {
        m_bCurrent = true;
        return;
    }
    AXErrorTrap trap(display);
    // Set before the attempt, so the destructor restores the old state even when the switch fails.
    m_bChanged = true;
    m_bCurrent = glXMakeCurrent(display, drawable, context) && !trap.Failed();
}

AScopedCurrentGL::~AScopedCurrentGL()
{
    if (!m_bChanged)
        return;
    // With no earlier context to return to, the destructor releases whatever is current instead.
    if (m_PreviousContext && m_PreviousDisplay)
    {
        AXErrorTrap trap(m_PreviousDisplay);
        glXMakeContextCurrent(m_PreviousDisplay, m_PreviousDraw, m_PreviousRead, m_PreviousContext);
    }
    else if (Display* current = glXGetCurrentDisplay())
        glXMakeCurrent(current, None, nullptr);
}

} // namespace ZymCore
