// ARenderWindow: the render target bound to an on-screen window.
#pragma once

#include <ZymVizCore/ARenderTarget.h>
#include <ZymVizCore/AWindowRecord.h>

#include <functional>
#include <utility>

namespace ZymCore
{

// The renderer implements the drawing operations and, over its windowing system, GetPixel and
// WaitForMouseMessage (a look at the pending input that removes nothing: true when a pointer motion
// with the left or middle button held, a wheel turn or a key press is waiting).
class ARenderWindow : public ARenderTarget
{
public:
    explicit ARenderWindow(AWindowHandle window) : m_hWnd(window) {}
    ARenderWindow(const ARenderWindow& other) = default;
    ARenderWindow& operator=(const ARenderWindow& other) = default;
    ~ARenderWindow() override;

    AWindowHandle GetSafeHwnd() const { return m_hWnd; }
    // What draws the window's current frame again, BeginRender to EndRender (the view that draws
    // into the window sets it). A shown frame is not kept: a save asked for after it draws the
    // frame once more and reads that. Empty clears it.
    void SetRedraw(std::function<void()> redraw) { m_Redraw = std::move(redraw); }

protected:
    AWindowHandle m_hWnd;
    std::function<void()> m_Redraw;
};

} // namespace ZymCore
