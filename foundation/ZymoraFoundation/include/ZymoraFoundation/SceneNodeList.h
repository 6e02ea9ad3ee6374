// SceneNodeList: scene nodes in the order they were added, shared with the wrappers they came from.
#pragma once

#include <ZymoraFoundation/SceneNode.h>

#include <list>
#include <memory>

namespace Zymora
{
namespace API
{

class SceneNodeList
{
public:
    typedef std::list<std::shared_ptr<ZymCore::ASceneNode>> Container;

    SceneNodeList();
    SceneNodeList(const SceneNodeList& other);
    SceneNodeList& operator=(const SceneNodeList& other);
    ~SceneNodeList();

    // Appends the node; an empty wrapper is not added.
    void Add(const SceneNode& node);
    int Size() const;
    const Container& GetImpl() const { return m_Impl; }

private:
    Container m_Impl;
};

} // namespace API
} // namespace Zymora
