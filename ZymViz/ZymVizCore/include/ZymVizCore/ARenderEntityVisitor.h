// ARenderEntityVisitor: hands the sub-entities of an entity to the frame's device.
#pragma once

#include <ZymVizData/AEntityVisitor.h>

namespace ZymCore
{

class ARenderContext;
class ARenderDevice;

// Texts, edges, polygons and meshes are drawn; points are not. Never stops a walk. The filter starts
// as the context's render filter.
class ARenderEntityVisitor : public AEntityVisitor
{
public:
    explicit ARenderEntityVisitor(ARenderContext* context);
    ARenderEntityVisitor(const ARenderEntityVisitor& other) = default;
    ARenderEntityVisitor& operator=(const ARenderEntityVisitor& other) = default;
    ~ARenderEntityVisitor() override;

    bool OnVisit(const std::shared_ptr<ASubText>& text) override;
    bool OnVisit(const std::shared_ptr<ASubVertex>& vertex) override;
    bool OnVisit(const std::shared_ptr<ASubEdge>& edge) override;
    bool OnVisit(const std::shared_ptr<ASubPolygon>& polygon) override;
    bool OnVisit(const std::shared_ptr<ASubMesh>& mesh) override;

private:
    ARenderDevice* m_pDevice;
};

} // namespace ZymCore
