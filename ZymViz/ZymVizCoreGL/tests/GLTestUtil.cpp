// GLTestUtil: X windows, the flat test scene and tolerant image comparison.
#include "GLTestUtil.h"

#include "../Utility/AXDisplay.h"

#include <ZymCoreImage/AImage.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/Desktop.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizCore/ARenderTarget.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/AViewport.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace ZymTestGL
{

using namespace ZymCore;

// Gives GL tests an X window to draw in, a fixed scene to draw and a way to judge the result. Each
// test window has its own display connection, and its queued events go straight into that
// connection's local queue. Image checks compare stored bytes against a golden file and, on a
// mismatch, leave pictures behind for inspection. For log checks, a test takes LogFileSize before
// an action and passes it to LogFileText afterwards to read only what was added.
bool HasDisplay()
{
    // Every GL and UI test asks first: the pinned desktop is set before anything reads it.
    ZymTest::PinDesktop();
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

TestWindow::TestWindow(int width, int height, unsigned long visualId)
{
    Display* display = OpenXDisplay();
    m_Record.m_pDisplay = display;
    if (!display)
    {
        ADD_FAILURE() << "cannot connect to the X display";
        return;
    }
    const int screen = DefaultScreen(display);
    // The visual is looked up by id and screen together; a visualId of 0 selects the screen's
    // default visual.
    XVisualInfo wanted = {};
    wanted.screen = screen;
    wanted.visualid = visualId ? visualId : XVisualIDFromVisual(DefaultVisual(display, screen));
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
    if (!visual)
        return;
    XSetWindowAttributes attributes = {};
    // A window whose visual or depth differs from its parent's cannot inherit the colormap or
    // border. Without its own values for both, XCreateWindow would fail with BadMatch.
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask;
    // Unmanaged, away from the corner where other programs put theirs: pixels read back from the
    // screen are this window's only while nothing covers it.
    attributes.override_redirect = True;
    // The process id spreads the windows of tests running at the same time. On a 1920 x 1080
    // screen, process 1003 gets x = 960 + 2 * 20 = 1000 and y = 540 + 3 * 20 = 600.
    const int x = DisplayWidth(display, screen) / 2 + static_cast<int>(getpid() % 7) * 20;
    const int y = DisplayHeight(display, screen) / 2 + static_cast<int>(getpid() % 5) * 20;
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), x, y, width, height, 0, visual->depth, InputOutput,
        visual->visual, CWColormap | CWBorderPixel | CWEventMask | CWOverrideRedirect, &attributes);
    XFree(visual);
    XMapWindow(display, window);
    XEvent event;
    // Drawing into a window that is not yet mapped is lost, so construction blocks until the
    // server reports the mapping. StructureNotifyMask above is what makes that event arrive; other
    // events read here are dropped.
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify || event.xmap.window != window);
    m_Record.m_Window = window;
}

TestWindow::~TestWindow()
{
    Display* display = static_cast<Display*>(m_Record.m_pDisplay);
    if (!display)
        return;
    // The window goes before the connection, because its id is used through that connection.
    if (m_Record.m_Window)
        XDestroyWindow(display, m_Record.m_Window);
    XCloseDisplay(display);
}

