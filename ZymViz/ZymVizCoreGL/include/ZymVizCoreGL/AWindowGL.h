// AWindowGL: one X window's own OpenGL context.
#pragma once

#include <ZymVizCoreGL/AOpenGLInstance.h>
#include <ZymVizCore/AWindowRecord.h>

namespace ZymCore
{

// Holds the borrowed window handle and the owned context made for it. The destructor releases
// nothing; Destroy does.
class AWindowGL
{
public:
    AWindowGL() {}
    AWindowGL(const AWindowGL& other) = default;
    AWindowGL& operator=(const AWindowGL& other) = default;

    // Makes the window's context through the process-wide record (initialising it first when
    // needed) and applies the default state; false when there is no context.
    bool Initialize(AWindowHandle window);
    // Deletes the context and forgets the window.
    void Destroy();
    // False when there is no context or the window cannot take it.
    bool MakeCurrent() const;
    static void MakeCurrentNull();
    // The window's X connection and window id.
    _XDisplay* GetSafeDC() const;
    unsigned long GetWindow() const;
    AGLContext GetContext() const { return m_hGLRC; }

private:
    AWindowHandle m_hWnd = nullptr;
    AGLContext m_hGLRC = nullptr;
};

} // namespace ZymCore
