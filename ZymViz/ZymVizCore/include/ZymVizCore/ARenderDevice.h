// ARenderDevice: the abstract drawing device; the render core draws through it and nothing else.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/ColourValue.h>
#include <AMath/Matrix4.h>
#include <ZymVizCore/ARenderFunction.h>
#include <ZymVizCore/ARenderStatus.h>

namespace ZymCore
{

class AEnvironment;
class AFaceStyle;
class AMaterial;
class ARenderWindow;
class ASubEdge;
class ASubMesh;
class ASubPolygon;
class ASubText;
class ASubVertex;
class AViewport;
class AWorkingPlane;

// Matrices given to SetProjectionMatrix and SetViewMatrix are in the device's order as stored by the
// viewport and the camera; ApplyMatrix and MulitMatrix take matrices that the caller has transposed
// from the math library's convention. The order of the operations is part of the interface.
class ARenderDevice
{
public:
    ARenderDevice() {}
    ARenderDevice(const ARenderDevice&) = default;
    ARenderDevice& operator=(const ARenderDevice&) = default;
    virtual ~ARenderDevice();

    virtual void Destroy() = 0;
    // Drawing and scissor rectangle.
    virtual void SetViewport(const AViewport& viewport) = 0;
    virtual void SetProjectionMatrix(const AMath::Matrix4& matrix) = 0;
    virtual void SetViewMatrix(const AMath::Matrix4& matrix) = 0;
    // Replaces the model-view matrix.
    virtual void ApplyMatrix(const AMath::Matrix4& matrix) = 0;
    // Multiplies the model-view matrix by the given one.
    virtual void MulitMatrix(const AMath::Matrix4& matrix) = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    // Components 0..255.
    virtual void SetColor(unsigned int r, unsigned int g, unsigned int b) = 0;
    virtual void SetColor(const AMath::ColourValue& colour) = 0;
    // On: the current colour drives the front and back diffuse material.
    virtual void SetColorMaterial(bool on) = 0;
    // Material colours and shininess; binds the material's diffuse and reflection textures.
    virtual void SetMaterial(const AMaterial& material) = 0;
    // Undoes what SetMaterial enabled when the style uses its material; nothing otherwise.
    virtual void UnsetStyle(AFaceStyle* style) = 0;
    virtual void SetLineWidth(float width) = 0;
    // Fills the viewport with a vertical gradient and sets up the head light.
    virtual void SetBackground(const AMath::ColourValue& top, const AMath::ColourValue& middle,
                               const AMath::ColourValue& bottom) = 0;
    // Draws the sky box around the environment's light position.
    virtual void SetEnviornment(const AEnvironment& environment) = 0;
    virtual void SetLighting(bool on) = 0;
    virtual void SetBlend(bool on) = 0;
    // Flags: 1 depth test, 2 blending, 4 lighting, 8 face culling, 16 alpha test.
    virtual void SetRenderState(unsigned int flags, ARenderStatus::Value value) = 0;
    virtual void SetRenderFunction(ARenderFunction::Enum function, unsigned int a, unsigned int b) = 0;
    // Outline of the box, unlit.
    virtual void Draw(const AMath::AxisAlignedBox& box) = 0;
    virtual void Draw(ASubText* text) = 0;
    virtual void Draw(ASubVertex* vertex) = 0;
    // One connected line strip.
    virtual void Draw(ASubEdge* edge) = 0;
    virtual void Draw(ASubPolygon* polygon) = 0;
    virtual void Draw(ASubMesh* mesh) = 0;

protected:
    // The grid and the world axes; only the frame drawer calls it.
    friend class ARenderContext;
    virtual void DrawWorkingPlane(AWorkingPlane* plane) = 0;

public:
    // The renderer's shared off-screen window.
    virtual ARenderWindow* GetOffsceenWindow() = 0;
};

} // namespace ZymCore
