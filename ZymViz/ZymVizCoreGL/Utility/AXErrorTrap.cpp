// AXErrorTrap: X error recording around the renderer's own X and GLX requests.
#include "Utility/AXErrorTrap.h"

#include <X11/Xlib.h>

namespace ZymCore
{

namespace
{

int s_ErrorCount = 0;
// The outermost trap installs the recorder and puts the handler it found back.
int s_Depth = 0;
XErrorHandler s_Previous = nullptr;

int RecordError(Display*, XErrorEvent*)
{
    ++s_ErrorCount;
    return 0;
}

} // namespace

AXErrorTrap::AXErrorTrap(_XDisplay* display) : m_pDisplay(display), m_PreviousCount(0)
{
    if (m_pDisplay)
        XSync(m_pDisplay, False);
    if (s_Depth++ == 0)
        s_Previous = XSetErrorHandler(RecordError);
    m_PreviousCount = s_ErrorCount;
}

AXErrorTrap::~AXErrorTrap()
{
    if (m_pDisplay)
        XSync(m_pDisplay, False);
    if (--s_Depth == 0)
        XSetErrorHandler(s_Previous);
}

bool AXErrorTrap::Failed()
{
    if (m_pDisplay)
        XSync(m_pDisplay, False);
    return s_ErrorCount != m_PreviousCount;
}

} // namespace ZymCore
