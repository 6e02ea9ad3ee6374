// AOpenGLInstance: OpenGL start-up over GLX: hidden window, GLEW, pixel format, shared context.
#include <ZymVizCoreGL/AOpenGLInstance.h>

#include <ZymVizCoreGL/AOffscreenRenderWindowGL.h>

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>

#include "Utility/APixelFormatChoice.h"
#include "Utility/AXDisplay.h"
#include "Utility/AXErrorTrap.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace ZymCore
{

namespace
{

// Starts OpenGL for the process over one X connection and makes the contexts that windows draw
// with. Initialize runs in two passes: a bootstrap window and context let GLEW load its functions,
// then both are replaced by a hidden window and context in the chosen format. CreateContext starts
// this by itself when there is no hidden window yet, and each later context shares objects with
// the hidden one. The format methods leave their result in m_VisualId, m_PixelFormat and
// m_bMultisample, which the later steps read. Progress and failures go to the log.
void LogLine(const std::wstring& text)
{
    ALog::Instance().Output(text);
}

// The thirteen attributes read of every framebuffer configuration, with their report captions.
// GLX has no "supports OpenGL" attribute: a configuration with an X visual is one a window can
// be made for, which is what the question asks.
struct FormatAttribute
{
    int name;
    const wchar_t* caption;
};

// The rows must stay in the order of the PFA_ indices: ReadAttributes puts the answer for row i in
// slot i, and values[PFA_SampleBuffers] is later read by index.
const FormatAttribute kAttributes[PFA_Count] = {
    {GLX_DRAWABLE_TYPE, L" Draw to Window = "},
    {GLX_CONFIG_CAVEAT, L" HW Accelerated = "},
    {GLX_X_RENDERABLE, L" Supports OpenGL = "},
    {GLX_DOUBLEBUFFER, L" Double Buffered = "},
    {GLX_DEPTH_SIZE, L" Depth Bits = "},
    {GLX_STENCIL_SIZE, L" Stencil Bits = "},
    {GLX_RED_SIZE, L" Red Bits = "},
    {GLX_GREEN_SIZE, L" Green Bits = "},
    {GLX_BLUE_SIZE, L" Blue Bits = "},
    {GLX_ALPHA_SIZE, L" Alpha Bits = "},
    {GLX_SAMPLES, L" Sample = "},
    {GLX_SAMPLE_BUFFERS, L" Sample Buffers = "},
    {GLX_RENDER_TYPE, L" Pixel Type = "},
};

APixelFormatAttributes ReadAttributes(Display* display, GLXFBConfig config)
{
    // Everything starts at 0, so a query that stores nothing leaves a 0 in its slot.
    APixelFormatAttributes values = {};
    for (int i = 0; i < PFA_Count; ++i)
        glXGetFBConfigAttrib(display, config, kAttributes[i].name, &values[i]);
    return values;
}

int ConfigId(Display* display, GLXFBConfig config)
{
    // An id that could not be read stays 0, which ChoosePixelFormatARB takes as no match.
    int id = 0;
    glXGetFBConfigAttrib(display, config, GLX_FBCONFIG_ID, &id);
    return id;
}

} // namespace

AOpenGLInstance& AOpenGLInstance::Instance()
{
    // Built on the first call and destroyed at program exit, which is when the X connection
    // closes.
    static AOpenGLInstance s_Instance;
    return s_Instance;
}

AOpenGLInstance::AOpenGLInstance()
{
    RegisterWindowClass();
}

AOpenGLInstance::~AOpenGLInstance()
{
    // The GL and X objects go first, because destroying them needs the open connection.
    Release();
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

// Opens the connection once. It stays open through Release, so the hidden window can be made
// again; without a display the pointer is null, and the methods that start from it test for that.
void AOpenGLInstance::RegisterWindowClass()
{
    if (!m_pDisplay)
        m_pDisplay = OpenXDisplay();
    AcAssert::Assert(m_pDisplay != nullptr, "Failed to RegisterClass", __FILE__, __LINE__);
}

// Takes things down in reverse order of making: the off-screen window that uses the context, the
// context, the X window, then its colormap. Each handle is cleared after use, so the method can
// run on a half-built or empty state, as CreateHiddenWindow does every time it starts.
void AOpenGLInstance::Release()
{
    if (m_pOffscreenWindow)
    {
        m_pOffscreenWindow->Destroy();
        delete m_pOffscreenWindow;
        m_pOffscreenWindow = nullptr;
    }
    if (m_hGLRC)
    {
        if (glXGetCurrentContext() == m_hGLRC)
            glXMakeCurrent(m_pDisplay, None, nullptr);
        glXDestroyContext(m_pDisplay, m_hGLRC);
        m_hGLRC = nullptr;
    }
    if (m_hWnd)
    {
        XDestroyWindow(m_pDisplay, m_hWnd);
        m_hWnd = 0;
    }
    if (m_Colormap)
    {
        XFreeColormap(m_pDisplay, m_Colormap);
        m_Colormap = 0;
    }
    m_HiddenRecord = AWindowRecord();
    // Waits until the server has handled the requests queued above.
    if (m_pDisplay)
        XSync(m_pDisplay, False);
}

// Replaces any earlier hidden window and context with a 100 x 100 window in the given visual, or
// in the screen's default visual for 0. The window is never mapped here, so it does not appear.
// Returns false through the assert when no window could be made.
bool AOpenGLInstance::CreateHiddenWindow(unsigned long visualId)
{
    Release();
    if (!m_pDisplay)
        return AcAssert::Assert(false, "Failed to create HWND!", __FILE__, __LINE__);
    const int screen = DefaultScreen(m_pDisplay);
    XVisualInfo wanted = {};
    wanted.screen = screen;
    wanted.visualid = visualId ? visualId : XVisualIDFromVisual(DefaultVisual(m_pDisplay, screen));
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(m_pDisplay, VisualIDMask | VisualScreenMask, &wanted, &count);
    if (visual)
    {
        AXErrorTrap trap(m_pDisplay);
        const Window root = RootWindow(m_pDisplay, screen);
        m_Colormap = XCreateColormap(m_pDisplay, root, visual->visual, AllocNone);
        XSetWindowAttributes attributes = {};
        // A window whose visual differs from its parent's needs its own colormap and an explicit
        // border pixel; the inherited defaults would make the server refuse it with BadMatch.
        attributes.colormap = m_Colormap;
        attributes.border_pixel = 0;
        m_hWnd = XCreateWindow(m_pDisplay, root, 0, 0, 100, 100, 0, visual->depth, InputOutput,
                               visual->visual, CWColormap | CWBorderPixel, &attributes);
        // XCreateWindow returns an id even when the server refuses the request, so only the trap
        // shows the failure.
        if (trap.Failed())
        {
            if (m_hWnd)
                XDestroyWindow(m_pDisplay, m_hWnd);
            m_hWnd = 0;
        }
        XFree(visual);
    }
    if (!m_hWnd)
    {
        if (m_Colormap)
            XFreeColormap(m_pDisplay, m_Colormap);
        m_Colormap = 0;
        return AcAssert::Assert(false, "Failed to create HWND!", __FILE__, __LINE__);
    }
    XStoreName(m_pDisplay, m_hWnd, "OpenGLWindow");
    XClassHint hint;
    hint.res_name = const_cast<char*>("OpenGLWindow");
    hint.res_class = const_cast<char*>("CoreWndClassGL");
    XSetClassHint(m_pDisplay, m_hWnd, &hint);
    XSync(m_pDisplay, False);
    // The record is filled only once the window exists, so it does not name a window that failed.
    m_HiddenRecord.m_pDisplay = m_pDisplay;
    m_HiddenRecord.m_Window = m_hWnd;
    return true;
}

bool AOpenGLInstance::Initialize()
{
    // Bootstrap: a double-buffered RGBA visual with a depth buffer, the fixed format every GLX
    // server offers, only so that GLEW can load the entry points through a current context.
    XVisualInfo* bootstrap = nullptr;
    if (m_pDisplay)
    {
        // The two flags stand alone, while each size is followed by its minimum; None ends the
        // list.
        int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_DEPTH_SIZE, 1, None};
        bootstrap = glXChooseVisual(m_pDisplay, DefaultScreen(m_pDisplay), attributes);
    }
    CreateHiddenWindow(bootstrap ? bootstrap->visualid : 0);
    // The context is made from the same visual as the window, since glXMakeCurrent needs the two
    // to match.
    if (m_hWnd && bootstrap)
    {
        AXErrorTrap trap(m_pDisplay);
        m_hGLRC = glXCreateContext(m_pDisplay, bootstrap, nullptr, True);
        if (m_hGLRC && (!glXMakeCurrent(m_pDisplay, m_hWnd, m_hGLRC) || trap.Failed()))
        {
            glXDestroyContext(m_pDisplay, m_hGLRC);
            m_hGLRC = nullptr;
        }
    }
    if (bootstrap)
        XFree(bootstrap);
    if (!m_hWnd || !m_hGLRC)
    {
        LogLine(L"Failed to Create GLRC");
        return false;
    }

    const GLenum error = glewInit();
    if (error != GLEW_OK)
    {
        LogLine(L"Failed to initialize GLEW: " +
                AStringUtil::a2w(reinterpret_cast<const char*>(glewGetErrorString(error))));
        glXMakeCurrent(m_pDisplay, None, nullptr);
        glXDestroyContext(m_pDisplay, m_hGLRC);
        m_hGLRC = nullptr;
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    LogLine(L"This system supports OpenGL Version: " + AStringUtil::a2w(version ? version : ""));
    if (const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))
        LogLine(L"Extensions: \n" + AStringUtil::a2w(extensions));

    // A window's visual is fixed when it is made: the bootstrap window and context go, and the
    // hidden window is made again in the visual of the chosen format.
    glXMakeCurrent(m_pDisplay, None, nullptr);
    Release();
    // These are pointers that GLEW fills in, so a null one means the configuration calls cannot be
    // used and the older visual query has to do.
    if (glXGetFBConfigs && glXGetFBConfigAttrib && glXChooseFBConfig)
        ChoosePixelFormatARB();
    else
        ChoosePixelFormatLegacy();
    if (!CreateHiddenWindow(m_VisualId))
        return false;

    // The hidden window exists by now, so CreateContext does not call back into Initialize.
    // Release has cleared m_hGLRC, so this context shares with no other and becomes the one that
    // later contexts share with.
    m_hGLRC = CreateContext(m_pDisplay, m_hWnd);
    if (m_hGLRC)
    {
        glXMakeCurrent(m_pDisplay, m_hWnd, m_hGLRC);
        SetDefaultState();
        m_pOffscreenWindow = new AOffscreenRenderWindowGL(GetHiddenWindowHandle(), m_pDisplay, m_hGLRC);
        m_pOffscreenWindow->Initialize();
    }
    return m_hGLRC != nullptr;
}

// Asks GLX for a multisampled format first and, failing that, ranks all configurations with
// ChooseBestPixelFormat. With no configurations at all it hands over to the legacy method.
void AOpenGLInstance::ChoosePixelFormatARB()
{
    const int screen = DefaultScreen(m_pDisplay);
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(m_pDisplay, screen, &count);
    if (!configs || count < 1)
    {
        if (configs)
            XFree(configs);
        ChoosePixelFormatLegacy();
        return;
    }

    // Sizes and sample counts are minimums, so a 24-bit depth buffer satisfies the 16 asked for,
    // but a format with fewer than 4 samples does not match. GLX returns the matches sorted, best
    // first, so the first one is taken.
    const int wanted[] = {GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_X_RENDERABLE,
                          True,
                          GLX_CONFIG_CAVEAT,
                          GLX_NONE,
                          GLX_RED_SIZE,
                          8,
                          GLX_GREEN_SIZE,
                          8,
                          GLX_BLUE_SIZE,
                          8,
                          GLX_ALPHA_SIZE,
                          8,
                          GLX_DEPTH_SIZE,
                          16,
                          GLX_STENCIL_SIZE,
                          8,
                          GLX_DOUBLEBUFFER,
                          True,
                          GLX_SAMPLE_BUFFERS,
                          1,
                          GLX_SAMPLES,
                          4,
                          None,
                          None};
    int chosenCount = 0;
    GLXFBConfig* chosen = glXChooseFBConfig(m_pDisplay, screen, wanted, &chosenCount);
    GLXFBConfig config = nullptr;
    m_PixelFormat = chosen && chosenCount > 0 ? ConfigId(m_pDisplay, chosen[0]) : 0;
    // Reading every configuration's attributes costs a round of queries per configuration (tens of
    // milliseconds at start-up over software GL), so the fallback rule runs only when it is needed.
    if (m_PixelFormat < 1)
    {
        std::vector<APixelFormatAttributes> formats;
        formats.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            formats.push_back(ReadAttributes(m_pDisplay, configs[i]));
        // The attributes were gathered in the order of configs, so the returned index fits both
        // lists.
        config = configs[ChooseBestPixelFormat(formats)];
        LogLine(L"");
        LogLine(L"Failed to get Standard Pixel Format!");
        m_PixelFormat = ConfigId(m_pDisplay, config);
    }
    else
    {
        LogLine(L"");
        config = chosen[0];
    }

    LogLine(L"Choose Pixel Format: " + std::to_wstring(m_PixelFormat));
    const APixelFormatAttributes values = ReadAttributes(m_pDisplay, config);
    for (int i = 0; i < PFA_Count; ++i)
        LogLine(kAttributes[i].caption + std::to_wstring(values[i]));
    LogLine(L"");
    // SetDefaultState turns multisampling on only when this is set.
    m_bMultisample = values[PFA_SampleBuffers] > 0;
    int visualId = 0;
    // A configuration without an X visual reports 0, and CreateHiddenWindow then uses the screen's
    // default visual.
    glXGetFBConfigAttrib(m_pDisplay, config, GLX_VISUAL_ID, &visualId);
    m_VisualId = static_cast<unsigned long>(visualId);

    if (chosen)
        XFree(chosen);
    XFree(configs);
}

// Chooses by X visual instead of framebuffer configuration, so m_PixelFormat holds a visual id
// here, where the other method stores a configuration id. Multisampling is off on this path.
void AOpenGLInstance::ChoosePixelFormatLegacy()
{
    m_bMultisample = false;
    const int screen = DefaultScreen(m_pDisplay);
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_BUFFER_SIZE, 16, None};
    if (XVisualInfo* visual = glXChooseVisual(m_pDisplay, screen, attributes))
    {
        m_VisualId = visual->visualid;
        XFree(visual);
    }
    else
    {
        // The screen's default visual, when GL can draw with it at all.
        m_VisualId = XVisualIDFromVisual(DefaultVisual(m_pDisplay, screen));
        XVisualInfo wanted = {};
        wanted.screen = screen;
        wanted.visualid = m_VisualId;
        int count = 0;
        // Stays 0 when the visual is not found, which counts as unusable below.
        int usable = 0;
        if (XVisualInfo* fallback =
                XGetVisualInfo(m_pDisplay, VisualIDMask | VisualScreenMask, &wanted, &count))
        {
            glXGetConfig(m_pDisplay, fallback, GLX_USE_GL, &usable);
            XFree(fallback);
        }
        // Set before the early return, so both ids name the default visual even when GL cannot
        // draw with it.
        m_PixelFormat = static_cast<int>(m_VisualId);
        if (!usable)
        {
            LogLine(L"Your video card is too powerful! But doesn't support Zymora!");
            return;
        }
    }
    m_PixelFormat = static_cast<int>(m_VisualId);
    LogLine(L"Choose Pixel Format: " + std::to_wstring(m_PixelFormat));
}

