// The entity visitor of the frame drawer: every sub-entity goes to the device as it is.
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderDevice.h>
#include <ZymVizCore/ARenderEntityVisitor.h>

namespace ZymCore
{

// Forwards text, edges, polygons and meshes to the context's device and passes over vertices.
// Device and filter are taken from the context on construction; a caller that wants faces or edges
// alone sets a narrower filter before the visit. Null sub-entities are skipped, and the visit
// methods return true either way.
ARenderEntityVisitor::ARenderEntityVisitor(ARenderContext* context) : m_pDevice(context->GetDevice())
{
    SetFilter(context->GetRenderFilter());
}

ARenderEntityVisitor::~ARenderEntityVisitor() {}

bool ARenderEntityVisitor::OnVisit(const std::shared_ptr<ASubText>& text)
{
    if (text)
        m_pDevice->Draw(text.get());
    return true;
}

bool ARenderEntityVisitor::OnVisit(const std::shared_ptr<ASubVertex>&)
{
    return true;
}

bool ARenderEntityVisitor::OnVisit(const std::shared_ptr<ASubEdge>& edge)
{
    if (edge)
        m_pDevice->Draw(edge.get());
    return true;
}

bool ARenderEntityVisitor::OnVisit(const std::shared_ptr<ASubPolygon>& polygon)
{
    if (polygon)
        m_pDevice->Draw(polygon.get());
    return true;
}

bool ARenderEntityVisitor::OnVisit(const std::shared_ptr<ASubMesh>& mesh)
{
    if (mesh)
        m_pDevice->Draw(mesh.get());
    return true;
}

} // namespace ZymCore
