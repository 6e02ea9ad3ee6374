// ARenderContext: the context of one frame: drives the device's matrices and times the frame.
#pragma once

#include <ZymVizCore/AContextBase.h>

#include <cstdint>

namespace ZymCore
{

class ARenderDevice;

// Keeps the world matrix in step with the device's model-view stack: every matrix operation changes
// both. Matrices are given in the math library's convention and handed to the device transposed.
class ARenderContext : public AContextBase
{
public:
    ARenderContext(ARenderTarget* target, ASceneManager* manager);
    ARenderContext(const ARenderContext& other) = default;
    ARenderContext& operator=(const ARenderContext& other) = default;
    ~ARenderContext() override;

    ARenderDevice* GetDevice() const;
    // Draws one frame of the scene manager's layers into the target: background, projection and
    // view, sky box in perspective, working plane, node layers 0 and 1 in grey (cut short when the
    // frame runs long and input waits), then the selection in red and the pre-selection in green.
    virtual void Render();
    // True once 200 ms have passed since the frame started and the target has input waiting that
    // moves the view.
    bool ShouldAbort() const;
    uint32_t GetFrameStart() const { return m_FrameStart; }

    // world := world x m; the device multiplies by m transposed.
    void MultiMatrix(const AMath::Matrix4& m) override;
    // world := m; the device's matrix becomes m transposed.
    void LoadMatrix(const AMath::Matrix4& m) override;
    // save := world; the device pushes its matrix.
    void PushMatrix(AMath::Matrix4& save) override;
    // world := saved; the device pops its matrix.
    void PopMatrix(const AMath::Matrix4& saved) override;

protected:
    // Milliseconds of ATickClock when the node layers started drawing; 0 before.
    uint32_t m_FrameStart;
};

} // namespace ZymCore
