// GLTestUtil: X windows, flat scenes and image comparison for the OpenGL renderer's tests.
#pragma once

#include <ZymVizCore/AWindowRecord.h>

#include <gtest/gtest.h>

#include <string>

namespace ZymCore
{
class ARenderTarget;
}

namespace ZymTestGL
{

// Skips the test when there is no X display to draw on (the tests run under xvfb-run).
#define ZYM_REQUIRE_DISPLAY()                                                                                \
    if (!::ZymTestGL::HasDisplay())                                                                          \
    GTEST_SKIP() << "no X display"

bool HasDisplay();

// A mapped top-level X window on a connection of its own, as a toolkit would hand one over.
class TestWindow
{
public:
    // In the screen's default visual when visualId is 0.
    TestWindow(int width, int height, unsigned long visualId = 0);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    ZymCore::AWindowHandle Handle() { return &m_Record; }
    // Paints the whole window black through X, as another program covering it would.
    void PaintOver();
    // Puts an event for the window at the head of its own connection's queue, as the server would
    // deliver it next.
    void QueueMotion(unsigned int state);
    void QueueKeyPress();
    // A press of the button the wheel sends (4 to 7).
    void QueueButtonPress(unsigned int button);

private:
    ZymCore::AWindowRecord m_Record;
};

// Draws the flat test scene into a target of width x height between its BeginRender and EndRender:
// the background, a red square over the upper-left quarter, a green triangle at the lower right and
// the yellow outline of a box around the middle. Nothing is lit, so the colours are exact.
void DrawFlatScene(ZymCore::ARenderTarget& target, int width, int height);

// The two image files hold images of one size whose channels differ by at most `tolerance`. With
// ZYM_UPDATE_GOLDEN=1 the golden file is rewritten from the actual one. The golden file is the
// caller's own, by path. A failure keeps the actual picture and, for pictures of one size, a
// difference picture in <build>/test-output/<suite>.<test>/ (<golden>.actual.png, <golden>.diff.png)
// and names both in its message.
::testing::AssertionResult ImageMatchesGoldenFile(const std::string& actualPath,
                                                  const std::string& goldenPath, int tolerance = 2);
// The same with the golden file of this library's tests, by name.
::testing::AssertionResult ImageMatchesGolden(const std::string& actualPath, const std::string& goldenName,
                                              int tolerance = 2);

// The text the log file gained since `offset` (its size before).
std::string LogFileText(size_t offset = 0);
size_t LogFileSize();

} // namespace ZymTestGL
