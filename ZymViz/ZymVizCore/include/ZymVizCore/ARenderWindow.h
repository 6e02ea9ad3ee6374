// ARenderWindow: the render target bound to an on-screen window.
#pragma once

#include <ZymVizCore/ARenderTarget.h>
#include <ZymVizCore/AWindowRecord.h>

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

protected:
    AWindowHandle m_hWnd;
};

} // namespace ZymCore
