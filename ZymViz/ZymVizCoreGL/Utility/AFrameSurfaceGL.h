// AFrameSurfaceGL: a frame-buffer object that holds a frame to draw into or to read back later.
#pragma once

#include <string>

namespace ZymCore
{

// Colour (8 bits a channel) with depth and stencil, made in the context current when Resize runs
// and used only with that context current. Frame-buffer objects are not shared between contexts.
class AFrameSurfaceGL
{
public:
    AFrameSurfaceGL() {}
    AFrameSurfaceGL(const AFrameSurfaceGL&) = delete;
    AFrameSurfaceGL& operator=(const AFrameSurfaceGL&) = delete;

    // Whether the context's GL has frame-buffer objects.
    static bool IsSupported();

    // Remakes the buffers when the size changed; false when unsupported or for an empty size.
    bool Resize(int width, int height);
    // Deletes the buffers (the context that made them is current).
    void Release();
    bool IsValid() const { return m_Framebuffer != 0; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Drawing and reading both go to the surface, or back to the window's own buffers.
    void Bind() const;
    static void BindWindow();
    // Copies the current window's back buffer (lower-left width x height) into the surface.
    void CopyFromBackBuffer();

    // From the surface when it is valid, else from the window's back buffer of the given height;
    // the context is current. Rows count from the top; 0 outside. Colour as 0x00BBGGRR.
    unsigned long ReadPixel(int x, int y, int height) const;
    // The lower-left width x height pixels, of the surface or (fromWindow, or without a valid
    // surface) of the window's back buffer, as a 24-bit image file; nothing for an empty or
    // oversized rectangle.
    void SaveImage(const std::wstring& path, int width, int height, bool fromWindow = false) const;

private:
    void BindForReading(bool fromWindow) const;

    unsigned int m_Framebuffer = 0;
    unsigned int m_Colour = 0;
    unsigned int m_DepthStencil = 0;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace ZymCore
