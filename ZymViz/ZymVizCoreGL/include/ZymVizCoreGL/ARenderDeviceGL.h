// ARenderDeviceGL: the render device over fixed-function OpenGL, with its texture cache.
#pragma once

#include <AMath/Vector3.h>
#include <ZymVizCore/ARenderDevice.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

class ASkyBox;
class ATexture;

// Every operation draws into the OpenGL context that is current when it is called; the window that
// owns the device makes its context current between BeginRender and EndRender. Texture names made by
// LoadTexture belong to the context current at the time (or to its share group).
class ARenderDeviceGL : public ARenderDevice
{
public:
    ARenderDeviceGL();
    ARenderDeviceGL(const ARenderDeviceGL& other) = default;
    ARenderDeviceGL& operator=(const ARenderDeviceGL& other) = default;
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
    // The text leaves the lighting, texturing, colour and raster position as it found them.
    void Draw(ASubText* text) override;
    void Draw(ASubVertex* vertex) override;
    void Draw(ASubEdge* edge) override;
    void Draw(ASubPolygon* polygon) override;
    // A mesh whose indices reach past its vertices, or whose normals or texture coordinates are
    // shorter than its vertices need, is drawn without the short arrays or, for bad indices, not at all.
    void Draw(ASubMesh* mesh) override;

protected:
    void DrawWorkingPlane(AWorkingPlane* plane) override;

public:
    ARenderWindow* GetOffsceenWindow() override;

    // The OpenGL texture name of the texture's image, loaded once per texture name and file name;
    // 0 when the image cannot be loaded ("Failed to load " and the file name is asserted once). The
    // name is also stored in the texture's tag. The texture binding of the active unit is kept.
    unsigned int LoadTexture(const std::shared_ptr<ATexture>& texture);

private:
    // What the cache knows of a texture name: the texture last loaded under it, the file it was
    // loaded from and this device's OpenGL name for it (0 after a failed load).
    struct CachedTexture
    {
        std::shared_ptr<ATexture> m_Texture;
        std::wstring m_FileName;
        unsigned int m_Name = 0;
    };

    void DrawSkyBox(ASkyBox* box, const AMath::Vector3& position);
    void DrawTextBitmap(const std::wstring& text, const AMath::Vector3& position);

    std::vector<uint32_t> m_BoxIndices;
    std::map<std::wstring, CachedTexture> m_TextureCache;
};

} // namespace ZymCore
