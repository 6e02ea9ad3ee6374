// ASceneNodeInstanceElement: an instance that shows the scene node of a scene-node element.
#pragma once

#include <ZymDataCore/AInstanceElement.h>

namespace ZymCore
{

// Every instance of one scene-node element shows that element's one node as its child.
class ASceneNodeInstanceElement : public AInstanceElement
{
    ZYM_OBJECT(ASceneNodeInstanceElement, AInstanceElement)

public:
    ASceneNodeInstanceElement();
    ASceneNodeInstanceElement(const ASceneNodeInstanceElement& other);
    ASceneNodeInstanceElement& operator=(const ASceneNodeInstanceElement& other);
    ~ASceneNodeInstanceElement() override;

    // The type id follows the map (InvalidObjectId when the map lacks it), then the connect references.
    void RemapElementId(const std::map<AObjectId, AObjectId>& idMap) override;

    AObjectId GetTypeElementId() const override { return m_SceneNodeElemId; }
    void SetTypeElementId(AObjectId id) { m_SceneNodeElemId = id; }

    // The type's scene node; an empty pointer for an invalid type id, a type that is not a scene-node
    // element ("SceneNode Element is NULL!") or one without node ("SceneNode is NULL!").
    std::shared_ptr<ASceneNode> CreateNode(AModelContext& context) override;

private:
    AObjectId m_SceneNodeElemId;
};

} // namespace ZymCore
