// AGeometryInstanceElement: an instance that shows the display entity of a geometry element.
#pragma once

#include <ZymDataCore/AInstanceElement.h>

namespace ZymCore
{

// Its node is a group with one entity node per child of the type's entity (one for an entity that is
// not a group), then the type's annotation node; the group's id is the type's id. Copies share the
// built node.
class AGeometryInstanceElement : public AInstanceElement
{
    ZYM_OBJECT(AGeometryInstanceElement, AInstanceElement)

public:
    AGeometryInstanceElement();
    AGeometryInstanceElement(const AGeometryInstanceElement& other);
    AGeometryInstanceElement& operator=(const AGeometryInstanceElement& other);
    ~AGeometryInstanceElement() override;

    // The type id follows the map (InvalidObjectId when the map lacks it), then the connect references.
    void RemapElementId(const std::map<AObjectId, AObjectId>& idMap) override;

    AObjectId GetTypeElementId() const override { return m_GeometryElemId; }
    void SetTypeElementId(AObjectId id) { m_GeometryElemId = id; }

    // An empty pointer for an invalid type id, a type that is not a geometry element ("EntityEleme is
    // NULL!") or a type without entity ("Entity is NULL!").
    std::shared_ptr<ASceneNode> CreateNode(AModelContext& context) override;
    // The node the last CreateNode built.
    const std::shared_ptr<ASceneNode>& GetBuiltNode() const { return m_BuiltNode; }

protected:
    // The geometry element styles the built node's children, shape by shape.
    void OnApplyNodeStyle() override;

private:
    AObjectId m_GeometryElemId;
    std::shared_ptr<ASceneNode> m_BuiltNode;
};

} // namespace ZymCore
