// BareWindow: a render window that draws nothing, as a renderer leaves it before Initialize.
#pragma once

#include <ZymVizCore/ARenderWindow.h>

#include <string>

namespace ZymTest
{

// No device and nothing overridden but the pure operations; enough to show which handle a window
// was made for.
class BareWindow : public ZymCore::ARenderWindow
{
public:
    explicit BareWindow(ZymCore::AWindowHandle window = nullptr) : ARenderWindow(window) {}
    bool Initialize() override { return true; }
    void Destroy() override {}
    void BeginRender() override {}
    void EndRender() override {}
    void Flush() override {}
    unsigned long GetPixel(int, int) const override { return 0; }
    void SaveAsFile(const std::wstring&) override {}
};

} // namespace ZymTest
