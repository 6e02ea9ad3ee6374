// AOpenGLInstance: the process-wide OpenGL record: display, hidden window, shared context, pixel format.
#pragma once

#include <ZymVizCore/AWindowRecord.h>

struct _XDisplay;
struct __GLXcontextRec;

namespace ZymCore
{

class AOffscreenRenderWindowGL;

// A GLX context (the same type as GLXContext).
typedef __GLXcontextRec* AGLContext;

// Everything a window needs before it can draw: the record opens its own connection to the X
// display, keeps an unmapped 100 x 100 window whose bootstrap context lets GLEW load the entry
// points, chooses the framebuffer configuration of the process (its id is the pixel format number;
// on servers without GLX 1.3 the visual id of the legacy choice), and creates the shared context
// with which every other context shares its objects, so that texture and query names made in one
// context are valid in all. It writes what it finds to the log file.
//
// On X a window's visual is fixed when the window is made: a context for someone else's window is
// made for that window's visual, which is the chosen configuration's when the window was made with
// GetVisualId().
class AOpenGLInstance
{
public:
    // The one record, made on first use; its destruction at exit releases everything.
    static AOpenGLInstance& Instance();

    ~AOpenGLInstance();
    AOpenGLInstance(const AOpenGLInstance&) = delete;
    AOpenGLInstance& operator=(const AOpenGLInstance&) = delete;

    // Opens the display connection the hidden window lives on; asserts "Failed to RegisterClass"
    // when there is no display.
    void RegisterWindowClass();
    // Destroys the off-screen window, the shared context and the hidden window.
    void Release();
    // Release, then a new unmapped window "OpenGLWindow" of class "CoreWndClassGL" with a 100 x 100
    // client area in the given visual (the screen's default when 0). Asserts "Failed to create HWND!".
    bool CreateHiddenWindow(unsigned long visualId = 0);
    // Hidden window, bootstrap context, GLEW, pixel format, shared context, off-screen window.
    // True when the shared context exists.
    bool Initialize();
    // A context for a window of any X connection to the same server, sharing objects with the
    // shared context (the shared context itself when there is none yet). Null on failure, logged.
    AGLContext CreateContext(_XDisplay* display, unsigned long window);
    // Default state of the current context.
    void SetDefaultState();
    void ChoosePixelFormatARB();
    void ChoosePixelFormatLegacy();

    _XDisplay* GetDisplay() const { return m_pDisplay; }
    unsigned long GetHiddenWindow() const { return m_hWnd; }
    // The hidden window as the render core's window handle.
    AWindowHandle GetHiddenWindowHandle() { return m_hWnd ? &m_HiddenRecord : nullptr; }
    AGLContext GetSharedContext() const { return m_hGLRC; }
    int GetPixelFormat() const { return m_PixelFormat; }
    // The visual of the chosen pixel format, for windows that want it; 0 before Initialize.
    unsigned long GetVisualId() const { return m_VisualId; }
    bool IsMultisample() const { return m_bMultisample; }
    // Null until Initialize has made it.
    AOffscreenRenderWindowGL* GetOffscreenWindow() const { return m_pOffscreenWindow; }

private:
    AOpenGLInstance();

    _XDisplay* m_pDisplay = nullptr;
    unsigned long m_hWnd = 0;
    unsigned long m_Colormap = 0;
    AWindowRecord m_HiddenRecord;
    AGLContext m_hGLRC = nullptr;
    int m_PixelFormat = 0;
    unsigned long m_VisualId = 0;
    bool m_bMultisample = false;
    AOffscreenRenderWindowGL* m_pOffscreenWindow = nullptr;
};

} // namespace ZymCore
