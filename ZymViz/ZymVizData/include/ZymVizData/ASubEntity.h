// ASubEntity: the base of the drawable primitives of an entity (meshes, polygons, edges, points, texts).
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <ZymCoreData/AObject.h>
#include <ZymVizData/SceneObject.h>

#include <cstdint>

namespace ZymCore
{

// The box is set by whoever builds the sub-entity; nothing computes it from the geometry.
// Sub-entities travel in the binary scene stream through the "ASubEntity" collector.
class ASubEntity : public AObject
{
    ZYM_OBJECT_IDENTITY(ASubEntity, AObject)
public:
    ASubEntity() : m_Tag(-1) {}
    ASubEntity(const ASubEntity& other) = default;
    ASubEntity& operator=(const ASubEntity& other) = default;
    ~ASubEntity() override;

    // The scene stream form: the tag, then the box's minimum and maximum corners. Every subclass
    // writes or reads this part first (ZYM_SCENE_SERIALIZE).
    virtual void Serialize(ASceneSerializeContext& context);
    using AObject::Serialize;

    void SetBBox(const AMath::AxisAlignedBox& box) { m_BBox = box; }
    const AMath::AxisAlignedBox& GetBBox() const { return m_BBox; }
    void SetTag(int tag) { m_Tag = tag; }
    int GetTag() const { return m_Tag; }

protected:
    AMath::AxisAlignedBox m_BBox;
    int32_t m_Tag;
};

} // namespace ZymCore
