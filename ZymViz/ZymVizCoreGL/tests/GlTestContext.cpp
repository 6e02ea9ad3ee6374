// The tests' off-screen OpenGL context over a GLX pbuffer, its render target and the image comparison.
#include "GlTestContext.h"
#include "GLTestUtil.h"

#include "../Utility/AXDisplay.h"

#include <GL/glew.h>
#include <GL/glx.h>

#include <ZymCoreImage/AImage.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/Desktop.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizCoreGL/ARenderDeviceGL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace ZymTest
{

// Gives tests an off-screen surface to draw on and judges the drawn pixels against stored
// pictures. The fixture makes a fresh context before its test and skips when that fails. A render
// target makes the context current and clears it before drawing, and the read-back functions turn
// OpenGL's bottom-up rows into the top-down order that the comparison expects. The constructor
// returns at its first failure, so a null context means that there is nothing to draw with, and
// the problem text says why. Contexts share one X connection, so none of them may close it.
GlTestContext::GlTestContext(int width, int height) : m_Width(width), m_Height(height)
{
    ZymTest::PinDesktop();
    // One connection for the whole program: the GL library keeps per-display records that outlive a
    // closed connection, and reconnecting for every test is what the X server likes least.
    static Display* const shared = ZymCore::OpenXDisplay();
    Display* display = shared;
    if (!display)
    {
        m_Problem = "no X display (run the tests under xvfb-run)";
        return;
    }
    // Stored only once a connection is open, as the destructor takes a null display to mean that
    // there is nothing to release.
    m_Display = display;
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DEPTH_SIZE,
                              24,
                              GLX_STENCIL_SIZE,
                              8,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    // Eight bits of red, green and blue, no alpha and one sample: Mesa's software path cannot show
    // a 32-bit pbuffer through its X image, and single samples keep the pixels reproducible.
    GLXFBConfig config = nullptr;
    for (int i = 0; i < count && !config; ++i)
    {
        // glXChooseFBConfig treats the sizes asked for as minimums, so exact sizes have to be read
        // back from each candidate. The first one that fits ends the loop.
        int red = 0, green = 0, blue = 0, alpha = 0, samples = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_RED_SIZE, &red);
        glXGetFBConfigAttrib(display, configs[i], GLX_GREEN_SIZE, &green);
        glXGetFBConfigAttrib(display, configs[i], GLX_BLUE_SIZE, &blue);
        glXGetFBConfigAttrib(display, configs[i], GLX_ALPHA_SIZE, &alpha);
        glXGetFBConfigAttrib(display, configs[i], GLX_SAMPLES, &samples);
        if (red == 8 && green == 8 && blue == 8 && alpha == 0 && samples <= 1)
            config = configs[i];
    }
    // Frees only the array that GLX allocated. The chosen configuration is a handle and stays
    // usable after it.
    if (configs)
        XFree(configs);
    if (!config)
    {
        m_Problem = "no pbuffer configuration of 8 bits a colour";
        return;
    }
    const int size[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
    m_Pbuffer = glXCreatePbuffer(display, config, size);
    // A context of the legacy kind: the fixed-function pipeline is there.
    GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (!m_Pbuffer || !context)
    {
        m_Problem = "no pbuffer or context";
        return;
    }
    m_Context = context;
    // MakeCurrent() reads the members, so the pbuffer and the context must be stored before this
    // call. GLEW in turn can look up its functions only while a context is current.
    MakeCurrent();
    if (glewInit() != GLEW_OK)
    {
        m_Problem = "GLEW did not initialise";
        // Takes the context back so that Available() turns false. The pbuffer is kept for the
        // destructor, which skips the null context.
        glXMakeContextCurrent(display, None, None, nullptr);
        glXDestroyContext(display, context);
        m_Context = nullptr;
    }
}

// Lets go of the current context first, because GLX puts off destroying a context that is still
// current. The handles are tested one by one since the constructor may have stopped halfway, and
// the connection stays open for the next context.
GlTestContext::~GlTestContext()
{
    Display* display = static_cast<Display*>(m_Display);
    if (!display)
        return;
    glXMakeContextCurrent(display, None, None, nullptr);
    if (m_Context)
        glXDestroyContext(display, static_cast<GLXContext>(m_Context));
    if (m_Pbuffer)
        glXDestroyPbuffer(display, m_Pbuffer);
}

void GlTestContext::MakeCurrent() const
{
    // The pbuffer is both the draw and the read surface, so glReadPixels sees what was just drawn.
    glXMakeContextCurrent(static_cast<Display*>(m_Display), m_Pbuffer, m_Pbuffer,
                          static_cast<GLXContext>(m_Context));
}

std::vector<unsigned char> GlTestContext::ReadPixels() const
{
    MakeCurrent();
    glFinish();
    const size_t row = static_cast<size_t>(m_Width) * 3;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(m_Height));
    // Rows are packed without gaps to match the buffer's size. With the default alignment of 4, a
    // width of 161 would write 484 bytes a row where 483 are reserved.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> pixels(bottomUp.size());
    // OpenGL's row 0 is the bottom one. At a height of 120, output row 0 is copied from row 119
    // and output row 119 from row 0.
    for (int y = 0; y < m_Height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(m_Height - 1 - y) * row], row,
                    &pixels[static_cast<size_t>(y) * row]);
    return pixels;
}

