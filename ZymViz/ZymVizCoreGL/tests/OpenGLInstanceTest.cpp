// Tests of the OpenGL start-up: its log, the chosen format, shared objects and failing windows.
#include "GLTestUtil.h"
#include "Utility/APixelFormatChoice.h"

#include <ZymTestSupport/LogCapture.h>
#include <ZymVizCoreGL/AOffscreenRenderWindowGL.h>
#include <ZymVizCoreGL/AOpenGLInstance.h>
#include <ZymVizCoreGL/ARenderDeviceGL.h>
#include <ZymVizCoreGL/ARenderWindowGL.h>
#include <ZymVizCoreGL/AWindowGL.h>

#include <GL/glew.h>
#include <GL/glx.h>

#include <sstream>

namespace
{

using namespace ZymCore;
using ZymTestGL::LogFileSize;
using ZymTestGL::LogFileText;
using ZymTestGL::TestWindow;

// Tests how OpenGL is started, how a pixel format is picked and how windows get their contexts,
// largely by reading the lines that each step adds to the log. A test notes the log's size, runs a
// step and compares the text gained since then. The start-up object is a single instance shared by
// the tests, so they bring it into the state they need first and put back what they change. The
// format choice is tested on made-up attribute lists and needs no display.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Starts OpenGL only when there is no shared context yet, so a test can run alone or after others
// without a second start-up.
AOpenGLInstance& StartedInstance()
{
    AOpenGLInstance& instance = AOpenGLInstance::Instance();
    if (!instance.GetSharedContext())
        instance.Initialize();
    return instance;
}

TEST(OpenGLInstance, StartUpLogsVersionExtensionsAndTheChosenFormatInOrder)
{
    ZYM_REQUIRE_DISPLAY();
    AOpenGLInstance& instance = AOpenGLInstance::Instance();
    const size_t before = LogFileSize();
    ASSERT_TRUE(instance.Initialize());
    const std::vector<std::string> lines = Lines(LogFileText(before));

    // Version, the extensions on the line after their caption, an empty line, the format, its 13
    // attributes, an empty line, then the shared context's creation.
    ASSERT_EQ(lines.size(), 20u);
    // rfind with position 0 can match only at the start of the line, so this tests a prefix and
    // leaves the version itself open.
    EXPECT_EQ(lines[0].rfind("This system supports OpenGL Version: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Extensions: ");
    EXPECT_NE(lines[2].find("GL_ARB_occlusion_query"), std::string::npos);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Choose Pixel Format: " + std::to_string(instance.GetPixelFormat()));
    const char* captions[13] = {
        " Draw to Window = ", " HW Accelerated = ", " Supports OpenGL = ", " Double Buffered = ",
        " Depth Bits = ",     " Stencil Bits = ",   " Red Bits = ",        " Green Bits = ",
        " Blue Bits = ",      " Alpha Bits = ",     " Sample = ",          " Sample Buffers = ",
        " Pixel Type = "};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(lines[5 + i].rfind(captions[i], 0), 0u) << lines[5 + i];
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], "Use old style context");

    // The GLX values of a full-speed, double-buffered RGBA8888 window format; Mesa offers four
    // samples, so the standard choice succeeds and multisampling is on.
    EXPECT_EQ(lines[6], " HW Accelerated = " + std::to_string(GLX_NONE));
    EXPECT_EQ(lines[8], " Double Buffered = 1");
    EXPECT_EQ(lines[11], " Red Bits = 8");
    EXPECT_EQ(lines[14], " Alpha Bits = 8");
    EXPECT_EQ(lines[15], " Sample = 4");
    EXPECT_EQ(lines[16], " Sample Buffers = 1");
    EXPECT_TRUE(instance.IsMultisample());

