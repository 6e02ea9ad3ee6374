// ASceneNodeVisitor: work on a tree of scene nodes, one overload per node kind (double dispatch).
#pragma once

namespace ZymCore
{

class AEntitySceneNode;
class AGroupSceneNode;
class ASceneNode;
class ASelectedNode;
class ATopoSceneNode;

// A node's Visit calls the overload of its own kind once and does not descend: a visitor that wants
// a group's children walks them in its OnVisit(AGroupSceneNode*), so it can set state for them
// first and restore it after.
class ASceneNodeVisitor
{
public:
    ASceneNodeVisitor() {}
    ASceneNodeVisitor(const ASceneNodeVisitor&) {}
    ASceneNodeVisitor& operator=(const ASceneNodeVisitor&) { return *this; }
    virtual ~ASceneNodeVisitor();

    virtual void OnVisit(ASelectedNode* node) = 0;
    virtual void OnVisit(ATopoSceneNode* node) = 0;
    virtual void OnVisit(AGroupSceneNode* node) = 0;
    virtual void OnVisit(AEntitySceneNode* node) = 0;
    // The entry of node kinds defined in other libraries.
    virtual void OnCustomVisit(ASceneNode* node) = 0;
};

} // namespace ZymCore
