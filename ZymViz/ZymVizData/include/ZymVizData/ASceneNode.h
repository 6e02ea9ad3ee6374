// ASceneNode: the base of the placed, styled, drawable nodes of a scene tree.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/Matrix4.h>
#include <ZymCoreData/AObject.h>
#include <ZymVizData/ANodeStyle.h>
#include <ZymVizData/SceneObject.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ZymCore
{

class ASceneNodeVisitor;

// Indexes the style slots of a node; slots 2 and 3 have no name and no use but are kept like the others
// (fixed underlying type: an index of 2 or 3 is a value of the type).
enum AStyleIndex : int
{
    FaceStyleIndex = 0,
    LineStyleIndex = 1
};

// Nodes are held by shared pointers and copies share their styles. The box is in the node's own
// coordinates, before its transform; whoever places the node applies the transform. A node has no
// XML form; it travels in the scene stream through the "ASceneNode" collector.
class ASceneNode : public AObject
{
    ZYM_OBJECT_IDENTITY(ASceneNode, AObject)
public:
    static const int StyleCount = 4;

    // Id -1, null box, identity transform, four empty style slots, visible.
    ASceneNode();
    ASceneNode(const ASceneNode& other) = default;
    ASceneNode& operator=(const ASceneNode& other) = default;
    ~ASceneNode() override;

    // The scene stream form: id, visible flag, transform, box corners and the style slots. Every
    // subclass writes or reads this part first.
    virtual void Serialize(ASceneSerializeContext& context);
    using AObject::Serialize;
    // Calls the visitor's overload for the node's own kind.
    virtual void Visit(ASceneNodeVisitor* visitor) = 0;

    int GetId() const { return m_Id; }
    void SetId(int id) { m_Id = id; }
    const AMath::AxisAlignedBox& GetBBox() const { return m_BBox; }
    void SetBBox(const AMath::AxisAlignedBox& box) { m_BBox = box; }
    const AMath::Matrix4& GetTransform() const { return m_Transform; }
    void SetTransform(const AMath::Matrix4& transform) { m_Transform = transform; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    // An empty slot makes the drawing code use its own default style. An index outside the slots is
    // asserted: GetStyle then gives an empty style and SetStyle changes nothing.
    const std::shared_ptr<ANodeStyle>& GetStyle(AStyleIndex index) const;
    void SetStyle(AStyleIndex index, const std::shared_ptr<ANodeStyle>& style);
    // Replaces all slots when given exactly four; otherwise asserts "Size is incorrect!".
    void SetStyles(const std::vector<std::shared_ptr<ANodeStyle>>& styles);
    // The slots; four, or more after a stream that appended some.
    const std::vector<std::shared_ptr<ANodeStyle>>& GetStyles() const { return m_Styles; }

protected:
    int32_t m_Id;
    AMath::AxisAlignedBox m_BBox;
    AMath::Matrix4 m_Transform;
    std::vector<std::shared_ptr<ANodeStyle>> m_Styles;
    bool m_bVisible;

private:
    bool IsSlot(AStyleIndex index) const;
    void SerializeStyles(ASceneSerializeContext& context);
};

} // namespace ZymCore
