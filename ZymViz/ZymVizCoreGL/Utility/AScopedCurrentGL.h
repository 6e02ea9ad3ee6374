// AScopedCurrentGL: makes a context current for one operation and puts back whatever was current.
#pragma once

#include <ZymVizCoreGL/AOpenGLInstance.h>

namespace ZymCore
{

// Nothing changes when the context is current on the drawable already (inside a frame).
class AScopedCurrentGL
{
public:
    AScopedCurrentGL(_XDisplay* display, unsigned long drawable, AGLContext context);
    ~AScopedCurrentGL();
    AScopedCurrentGL(const AScopedCurrentGL&) = delete;
    AScopedCurrentGL& operator=(const AScopedCurrentGL&) = delete;

    // Whether the context is current now.
    bool IsCurrent() const { return m_bCurrent; }

private:
    bool m_bCurrent = false;
    bool m_bChanged = false;
    _XDisplay* m_PreviousDisplay = nullptr;
    unsigned long m_PreviousDraw = 0;
    unsigned long m_PreviousRead = 0;
    AGLContext m_PreviousContext = nullptr;
};

} // namespace ZymCore
