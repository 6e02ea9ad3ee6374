// ASceneNodeElement: the base of type elements whose content is a ready scene node.
#pragma once

#include <ZymDataCore/ATypeElement.h>

#include <memory>

namespace ZymCore
{

class AModelContext;
class ASceneNode;

// Caches the node its subclass builds; the cache is never written. All instances of the element share
// the one node. Copies share the cached node.
class ASceneNodeElement : public ATypeElement
{
    ZYM_OBJECT(ASceneNodeElement, ATypeElement)

public:
    ASceneNodeElement();
    ASceneNodeElement(const ASceneNodeElement& other);
    ASceneNodeElement& operator=(const ASceneNodeElement& other);
    ~ASceneNodeElement() override;

    // The geometry hint (2) rebuilds the cached node, keeping what CreateSceneNode returned as it is
    // (its id untouched); other hints do nothing.
    void Regenerate(unsigned int hints) override;

    // The cached node; an empty cache is first filled by CreateSceneNode, whose node then gets this
    // element's id. Stays empty, and is tried again next time, when creation gives nothing.
    const std::shared_ptr<ASceneNode>& GetSceneNode(AModelContext& context);

protected:
    virtual std::shared_ptr<ASceneNode> CreateSceneNode(AModelContext& context) = 0;

private:
    std::shared_ptr<ASceneNode> m_SceneNode;
};

} // namespace ZymCore
