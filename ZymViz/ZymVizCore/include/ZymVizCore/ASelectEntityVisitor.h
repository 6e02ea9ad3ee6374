// ASelectEntityVisitor: gathers the meshes, polygons and edges whose boxes the pick ray meets.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <ZymVizData/AEntityVisitor.h>

#include <list>
#include <memory>

namespace ZymCore
{

class AEntity;
class ASelectBBoxContext;

// Boxes are tested under the context's world matrix at the time of the visit. Texts and points are
// never picked. The filter starts at 0: the caller sets it. Never stops a walk.
class ASelectEntityVisitor : public AEntityVisitor
{
public:
    explicit ASelectEntityVisitor(ASelectBBoxContext& context);
    ASelectEntityVisitor(const ASelectEntityVisitor& other) = default;
    ~ASelectEntityVisitor() override;

    bool OnVisit(const std::shared_ptr<ASubText>& text) override;
    bool OnVisit(const std::shared_ptr<ASubVertex>& vertex) override;
    bool OnVisit(const std::shared_ptr<ASubEdge>& edge) override;
    bool OnVisit(const std::shared_ptr<ASubPolygon>& polygon) override;
    bool OnVisit(const std::shared_ptr<ASubMesh>& mesh) override;

    // Empty when nothing was hit; otherwise a new group entity holding, for the kinds hit and in this
    // order, an edge list, a polygon list and a mesh list of the hit sub-entities in hit order. The
    // sub-entities are shared with the scene.
    std::shared_ptr<AEntity> GetPickedEntity() const;

private:
    bool IsHit(const AMath::AxisAlignedBox& box) const;

    ASelectBBoxContext& m_Context;
    std::list<std::shared_ptr<ASubMesh>> m_Meshes;
    std::list<std::shared_ptr<ASubPolygon>> m_Polygons;
    std::list<std::shared_ptr<ASubEdge>> m_Edges;
};

} // namespace ZymCore
