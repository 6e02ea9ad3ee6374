// ARenderTarget: a drawing surface: its viewport, background colour, render state and device.
#pragma once

#include <AMath/ColourValue.h>
#include <ZymVizCore/ARenderDevice.h>
#include <ZymVizData/ARenderState.h>
#include <ZymVizData/AViewport.h>

#include <memory>
#include <string>

namespace ZymCore
{

// Copies share the viewport and the device. The concrete window creates the device in Initialize.
class ARenderTarget
{
public:
    // Background (0, 0, 0, 0), default render state, a 100 x 100 viewport at the origin, no device.
    ARenderTarget();
    ARenderTarget(const ARenderTarget& other) = default;
    ARenderTarget& operator=(const ARenderTarget& other) = default;
    virtual ~ARenderTarget();

    virtual bool Initialize() = 0;
    virtual void Destroy() = 0;
    // Makes the target current and clears it.
    virtual void BeginRender() = 0;
    // Shows what was drawn.
    virtual void EndRender() = 0;
    virtual void Flush() = 0;
    // The colour of the window pixel as 0x00BBGGRR.
    virtual unsigned long GetPixel(int x, int y) const = 0;
    virtual void SaveAsFile(const std::wstring& path) = 0;
    // Resets the viewport to (0, 0, width, height) and recomputes its projection.
    virtual void OnSize(int width, int height);
    // Whether input that moves the view is waiting; the frame drawer stops early then. False here.
    virtual bool WaitForMouseMessage() const;

    AViewport* GetViewport() const { return m_pViewport.get(); }
    const AMath::ColourValue& GetBkColor() const { return m_BkColor; }
    void SetBkColor(const AMath::ColourValue& colour) { m_BkColor = colour; }
    ARenderState& GetRenderState() { return m_RenderState; }
    const ARenderState& GetRenderState() const { return m_RenderState; }
    ARenderDevice* GetDevice() const { return m_pDevice.get(); }
    void SetDevice(std::shared_ptr<ARenderDevice> device) { m_pDevice = std::move(device); }

protected:
    AMath::ColourValue m_BkColor;
    ARenderState m_RenderState;
    std::shared_ptr<AViewport> m_pViewport;
    std::shared_ptr<ARenderDevice> m_pDevice;
};

} // namespace ZymCore
