// AFrameSurfaceGL: frame-buffer objects for off-screen drawing and for keeping a finished frame.
#include "Utility/AFrameSurfaceGL.h"

#include <ZymCoreImage/AImage.h>

#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace ZymCore
{

// Keeps a frame in an off-screen frame-buffer object and reads pixels back from it or from the
// window's back buffer. Resize must succeed before Bind or CopyFromBackBuffer does anything; a
// non-zero framebuffer id is the mark of a usable surface. ReadPixel and SaveImage share
// BindForReading, which picks the source, and both fall back to the back buffer when there is no
// surface. The GL entry points are pointers that stay null until loaded, hence the tests on them.
bool AFrameSurfaceGL::IsSupported()
{
    return glGenFramebuffers && glBindFramebuffer && glFramebufferRenderbuffer && glGenRenderbuffers &&
           glBindRenderbuffer && glRenderbufferStorage && glDeleteFramebuffers && glDeleteRenderbuffers &&
           glBlitFramebuffer && glCheckFramebufferStatus;
}

bool AFrameSurfaceGL::Resize(int width, int height)
{
    if (width < 1 || height < 1 || width > AImage::MaxSide || height > AImage::MaxSide || !IsSupported())
    {
        Release();
        return false;
    }
    // The same size keeps the buffers and the frame in them, so calling this for each frame costs
    // little.
    if (IsValid() && width == m_Width && height == m_Height)
        return true;
    Release();
    glGenFramebuffers(1, &m_Framebuffer);
    glGenRenderbuffers(1, &m_Colour);
    glGenRenderbuffers(1, &m_DepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Colour);
    // The format packs depth and stencil together, so one renderbuffer is attached at both points.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthStencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // An incomplete framebuffer is deleted at once, so that IsValid is false and readers turn to
    // the back buffer.
    if (!complete)
    {
        Release();
        return false;
    }
    m_Width = width;
    m_Height = height;
    return true;
}

void AFrameSurfaceGL::Release()
{
    if (m_Framebuffer)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_Colour)
        glDeleteRenderbuffers(1, &m_Colour);
    if (m_DepthStencil)
        glDeleteRenderbuffers(1, &m_DepthStencil);
    // Zeroed ids make IsValid false and turn a second Release into a no-op.
    m_Framebuffer = m_Colour = m_DepthStencil = 0;
    m_Width = m_Height = 0;
}

void AFrameSurfaceGL::Bind() const
{
    if (IsValid())
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

void AFrameSurfaceGL::BindWindow()
{
    if (glBindFramebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void AFrameSurfaceGL::CopyFromBackBuffer()
{
    if (!IsValid())
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer);
    // Both rectangles have the same size, which GL requires when the blit resolves a multisampled
    // source.
    glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void AFrameSurfaceGL::BindForReading(bool fromWindow) const
{
    if (IsValid() && !fromWindow)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    else
    {
        BindWindow();
        glReadBuffer(GL_BACK);
    }
}

unsigned long AFrameSurfaceGL::ReadPixel(int x, int y, int height) const
{
    // The surface knows its own height; the argument counts only for the window.
    const int rows = IsValid() ? m_Height : height;
    if (x < 0 || y < 0 || y >= rows || (IsValid() && x >= m_Width))
        return 0;
    GLint previousRead = 0;
    if (glBindFramebuffer)
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    BindForReading(false);
    unsigned char rgb[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom and callers from the top: with 100 rows, y = 0 reads row 99
    // and y = 99 reads row 0.
    glReadPixels(x, rows - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    if (glBindFramebuffer)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    // Red goes in the lowest byte: (255, 128, 0) gives 0x000080FF.
    return static_cast<unsigned long>(rgb[0]) | static_cast<unsigned long>(rgb[1]) << 8 |
           static_cast<unsigned long>(rgb[2]) << 16;
}

void AFrameSurfaceGL::SaveImage(const std::wstring& path, int width, int height, bool fromWindow) const
{
    // The product is taken in 64 bits so that it cannot overflow before it is compared.
    if (width < 1 || height < 1 || width > AImage::MaxSide || height > AImage::MaxSide ||
        static_cast<int64_t>(width) * height > AImage::MaxPixels)
        return;
    // Pixels outside the surface would be undefined, so a larger request writes no file.
    if (IsValid() && !fromWindow && (width > m_Width || height > m_Height))
        return;
    std::vector<unsigned char> buffer(static_cast<size_t>(width) * height * 3, 0);
    GLint previousRead = 0;
    if (glBindFramebuffer)
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    BindForReading(fromWindow);
    // Rows are packed without padding to fit the buffer: 5 pixels take 15 bytes, where the default
    // alignment of 4 would write 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, buffer.data());
    if (glBindFramebuffer)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    AImage image;
    if (image.LoadFromRawBits(buffer.data(), width, height, 24))
        image.SaveImage(path);
}

} // namespace ZymCore
