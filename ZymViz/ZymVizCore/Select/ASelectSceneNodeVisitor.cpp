// The pick visitors: what inside a node hit the pick ray meets.
#include <ZymVizCore/ASelectBBoxContext.h>
#include <ZymVizCore/ASelectEntityVisitor.h>
#include <ZymVizCore/ASelectSceneNodeVisitor.h>
#include <ZymVizCore/AStockSceneNode.h>

#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/APolygonListEntity.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ATopoSceneNode.h>

namespace ZymCore
{

namespace
{

// Fills the selection record of a node whose box was hit with what the pick ray meets inside it.
// Entity and topo nodes send their entity through an entity visitor, which collects the parts hit
// and returns them as one group; group nodes make a child record for each child hit and go on into
// it with a new visitor. The box tests read the matrix of the shared context, so whoever starts a
// visit must have applied the node's transform first.
const uint32_t WholeNodesFilter = 16;

} // namespace

ASelectSceneNodeVisitor::ASelectSceneNodeVisitor(ASelectBBoxContext& context,
                                                 const std::shared_ptr<ASelectedNode>& record)
    : m_Context(context), m_Record(record), m_SelectedCount(0)
{
}

ASelectSceneNodeVisitor::~ASelectSceneNodeVisitor() {}

void ASelectSceneNodeVisitor::OnVisit(ASelectedNode*) {}

// With the whole-nodes filter, without an entity or with no part hit, the record's entity is left
// alone; the record itself still stands, because the node's box was hit.
void ASelectSceneNodeVisitor::OnVisit(AEntitySceneNode* node)
{
    const uint32_t filter = m_Context.GetRenderFilter();
    if (!node->GetEntity() || filter == WholeNodesFilter)
        return;
    ASelectEntityVisitor visitor(m_Context);
    visitor.SetFilter(filter);
    node->GetEntity()->Visit(visitor);
    if (std::shared_ptr<AEntity> picked = visitor.GetPickedEntity())
    {
        m_Record->SetEntity(picked);
        ++m_SelectedCount;
    }
}

void ASelectSceneNodeVisitor::OnVisit(ATopoSceneNode* node)
{
    const uint32_t filter = m_Context.GetRenderFilter();
    if (!node->GetFaces() || filter == WholeNodesFilter)
        return;
    ASelectEntityVisitor visitor(m_Context);
    visitor.SetFilter(filter);
    node->GetFaces()->Visit(visitor);
    if (std::shared_ptr<AEntity> picked = visitor.GetPickedEntity())
    {
        m_Record->SetEntity(picked);
        ++m_SelectedCount;
    }
}

// The group's own transform is already in the matrix, and each child multiplies in its own before
// its box is tested. Hit children are numbered from 1 within their group, so ids can repeat
// between groups. A child whose box is hit is recorded even if nothing inside it is.
void ASelectSceneNodeVisitor::OnVisit(AGroupSceneNode* node)
{
    for (const std::shared_ptr<ASceneNode>& child : node->GetChildNodes())
    {
        // What the frame drawer leaves out cannot be picked.
        if (!child || !child->IsVisible())
            continue;
        AMath::Matrix4 saved;
        m_Context.PushMatrix(saved);
        m_Context.MultiMatrix(child->GetTransform());
        const std::pair<bool, double> hit = m_Context.TestPlacedBox(child->GetBBox());
        if (hit.first)
        {
            auto record = std::make_shared<ASelectedNode>(child);
            record->SetId(++m_SelectedCount);
            record->SetHitPos(hit.second);
            ASelectSceneNodeVisitor visitor(m_Context, record);
            // Nested groups recurse here and need the child's matrix, so the pop has to wait until
            // after this.
            child->Visit(&visitor);
            m_Record->AddChildNode(record);
        }
        m_Context.PopMatrix(saved);
    }
}

// The stock node's answer does not decide whether the record is kept, since its box was hit before
// the visit.
void ASelectSceneNodeVisitor::OnCustomVisit(ASceneNode* node)
{
    if (AStockSceneNode* stock = dynamic_cast<AStockSceneNode*>(node))
        stock->Select(m_Context, m_Record.get());
}

ASelectEntityVisitor::ASelectEntityVisitor(ASelectBBoxContext& context) : m_Context(context) {}

ASelectEntityVisitor::~ASelectEntityVisitor() {}

// A part's distance is dropped; the record keeps the distance of the whole node's box.
bool ASelectEntityVisitor::IsHit(const AMath::AxisAlignedBox& box) const
{
    return m_Context.TestPlacedBox(box).first;
}

// Texts and vertices are not collected, so a filter that lets them through adds nothing to the
// picked entity.
bool ASelectEntityVisitor::OnVisit(const std::shared_ptr<ASubText>&)
{
    return true;
}

bool ASelectEntityVisitor::OnVisit(const std::shared_ptr<ASubVertex>&)
{
    return true;
}

bool ASelectEntityVisitor::OnVisit(const std::shared_ptr<ASubEdge>& edge)
{
    if (IsHit(edge->GetBBox()))
        m_Edges.push_back(edge);
    return true;
}

bool ASelectEntityVisitor::OnVisit(const std::shared_ptr<ASubPolygon>& polygon)
{
    if (IsHit(polygon->GetBBox()))
        m_Polygons.push_back(polygon);
    return true;
}

bool ASelectEntityVisitor::OnVisit(const std::shared_ptr<ASubMesh>& mesh)
{
    if (IsHit(mesh->GetBBox()))
        m_Meshes.push_back(mesh);
    return true;
}

// Null when nothing was hit, which makes the callers leave the record's entity alone. Otherwise
// the group holds one list for each kind with hits, in the order edges, polygons, meshes: two
// edges and one mesh give two lists.
std::shared_ptr<AEntity> ASelectEntityVisitor::GetPickedEntity() const
{
    if (m_Meshes.empty() && m_Polygons.empty() && m_Edges.empty())
        return nullptr;
    auto picked = std::make_shared<AGroupEntity>();
    if (!m_Edges.empty())
    {
        auto edges = std::make_shared<AEdgeListEntity>();
        for (const std::shared_ptr<ASubEdge>& edge : m_Edges)
            edges->AddItem(edge);
        picked->AddEntity(edges);
    }
    if (!m_Polygons.empty())
    {
        auto polygons = std::make_shared<APolygonListEntity>();
        for (const std::shared_ptr<ASubPolygon>& polygon : m_Polygons)
            polygons->AddItem(polygon);
        picked->AddEntity(polygons);
    }
    if (!m_Meshes.empty())
    {
        auto meshes = std::make_shared<AMeshListEntity>();
        for (const std::shared_ptr<ASubMesh>& mesh : m_Meshes)
            meshes->AddItem(mesh);
        picked->AddEntity(meshes);
    }
    return picked;
}

} // namespace ZymCore