unsigned int GlTestContext::Pixel(int x, int y) const
{
    MakeCurrent();
    glFinish();
    unsigned char rgb[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The row is counted from the top by the caller and from the bottom by OpenGL: at a height of
    // 120, y = 0 reads row 119.
    glReadPixels(x, m_Height - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
}

// Has no native window to wrap, hence the null handle. Only a reference to the context is kept, so
// the context must outlive the target.
GlTestTarget::GlTestTarget(GlTestContext& context) : ZymCore::ARenderWindow(nullptr), m_Context(context)
{
    OnSize(context.Width(), context.Height());
}

bool GlTestTarget::Initialize()
{
    SetDevice(std::make_shared<ZymCore::ARenderDeviceGL>());
    return true;
}

void GlTestTarget::BeginRender()
{
    m_Context.MakeCurrent();
    glClearColor(m_BkColor.r, m_BkColor.g, m_BkColor.b, m_BkColor.a);
    // 1.0 is the far end of the depth range, so the first thing drawn at a pixel passes. With
    // GL_LEQUAL, a later shape at the same depth covers an earlier one.
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlTestTarget::EndRender()
{
    // Waits until the drawing is complete, while Flush() only sends the commands on their way.
    glFinish();
}

void GlTestTarget::Flush()
{
    glFlush();
}

unsigned long GlTestTarget::GetPixel(int x, int y) const
{
    const unsigned int rgb = m_Context.Pixel(x, y);
    // Swaps red and blue, so that red ends up in the lowest byte: 0x123456 becomes 0x563412.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

void GlTest::SetUp()
{
    m_Gl = std::make_unique<GlTestContext>(Width, Height);
    if (!m_Gl->Available())
        GTEST_SKIP() << "no OpenGL: " << m_Gl->Problem();
}

namespace
{

// Top-down RGB rows to the bottom-up BGR rows an image is built from.
bool SavePng(const std::vector<unsigned char>& pixels, int width, int height, const std::string& path)
{
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> bits(pixels.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Both the row order and the byte order are turned round: at a height of 120, output
            // row 0 is read from input row 119, and an RGB triple 1, 2, 3 is written as 3, 2, 1.
            const unsigned char* in =
                &pixels[static_cast<size_t>(height - 1 - y) * row + static_cast<size_t>(x) * 3];
            unsigned char* out = &bits[static_cast<size_t>(y) * row + static_cast<size_t>(x) * 3];
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    ZymCore::AImage image;
    return image.LoadFromRawBits(bits.data(), width, height, 24) &&
           image.SaveImage(ZymCore::AStringUtil::Utf82W(path));
}

} // namespace

::testing::AssertionResult MatchesReferenceImage(const std::vector<unsigned char>& pixels, int width,
                                                 int height, const std::string& name, int tolerance,
                                                 int strayPixels)
{
    const std::string path = GoldenPath(name);
    const char* update = std::getenv("ZYM_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the reference. Nothing is compared in that case, so the
    // result tells only whether the file was written.
    if (update && std::string(update) == "1")
    {
        if (!SavePng(pixels, width, height, path))
            return ::testing::AssertionFailure() << "could not write " << path;
        return ::testing::AssertionSuccess();
    }
    ZymCore::AImage reference;
    if (!reference.LoadImage(ZymCore::AStringUtil::Utf82W(path)))
        return ::testing::AssertionFailure()
               << "no reference image " << path << " (run with ZYM_UPDATE_GOLDEN=1 to make it)";
    const ZymCore::AImage::RgbBitmap expected = reference.CreateCompitableBitmap();
    // Size and channel count must agree before the loop below, which uses one index for both pixel
    // arrays.
    if (expected.Width != width || expected.Height != height || expected.Channels != 3)
        return ::testing::AssertionFailure() << path << " is " << expected.Width << " x " << expected.Height
                                             << " with " << expected.Channels << " channels";
    int stray = 0;
    int worst = 0;
    int firstX = -1, firstY = -1;
    for (int i = 0; i < width * height; ++i)
    {
        // A pixel counts by its worst channel. With a tolerance of 10, channel differences of 3,
        // 11 and 0 make one stray pixel, not a third of one.
        int difference = 0;
        for (int c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(pixels[static_cast<size_t>(i) * 3 + c] -
                                                       expected.Pixels[static_cast<size_t>(i) * 3 + c]));
        worst = std::max(worst, difference);
        // The counter is raised only for pixels beyond the tolerance, and its old value of 0 marks
        // the first of them. At a width of 160, index 325 is reported as 5, 2.
        if (difference > tolerance && stray++ == 0)
        {
            firstX = i % width;
            firstY = i / width;
        }
    }
    if (stray <= strayPixels)
        return ::testing::AssertionSuccess();
    const std::string actual = (std::filesystem::temp_directory_path() / ("actual_" + name)).string();
    SavePng(pixels, width, height, actual);
    return ::testing::AssertionFailure()
           << stray << " pixels differ from " << path << " by more than " << tolerance << " (worst " << worst
           << ", first at " << firstX << ", " << firstY << "); the drawn image is in " << actual;
}

} // namespace ZymTest
