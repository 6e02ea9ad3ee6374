// ARenderDeviceGL: the render device over fixed-function OpenGL.
#pragma once

#include <ZymVizCore/ARenderDevice.h>

namespace ZymCore
{

// Draws into the context that is current when it is called.
class ARenderDeviceGL : public ARenderDevice
{
public:
    ARenderDeviceGL() {}
    ~ARenderDeviceGL() override;

    void Destroy() override;
    void SetViewport(const AViewport& viewport) override;
    void SetProjectionMatrix(const AMath::Matrix4& matrix) override;
    void SetViewMatrix(const AMath::Matrix4& matrix) override;
    void ApplyMatrix(const AMath::Matrix4& matrix) override;
    void MulitMatrix(const AMath::Matrix4& matrix) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void SetColor(unsigned int r, unsigned int g, unsigned int b) override;
    void SetColor(const AMath::ColourValue& colour) override;
    void SetColorMaterial(bool on) override;
    void SetMaterial(const AMaterial& material) override;
    void UnsetStyle(AFaceStyle* style) override;
    void SetLineWidth(float width) override;
    void SetBackground(const AMath::ColourValue& top, const AMath::ColourValue& middle,
                       const AMath::ColourValue& bottom) override;
    void SetEnviornment(const AEnvironment& environment) override;
    void SetLighting(bool on) override;
    void SetBlend(bool on) override;
    void SetRenderState(unsigned int flags, ARenderStatus::Value value) override;
    void SetRenderFunction(ARenderFunction::Enum function, unsigned int a, unsigned int b) override;
    void Draw(const AMath::AxisAlignedBox& box) override;
    void Draw(ASubText* text) override;
    void Draw(ASubVertex* vertex) override;
    void Draw(ASubEdge* edge) override;
    void Draw(ASubPolygon* polygon) override;
    void Draw(ASubMesh* mesh) override;
    ARenderWindow* GetOffsceenWindow() override;

protected:
    void DrawWorkingPlane(AWorkingPlane* plane) override;
};

} // namespace ZymCore