void TestWindow::PaintOver()
{
    Display* display = static_cast<Display*>(m_Record.m_pDisplay);
    if (!display)
        return;
    GC gc = XCreateGC(display, m_Record.m_Window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
    // The server clips the fill to the window, so 4096 x 4096 covers a window up to that size
    // without asking for its dimensions.
    XFillRectangle(display, m_Record.m_Window, gc, 0, 0, 4096, 4096);
    XFreeGC(display, gc);
    // Waits until the server has carried out the fill, so a read that follows sees the black
    // pixels.
    XSync(display, False);
}

namespace
{

// Completes a test event with the window's display and id, so that code looking for events of this
// window finds it.
void QueueEvent(AWindowRecord& record, XEvent& event)
{
    Display* display = static_cast<Display*>(record.m_pDisplay);
    if (!display)
        return;
    event.xany.display = display;
    event.xany.window = record.m_Window;
    // The event is pushed onto the head of the local queue without going through the server. Of
    // several queued events, the last one queued is read first.
    XPutBackEvent(display, &event);
}

} // namespace

// The state holds the button and modifier masks in force during the motion, such as Button1Mask
// for a drag with the left button; the position stays at 0, 0.
void TestWindow::QueueMotion(unsigned int state)
{
    XEvent event = {};
    event.type = MotionNotify;
    event.xmotion.state = state;
    QueueEvent(m_Record, event);
}

void TestWindow::QueueKeyPress()
{
    XEvent event = {};
    event.type = KeyPress;
    QueueEvent(m_Record, event);
}

void TestWindow::QueueButtonPress(unsigned int button)
{
    XEvent event = {};
    event.type = ButtonPress;
    event.xbutton.button = button;
    QueueEvent(m_Record, event);
}

namespace
{

// The corners run counter-clockwise as seen from +z when x0 < x1 and y0 < y1, which agrees with
// the normal.
void DrawQuad(ARenderDevice& device, float x0, float y0, float x1, float y1, float z)
{
    ASubPolygon polygon;
    polygon.VertexBuffer() = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
    polygon.SetNormal(AMath::Vector3::UNIT_Z);
    device.Draw(&polygon);
}

} // namespace

// Sets the viewport, matrices and lighting itself, so the picture does not depend on what the
// device drew earlier. The target must already have a device, and its context must be current. For
// 200 x 100, w is 100 and h is 50: the red quad spans (-100, 0) to (0, 50) and the green triangle
// has corners (20, -45), (90, -45) and (90, -10).
void DrawFlatScene(ARenderTarget& target, int width, int height)
{
    ARenderDevice& device = *target.GetDevice();
    AViewport view(0.0, 0.0, width, height);
    view.SetExtents(static_cast<float>(width));
    view.SetZoom(1.0f);
    view.UpdateProjectionMatrix();
    device.SetViewport(view);
    device.SetProjectionMatrix(view.ProjectionMatrix());
    device.SetViewMatrix(AMath::Matrix4::IDENTITY);
    device.SetLighting(false);
    // One world unit is one pixel; the origin is the middle of the window.
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    device.SetColor(255, 0, 0);
    DrawQuad(device, -w, 0.0f, 0.0f, h, 10.0f);
    device.SetColor(0, 255, 0);
    ASubPolygon triangle;
    triangle.VertexBuffer() = {w * 0.2f, -h * 0.9f, 10.0f,     w * 0.9f, -h * 0.9f,
                               10.0f,    w * 0.9f,  -h * 0.2f, 10.0f};
    triangle.SetNormal(AMath::Vector3::UNIT_Z);
    device.Draw(&triangle);
    device.SetColor(255, 255, 0);
    // The box reaches from z 5 to z 20, so the red and green shapes at z 10 lie between its two
    // faces.
    device.Draw(AMath::AxisAlignedBox(AMath::Vector3(-w * 0.5f, -h * 0.5f, 5.0f),
                                      AMath::Vector3(w * 0.5f, h * 0.5f, 20.0f)));
}

namespace
{

// Images under 24 bits are refused because the comparison code addresses pixels as whole bytes and
// the difference picture writes three colour channels.
bool LoadPixels(const std::string& path, AImage& image)
{
    return image.LoadImage(AStringUtil::Utf82W(path)) && image.BPP() >= 24;
}

} // namespace

::testing::AssertionResult ImageMatchesGolden(const std::string& actualPath, const std::string& goldenName,
                                              int tolerance)
{
    return ImageMatchesGoldenFile(actualPath, ZymTest::GoldenPath(goldenName), tolerance);
}

namespace
{

// The folder a failed comparison of the running test leaves its pictures in:
// <build>/test-output/<suite>.<test>, beside the program folder the tests run from.
std::filesystem::path FailureFolder()
{
    // This name is used when a comparison runs outside any test.
    std::string name = "no-test";
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in their names, which would create nested folders;
    // "Sizes/Scene.Draw/0" becomes "Sizes_Scene.Draw_0".
    for (char& c : name)
        if (c == '/')
            c = '_';
    return std::filesystem::path(AStringUtil::W2Utf8(AFileUtil::moduleDirectory())).parent_path() /
           "test-output" / name;
}

// Keeps the actual picture of a failed comparison, and a difference picture when there is a golden
// one of its size: the golden picture faded, with every pixel beyond the tolerance in red. Answers
// the text that names both for the failure message.
std::string KeepFailure(const std::string& actualPath, const std::string& golden, const AImage* expected,
                        const AImage* actual, int tolerance)
{
    std::error_code error;
    const std::filesystem::path folder = FailureFolder();
    std::filesystem::create_directories(folder, error);
    const std::string stem = std::filesystem::path(golden).stem().string();
    const std::filesystem::path kept = folder / (stem + ".actual.png");
    // The copy resets the error code, so a folder that could not be created shows up here as a
    // failed copy. Neither failure throws, and the comparison's own message still reaches the
    // test.
    std::filesystem::copy_file(actualPath, kept, std::filesystem::copy_options::overwrite_existing, error);
    std::string text = error ? "; the actual picture could not be kept in " + folder.string()
                             : "; actual picture " + kept.string();
    // Callers pass null when the golden picture is missing or has another size or depth, since the
    // loop below needs two buffers of the same layout.
    if (!expected || !actual)
        return text;
    // The copy serves as both input and output: each golden pixel is compared first and then
    // overwritten. Fading moves a channel three quarters of the way to white, so 55 becomes 255 -
    // 200 / 4 = 205.
    AImage difference(*expected);
    const int bytes = difference.BPP() / 8;
    // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes take 15 bytes and occupy
    // 16.
    const int stride = (difference.Width() * bytes + 3) / 4 * 4;
    unsigned char* bits = difference.GetBits();
    for (int y = 0; y < difference.Height(); ++y)
        for (int x = 0; x < difference.Width(); ++x)
        {
            unsigned char* pixel = bits + y * stride + x * bytes;
            const unsigned char* other = actual->GetBits() + y * stride + x * bytes;
            // One channel beyond the tolerance marks the whole pixel, and at 32 bits the fourth
            // byte counts too. A difference equal to the tolerance still passes.
            bool differs = false;
            for (int c = 0; c < bytes; ++c)
                differs = differs || std::abs(int(pixel[c]) - int(other[c])) > tolerance;
            // Blue, green, red in memory.
            for (int c = 0; c < 3; ++c)
                pixel[c] =
                    differs ? (c == 2 ? 255 : 0) : static_cast<unsigned char>(255 - (255 - pixel[c]) / 4);
        }
    const std::filesystem::path diff = folder / (stem + ".diff.png");
    if (difference.SaveImage(AStringUtil::Utf82W(diff.string())))
        text += ", difference (red beyond the tolerance) " + diff.string();
    return text;
}

} // namespace

::testing::AssertionResult ImageMatchesGoldenFile(const std::string& actualPath, const std::string& golden,
                                                  int tolerance)
{
    // In update mode the actual picture replaces the golden one before the comparison, which then
    // reads the same content twice. These filesystem calls throw on failure, unlike those in
    // KeepFailure.
    const char* update = std::getenv("ZYM_UPDATE_GOLDEN");
    if (update && std::string(update) == "1")
    {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        std::filesystem::copy_file(actualPath, golden, std::filesystem::copy_options::overwrite_existing);
    }
    AImage actual;
    AImage expected;
    if (!LoadPixels(actualPath, actual))
        return ::testing::AssertionFailure() << "no image was written to " << actualPath;
    if (!LoadPixels(golden, expected))
        return ::testing::AssertionFailure()
               << "golden image " << golden << " is missing (ZYM_UPDATE_GOLDEN=1)"
               << KeepFailure(actualPath, golden, nullptr, nullptr, tolerance);
    // Equal width, height and depth let the loop below use a single offset for both buffers.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height() ||
        actual.BPP() != expected.BPP())
        return ::testing::AssertionFailure()
               << "size " << actual.Width() << "x" << actual.Height() << "x" << actual.BPP() << ", golden "
               << expected.Width() << "x" << expected.Height() << "x" << expected.BPP() << " in " << golden
               << KeepFailure(actualPath, golden, nullptr, nullptr, tolerance);
    const int bytes = actual.BPP() / 8;
    const int stride = (actual.Width() * bytes + 3) / 4 * 4;
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    // The inner loop walks bytes rather than pixels and stops before the row padding, whose
    // content means nothing.
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width() * bytes; ++x)
        {
            const int offset = y * stride + x;
            const int difference = std::abs(int(actual.GetBits()[offset]) - int(expected.GetBits()[offset]));
            // The strict test keeps the first place in storage order where the largest difference
            // occurs.
            if (difference > worst)
            {
                worst = difference;
                worstX = x / bytes;
                // Rows are stored bottom up, so the row is turned round for the message: in a
                // picture 100 rows high, stored row 0 is reported as 99. Likewise byte 10 of a
                // 24-bit row belongs to pixel 10 / 3 = 3.
                worstY = actual.Height() - 1 - y;
            }
        }
    if (worst > tolerance)
        return ::testing::AssertionFailure()
               << "a channel differs by " << worst << " at (" << worstX << ", " << worstY
               << ") from the top left of " << golden
               << KeepFailure(actualPath, golden, &expected, &actual, tolerance);
    return ::testing::AssertionSuccess();
}

size_t LogFileSize()
{
    // Text still in the stream's buffer would be missing from the file's size, and a later
    // LogFileText from this offset would return it as new.
    ALog::Instance().GetStream().flush();
    std::error_code error;
    const auto size = std::filesystem::file_size(AStringUtil::W2Utf8(ALog::Instance().GetFileName()), error);
    return error ? 0 : static_cast<size_t>(size);
}

std::string LogFileText(size_t offset)
{
    ALog::Instance().GetStream().flush();
    // Binary mode keeps the offsets in step with the byte count from LogFileSize.
    std::ifstream stream(AStringUtil::W2Utf8(ALog::Instance().GetFileName()), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    const std::string all = text.str();
    // An offset at or past the end gives an empty string; substr would throw for one past the end.
    return offset < all.size() ? all.substr(offset) : std::string();
}

} // namespace ZymTestGL
