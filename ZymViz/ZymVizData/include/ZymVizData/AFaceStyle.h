// AFaceStyle: the style of a node's faces: colour, a shared material, and the transparent and
// use-material flags.
#pragma once

#include <ZymVizData/AMaterial.h>
#include <ZymVizData/ANodeStyle.h>

#include <memory>

namespace ZymCore
{

// Faces are drawn with the material when the use-material flag is set, the material is present and
// the view shows materials, and in the colour otherwise. Copies share the material.
class AFaceStyle : public ANodeStyle
{
    ZYM_OBJECT_IDENTITY(AFaceStyle, ANodeStyle)
    ZYM_SCENE_SERIALIZE(ANodeStyle)
public:
    // Grey, no material, opaque, using the material.
    AFaceStyle() : m_bTransparent(false), m_bUseMaterial(true) {}
    AFaceStyle(const AFaceStyle& other) = default;
    AFaceStyle& operator=(const AFaceStyle& other) = default;
    ~AFaceStyle() override;

    const std::shared_ptr<AMaterial>& GetMaterial() const { return m_Material; }
    void SetMaterial(const std::shared_ptr<AMaterial>& material) { m_Material = material; }
    // Transparent faces are drawn blended.
    bool IsTransparent() const { return m_bTransparent; }
    void SetTransparent(bool transparent) { m_bTransparent = transparent; }
    bool IsUseMaterial() const { return m_bUseMaterial; }
    void SetUseMaterial(bool useMaterial) { m_bUseMaterial = useMaterial; }

private:
    std::shared_ptr<AMaterial> m_Material;
    bool m_bTransparent;
    bool m_bUseMaterial;
};

} // namespace ZymCore
