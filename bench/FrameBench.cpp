// Cost of a frame through the on-screen GL window against the same arrays drawn by a bare GLX loop,
// and against that loop with the copy of each finished frame the window used to keep. Needs an X
// display (xvfb-run).
#include "RatioReporter.h"

#include <ZymVizCoreGL/AOpenGLInstance.h>
#include <ZymVizCoreGL/ARenderWindowGL.h>
#include <ZymVizData/AViewport.h>

#include "Utility/AFrameSurfaceGL.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using namespace ZymCore;

const int kWidth = 800;
const int kHeight = 600;
const int kBoxes = 1000;

// 1,000 boxes on a 10 x 10 x 10 grid, 12 triangles each, as positions and normals.
struct Boxes
{
    std::vector<float> positions, normals;
    Boxes()
    {
        const float corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                    {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
        const float normal[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
        for (int b = 0; b < kBoxes; ++b)
        {
            const float origin[3] = {float(b % 10) * 1.5f, float(b / 10 % 10) * 1.5f, float(b / 100) * 1.5f};
            for (int f = 0; f < 6; ++f)
                for (int v : {0, 1, 2, 0, 2, 3})
                    for (int k = 0; k < 3; ++k)
                    {
                        positions.push_back(origin[k] + corner[faces[f][v]][k]);
                        normals.push_back(normal[f][k]);
                    }
        }
    }
};

const Boxes& TheBoxes()
{
    static const Boxes boxes;
    return boxes;
}

// The boxes through fixed-function arrays, lit, seen from a corner: the frame both roads draw.
void DrawBoxes()
{
    const Boxes& boxes = TheBoxes();
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-12, 12, -9, 9, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30.0f, 1, 0, 0);
    glRotatef(-40.0f, 0, 1, 0);
    glTranslatef(-7.5f, -7.5f, -7.5f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, boxes.positions.data());
    glNormalPointer(GL_FLOAT, 0, boxes.normals.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(boxes.positions.size() / 3));
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// A mapped window in the screen's default visual.
class XWindow
{
public:
    XWindow()
    {
        m_Record.m_pDisplay = m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay)
            return;
        const int screen = DefaultScreen(m_pDisplay);
        XSetWindowAttributes attributes = {};
        attributes.event_mask = StructureNotifyMask;
        attributes.override_redirect = True;
        m_Window = XCreateWindow(m_pDisplay, RootWindow(m_pDisplay, screen), 0, 0, kWidth, kHeight, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWEventMask | CWOverrideRedirect, &attributes);
        XMapWindow(m_pDisplay, m_Window);
        XEvent event;
        do
            XNextEvent(m_pDisplay, &event);
        while (event.type != MapNotify || event.xmap.window != m_Window);
        m_Record.m_Window = m_Window;
    }
    ~XWindow()
    {
        if (!m_pDisplay)
            return;
        XDestroyWindow(m_pDisplay, m_Window);
        XCloseDisplay(m_pDisplay);
    }
    AWindowHandle Handle() { return &m_Record; }
    Display* GetDisplay() const { return m_pDisplay; }
    Window GetWindow() const { return m_Window; }

private:
    Display* m_pDisplay = nullptr;
    Window m_Window = 0;
    AWindowRecord m_Record;
};

enum Road
{
    kWindow,   // ARenderWindowGL: BeginRender, the boxes, EndRender
    kBare,     // a bare GLX loop: clear, the boxes, swap
    kBareCopy, // the bare loop that also copies each finished frame before the swap, as the window did
};

void BM_Frame(benchmark::State& state)
{
    XWindow x11;
    if (!x11.GetDisplay())
    {
        state.SkipWithError("no X display");
        return;
    }
    AOpenGLInstance& instance = AOpenGLInstance::Instance();
    if (!instance.GetSharedContext())
        instance.Initialize();
    if (state.range(0) == kWindow)
    {
        ARenderWindowGL window(x11.Handle());
        if (!window.Initialize())
        {
            state.SkipWithError("no GL window");
            return;
        }
        window.OnSize(kWidth, kHeight);
        for (auto _ : state)
        {
            window.BeginRender();
            DrawBoxes();
            window.EndRender();
            glFinish();
        }
        window.Destroy();
    }
    else
    {
        XWindowAttributes attributes = {};
        XGetWindowAttributes(x11.GetDisplay(), x11.GetWindow(), &attributes);
        XVisualInfo wanted = {};
        wanted.visualid = XVisualIDFromVisual(attributes.visual);
        int count = 0;
        XVisualInfo* visual = XGetVisualInfo(x11.GetDisplay(), VisualIDMask, &wanted, &count);
        GLXContext context = visual ? glXCreateContext(x11.GetDisplay(), visual, nullptr, True) : nullptr;
        if (visual)
            XFree(visual);
        if (!context || !glXMakeCurrent(x11.GetDisplay(), x11.GetWindow(), context))
        {
            state.SkipWithError("no bare GL context");
            return;
        }
        glewInit();
        AFrameSurfaceGL copy;
        const bool copies = state.range(0) == kBareCopy;
        for (auto _ : state)
        {
            glClearColor(0.2f, 0.2f, 0.3f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            DrawBoxes();
            if (copies && copy.Resize(kWidth, kHeight))
                copy.CopyFromBackBuffer();
            glXSwapBuffers(x11.GetDisplay(), x11.GetWindow());
            glFinish();
        }
        copy.Release();
        glXMakeCurrent(x11.GetDisplay(), None, nullptr);
        glXDestroyContext(x11.GetDisplay(), context);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Road 0 is the window, road 1 the bare loop; road 2, the bare loop with the old per-frame copy, is
// printed beside them.
BENCHMARK(BM_Frame)->ArgName("road")->Arg(kWindow)->Arg(kBare)->Arg(kBareCopy)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("frame through the GL window over the bare loop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
