// AHitRenderEntityVisitor: draws the sub-entities of one selection record in identifying colours.
#pragma once

#include <ZymVizData/AEntityVisitor.h>

namespace ZymCore
{

class ARenderContext;
class ARenderDevice;

// A pixel read back names the record in red (id / 255), the kind in green (0 faces, 1 / 255 edges)
// and the sub-entity in blue: meshes and polygons are counted 1, 2, ... together, edges on their own.
// Texts and points are not drawn. The filter is 15; the walk is never stopped.
class AHitRenderEntityVisitor : public AEntityVisitor
{
public:
    AHitRenderEntityVisitor(ARenderContext& context, int id);
    AHitRenderEntityVisitor(const AHitRenderEntityVisitor& other) = default;
    ~AHitRenderEntityVisitor() override;

    bool OnVisit(const std::shared_ptr<ASubText>& text) override;
    bool OnVisit(const std::shared_ptr<ASubVertex>& vertex) override;
    bool OnVisit(const std::shared_ptr<ASubEdge>& edge) override;
    bool OnVisit(const std::shared_ptr<ASubPolygon>& polygon) override;
    bool OnVisit(const std::shared_ptr<ASubMesh>& mesh) override;

private:
    void SetFaceColour();

    ARenderDevice* m_pDevice;
    int m_Id;
    int m_FaceCount;
    int m_EdgeCount;
};

} // namespace ZymCore
