// AOffscreenRenderWindowGL: the render window of the hidden window, drawn off screen with the shared context.
#pragma once

#include <ZymVizCoreGL/AOpenGLInstance.h>
#include <ZymVizCore/ARenderWindow.h>

namespace ZymCore
{

class AFrameSurfaceGL;

// Borrows the hidden window, its display and the shared context from the process-wide record.
// Frames are drawn into a frame-buffer object of the viewport's size, remade when the size changes,
// so that the surface is as large as the viewport whatever the hidden window's size; without
// frame-buffer objects they go to the hidden window's back buffer, which OnSize resizes.
class AOffscreenRenderWindowGL : public ARenderWindow
{
public:
    AOffscreenRenderWindowGL(AWindowHandle window, _XDisplay* display, AGLContext context);
    ~AOffscreenRenderWindowGL() override;
    AOffscreenRenderWindowGL(const AOffscreenRenderWindowGL&) = delete;
    AOffscreenRenderWindowGL& operator=(const AOffscreenRenderWindowGL&) = delete;

    // Gives the window a new device; true.
    bool Initialize() override;
    // Nothing: the record owns the context and the hidden window.
    void Destroy() override;
    // Makes the shared context current, clears to the background, enables depth testing.
    void BeginRender() override;
    // Releases the context; the frame stays readable.
    void EndRender() override;
    void Flush() override;
    // The drawn colour at (x, y), y counted from the top row, as 0x00BBGGRR; 0 outside.
    unsigned long GetPixel(int x, int y) const override;
    void SaveAsFile(const std::wstring& path) override;
    void OnSize(int width, int height) override;

    _XDisplay* GetSafeDC() const { return m_pDisplay; }
    AGLContext GetContext() const { return m_hGLRC; }

private:
    _XDisplay* m_pDisplay;
    AGLContext m_hGLRC;
    AFrameSurfaceGL* m_pSurface;
};

} // namespace ZymCore