// Makes a context in the visual of the given window, sharing objects with the hidden context.
// Returns null when start-up fails, when the display or window is missing, or when GLX refuses.
// The caller owns the result and destroys it, as AWindowGL::Destroy does.
AGLContext AOpenGLInstance::CreateContext(_XDisplay* display, unsigned long window)
{
    if (!m_hWnd)
    {
        Initialize();
        if (!m_hWnd)
        {
            LogLine(L"Failed to initialize OpenGL!");
            return nullptr;
        }
    }
    // The window's visual decides the format of its context; a window made in GetVisualId()
    // gets the chosen format.
    XVisualInfo* visual = nullptr;
    if (display && window)
    {
        // A window that no longer exists raises an X error, which would end the program under
        // Xlib's default handler; the trap turns it into a failed lookup.
        AXErrorTrap trap(display);
        XWindowAttributes attributes = {};
        if (XGetWindowAttributes(display, window, &attributes) && !trap.Failed() && attributes.visual)
        {
            XVisualInfo wanted = {};
            wanted.visualid = XVisualIDFromVisual(attributes.visual);
            wanted.screen = XScreenNumberOfScreen(attributes.screen);
            int count = 0;
            visual = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
        }
    }

    LogLine(L"Use old style context");
    AGLContext context = nullptr;
    if (visual)
    {
        AXErrorTrap trap(display);
        // Passing m_hGLRC lets textures, buffers and display lists made in one context be used in
        // the others. It is null while the hidden context itself is being made. True asks for
        // direct rendering.
        context = glXCreateContext(display, visual, m_hGLRC, True);
        // An X error can come even though a context was returned, so that context is destroyed and
        // not passed on.
        if (trap.Failed() && context)
        {
            glXDestroyContext(display, context);
            context = nullptr;
        }
        XFree(visual);
    }
    if (!context)
        LogLine(L"Failed to create GLRC!");
    return context;
}

// Acts on whichever context is current, and this state belongs to each context separately, so it
// runs once for every new one.
void AOpenGLInstance::SetDefaultState()
{
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Fragments at an equal depth pass, so geometry drawn again in the same place still shows.
    glDepthFunc(GL_LEQUAL);
    // Sets only the blend factors; blending itself is not switched on here.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (m_bMultisample)
        glEnable(GL_MULTISAMPLE);
}

} // namespace ZymCore
