// SceneNode: one node of the scene, in practice an annotation.
#pragma once

#include <ZymoraFoundation/AABox.h>
#include <ZymoraFoundation/APIObject.h>

#include <memory>

namespace ZymCore
{
class ASceneNode;
}

namespace Zymora
{
namespace API
{

class SceneNode : public APIObject<std::shared_ptr<ZymCore::ASceneNode>>
{
public:
    SceneNode();
    explicit SceneNode(const std::shared_ptr<ZymCore::ASceneNode>& impl);
    SceneNode(const SceneNode& other);
    SceneNode& operator=(const SceneNode& other);
    ~SceneNode() override;

    // True, with the nil-object message, only for an empty wrapper.
    bool IsNull() const;
    // The node's stored box, as it is.
    AABox GetBBox() const;
};

} // namespace API
} // namespace Zymora
