// GlTestContext: an off-screen OpenGL compatibility context for the tests, a render target over it,
// and the comparison of read-back pixels with committed reference images.
#pragma once

#include <ZymVizCore/ARenderWindow.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymTest
{

// A GLX pbuffer of a fixed size with its own compatibility context and GLEW loaded. Needs an X
// display (Xvfb in CI); without one Available() is false and the tests skip.
class GlTestContext
{
public:
    GlTestContext(int width, int height);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool Available() const { return m_Context != nullptr; }
    const std::string& Problem() const { return m_Problem; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void MakeCurrent() const;

    // The whole surface, top row first, three bytes red, green, blue a pixel.
    std::vector<unsigned char> ReadPixels() const;
    // One pixel counted from the top left, as 0xRRGGBB.
    unsigned int Pixel(int x, int y) const;

private:
    int m_Width;
    int m_Height;
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    unsigned long m_Pbuffer = 0;
    std::string m_Problem;
};

// A render target that draws into a test context with an OpenGL render device: BeginRender makes
// the context current and clears it to the background colour, EndRender finishes the drawing.
class GlTestTarget : public ZymCore::ARenderWindow
{
public:
    explicit GlTestTarget(GlTestContext& context);

    bool Initialize() override;
    void Destroy() override {}
    void BeginRender() override;
    void EndRender() override;
    void Flush() override;
    unsigned long GetPixel(int x, int y) const override;
    void SaveAsFile(const std::wstring&) override {}

private:
    GlTestContext& m_Context;
};

// A fixture that skips its tests without a display and otherwise gives them a current context of
// 160 x 120 pixels.
class GlTest : public ::testing::Test
{
protected:
    static constexpr int Width = 160;
    static constexpr int Height = 120;

    void SetUp() override;

    std::unique_ptr<GlTestContext> m_Gl;
};

// The pixels (top row first, RGB) match the committed reference image <tests/golden/name>: no
// channel of a pixel differs by more than `tolerance`, except on at most `strayPixels` pixels.
// With ZYM_UPDATE_GOLDEN=1 the reference is written instead. On a mismatch the pixels are saved
// beside the build for a look.
::testing::AssertionResult MatchesReferenceImage(const std::vector<unsigned char>& pixels, int width,
                                                 int height, const std::string& name, int tolerance = 10,
                                                 int strayPixels = 12);

} // namespace ZymTest
