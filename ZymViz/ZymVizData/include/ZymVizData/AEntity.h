// AEntity: the base of everything a scene node shows: a unit of sub-entities with one bounding box.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <ZymCoreData/AObject.h>
#include <ZymVizData/SceneObject.h>

#include <cstdint>

namespace ZymCore
{

class AEntityVisitor;

// Entities are held by shared pointers; copies share what they point to. An entity has no XML form
// of its own; it travels in the binary scene stream through the "AEntity" collector.
class AEntity : public AObject
{
    ZYM_OBJECT_IDENTITY(AEntity, AObject)
public:
    AEntity() : m_Tag(-1) {}
    AEntity(const AEntity& other) = default;
    AEntity& operator=(const AEntity& other) = default;
    ~AEntity() override;

    // The scene stream form: the tag, then the box's minimum and maximum corners. Every subclass
    // writes or reads this part first (ZYM_SCENE_SERIALIZE).
    virtual void Serialize(ASceneSerializeContext& context);
    using AObject::Serialize;
    // Hands the sub-entities the visitor's filter asks for to the visitor; false when it stopped.
    virtual bool Visit(AEntityVisitor& visitor) = 0;

    void SetBBox(const AMath::AxisAlignedBox& box) { m_BBox = box; }
    const AMath::AxisAlignedBox& GetBBox() const { return m_BBox; }
    void SetTag(int tag) { m_Tag = tag; }
    int GetTag() const { return m_Tag; }

protected:
    AMath::AxisAlignedBox m_BBox;
    int32_t m_Tag;
};

} // namespace ZymCore
