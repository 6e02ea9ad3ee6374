// ASelectSceneNodeVisitor: fills the record of a node hit with the parts of it the pick ray meets.
#pragma once

#include <ZymVizData/ASceneNodeVisitor.h>

#include <memory>

namespace ZymCore
{

class ASelectBBoxContext;

// The context's world matrix holds the visited node's transform. Sub-entities are tested unless the
// render filter is 16 (whole nodes); group children are tested and recorded under any filter.
class ASelectSceneNodeVisitor : public ASceneNodeVisitor
{
public:
    ASelectSceneNodeVisitor(ASelectBBoxContext& context, const std::shared_ptr<ASelectedNode>& record);
    ASelectSceneNodeVisitor(const ASelectSceneNodeVisitor& other) = default;
    ~ASelectSceneNodeVisitor() override;

    void OnVisit(ASelectedNode* record) override;
    // Only the faces entity is tested.
    void OnVisit(ATopoSceneNode* node) override;
    // Each visible child whose box the ray meets gets a child record, numbered on from the count.
    void OnVisit(AGroupSceneNode* node) override;
    void OnVisit(AEntitySceneNode* node) override;
    // A stock node picks itself into the record.
    void OnCustomVisit(ASceneNode* node) override;

    // Picked entities and child records this visitor has given out.
    int GetSelectedCount() const { return m_SelectedCount; }

private:
    ASelectBBoxContext& m_Context;
    std::shared_ptr<ASelectedNode> m_Record;
    int m_SelectedCount;
};

} // namespace ZymCore