    EXPECT_NE(instance.GetHiddenWindow(), 0u);
    EXPECT_NE(instance.GetVisualId(), 0u);
    ASSERT_NE(instance.GetOffscreenWindow(), nullptr);
    EXPECT_NE(instance.GetOffscreenWindow()->GetDevice(), nullptr);
    EXPECT_EQ(instance.GetOffscreenWindow()->GetContext(), instance.GetSharedContext());
    // A device made on the spot, without any set-up of its own, must find the same off-screen
    // window as the instance.
    EXPECT_EQ(ARenderDeviceGL().GetOffsceenWindow(), instance.GetOffscreenWindow());
    // The shared context stays current, with the default state.
    EXPECT_EQ(glXGetCurrentContext(), instance.GetSharedContext());
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    EXPECT_EQ(depthFunction, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // A compatibility context: the fixed-function pipeline is there.
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_EQ(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    // Lets go of the shared context, so that the next test does not start with it current by
    // accident.
    glXMakeCurrent(static_cast<Display*>(instance.GetDisplay()), None, nullptr);
}

TEST(OpenGLInstance, AContextAskedForBeforeStartUpStartsOpenGLFirst)
{
    ZYM_REQUIRE_DISPLAY();
    AOpenGLInstance& instance = AOpenGLInstance::Instance();
    // Undoes any earlier start-up, so that CreateContext() really has to start OpenGL itself. The
    // hidden window's id of 0 confirms this before the test goes on.
    instance.Release();
    ASSERT_EQ(instance.GetHiddenWindow(), 0u);
    TestWindow window(32, 32);
    const size_t before = LogFileSize();
    AGLContext context =
        instance.CreateContext(static_cast<Display*>(window.Handle()->m_pDisplay), window.Handle()->m_Window);
    ASSERT_NE(context, nullptr);
    EXPECT_NE(instance.GetHiddenWindow(), 0u);
    EXPECT_NE(instance.GetSharedContext(), nullptr);
    const std::vector<std::string> lines = Lines(LogFileText(before));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("This system supports OpenGL Version: ", 0), 0u);
    // Once for the shared context, once for the window.
    EXPECT_EQ(lines.back(), "Use old style context");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Use old style context"), 2);
    // The context belongs to the test and is destroyed on the connection it was made on, while its
    // window still exists.
    glXDestroyContext(static_cast<Display*>(window.Handle()->m_pDisplay), context);
}

// Without framebuffer configurations the format is a visual chosen the old way, reported once.
TEST(OpenGLInstance, TheLegacyChoiceReportsOneFormatAndNoMultisampling)
{
    ZYM_REQUIRE_DISPLAY();
    // Started before the log size is taken, so that the start-up's own lines cannot mix with the
    // single line expected here.
    AOpenGLInstance& instance = StartedInstance();
    const size_t before = LogFileSize();
    instance.ChoosePixelFormatLegacy();
    const std::vector<std::string> lines = Lines(LogFileText(before));
    EXPECT_EQ(lines, (std::vector<std::string>{"Choose Pixel Format: " +
                                               std::to_string(instance.GetPixelFormat())}));
    // On this path the format number is the id of the visual itself.
    EXPECT_EQ(static_cast<unsigned long>(instance.GetPixelFormat()), instance.GetVisualId());
    EXPECT_FALSE(instance.IsMultisample());
    // Goes back to the standard choice, since the instance is shared and later tests would
    // otherwise run with the legacy format.
    EXPECT_TRUE(instance.Initialize());
    EXPECT_TRUE(instance.IsMultisample());
}

// Called with a depth alone it gives a format that meets the chooser's other demands, so that a
// case can spoil one property at a time. The values are positional and must keep the order of the
// attribute list.
APixelFormatAttributes Format(int depth, int alpha = 8, int caveat = GLX_NONE, int doubleBuffer = 1)
{
    return {GLX_WINDOW_BIT | GLX_PBUFFER_BIT,
            caveat,
            1,
            doubleBuffer,
            depth,
            8,
            8,
            8,
            8,
            alpha,
            0,
            0,
            GLX_RGBA_BIT};
}

TEST(PixelFormatChoice, TakesTheFirstOfTheDeepestFullSpeedDoubleBufferedRGBA8888WindowFormats)
{
    // The formats to be refused are given 32 bits of depth, more than their rivals, so they would
    // win if the spoiled attribute were ignored.
    APixelFormatAttributes noWindow = Format(32);
    noWindow[PFA_DrawToWindow] = GLX_PBUFFER_BIT;
    APixelFormatAttributes colourIndex = Format(32);
    colourIndex[PFA_PixelType] = GLX_COLOR_INDEX_BIT;
    APixelFormatAttributes noVisual = Format(32);
    noVisual[PFA_SupportOpenGL] = 0;
    struct Case
    {
        const char* name;
        std::vector<APixelFormatAttributes> formats;
        int best;
    } cases[] = {
        {"none at all", {}, 0},
        {"the deepest", {Format(24), Format(32), Format(24)}, 1},
        {"the first of equals", {Format(0), Format(24), Format(24)}, 1},
        {"16 bits never", {Format(0), Format(16)}, 0},
        {"slow formats never", {Format(24), Format(32, 8, GLX_SLOW_CONFIG)}, 0},
        {"single-buffered never", {Format(24), Format(32, 8, GLX_NONE, 0)}, 0},
        {"no alpha never", {Format(24), Format(32, 0)}, 0},
        {"off-screen only never", {Format(24), noWindow}, 0},
        {"colour index never", {Format(0), Format(24), colourIndex}, 1},
        {"no visual never", {Format(0), noVisual, Format(24)}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseBestPixelFormat(c.formats), c.best) << c.name;
}

// Texture names live in one namespace for every context of the process: one view's texture is
// valid in every other view and in the shared context.
TEST(OpenGLInstance, EveryWindowContextSharesObjectsWithTheSharedContext)
{
    ZYM_REQUIRE_DISPLAY();
    AOpenGLInstance& instance = StartedInstance();
    // One window has the default visual and the other the instance's, so contexts have to work
    // with both.
    TestWindow first(40, 30);
    TestWindow second(40, 30, instance.GetVisualId());
    AWindowGL a;
    AWindowGL b;
    ASSERT_TRUE(a.Initialize(first.Handle()));
    ASSERT_TRUE(b.Initialize(second.Handle()));
    EXPECT_NE(a.GetContext(), b.GetContext());

    ASSERT_TRUE(a.MakeCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A generated name becomes a texture only when it is first bound. Without this step
    // glIsTexture would be false even in the context that made it.
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Completes the commands of the first context before the second one looks at the shared
    // object.
    glFinish();
    ASSERT_TRUE(b.MakeCurrent());
    EXPECT_TRUE(glIsTexture(texture));
    // The shared context has no window of its own in this test, so it is made current on the
    // instance's hidden window and connection.
    ASSERT_TRUE(glXMakeCurrent(static_cast<Display*>(instance.GetDisplay()), instance.GetHiddenWindow(),
                               instance.GetSharedContext()));
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteTextures(1, &texture);
    // No context may still be current when the two windows destroy theirs, since GLX would then
    // put off the destruction.
    AWindowGL::MakeCurrentNull();
    a.Destroy();
    b.Destroy();
    EXPECT_EQ(a.GetContext(), nullptr);
}

// A window whose context cannot be made says so, and drawing into it does nothing harmful.
TEST(OpenGLInstance, AWindowWithoutAContextFailsToInitialize)
{
    ZYM_REQUIRE_DISPLAY();
    StartedInstance();
    // Supplies a working connection and a real window id, from which each case below spoils just
    // one part.
    TestWindow real(16, 16);
    struct Case
    {
        const char* name;
        AWindowRecord record;
    } cases[] = {
        {"no display", {nullptr, real.Handle()->m_Window}},
        {"no window", {real.Handle()->m_pDisplay, 0}},
        {"a window that does not exist", {real.Handle()->m_pDisplay, real.Handle()->m_Window + 0x7f}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ARenderWindowGL window(&c.record);
        EXPECT_FALSE(window.Initialize());
        // The device is there even after a failed Initialize(), so callers must go by the return
        // value and not by the device.
        EXPECT_NE(window.GetDevice(), nullptr);
        window.BeginRender();
        window.EndRender();
        window.SaveAsFile(L"/nonexistent/never.png");
        // The calls after a failed start must come back without crashing, and reading a pixel
        // gives 0.
        EXPECT_EQ(window.GetPixel(0, 0), 0u);
        window.Destroy();
    }
    // The window that exists only in name gets the renderer's own failure line.
    const size_t before = LogFileSize();
    // An id a little beyond the real window's, on a working connection, so that the failure comes
    // from the window and not from the display.
    AWindowRecord missing = {real.Handle()->m_pDisplay, real.Handle()->m_Window + 0x7f};
    ARenderWindowGL window(&missing);
    EXPECT_FALSE(window.Initialize());
    const std::vector<std::string> lines = Lines(LogFileText(before));
    // The context line comes first and the failure line after it. The whole list is compared, so
    // one further log line on this path would fail the test.
    EXPECT_EQ(lines, (std::vector<std::string>{"Use old style context", "Failed to create GLRC!"}));
}

} // namespace
