// The hit-render visitors: selection records drawn in colours that identify record, kind and part.
#include <ZymVizCore/AHitRenderEntityVisitor.h>
#include <ZymVizCore/AHitRenderSceneNodeVisitor.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderDevice.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>

namespace ZymCore
{

namespace
{

// Draws selection records in identifying colours: red carries the record's id, green tells faces
// (0) from edges (1), and blue counts the part within its kind. The scene-node visitor walks the
// records under their transforms and hands a record's entity to a new entity visitor, so the part
// counts start again for each record. Whoever reads a colour back needs the same visit order to
// find the part.
float Channel(int value)
{
    // Maps 0 to 255 onto 0 to 1, so id 3 becomes 3/255, about 0.0118.
    return static_cast<float>(value) / 255.0f;
}

} // namespace

AHitRenderSceneNodeVisitor::~AHitRenderSceneNodeVisitor() {}

// A record with an entity is a leaf here: its children are walked only when it has none, and then
// under this record's matrix as well as their own.
void AHitRenderSceneNodeVisitor::OnVisit(ASelectedNode* record)
{
    AMath::Matrix4 saved;
    m_Context.PushMatrix(saved);
    m_Context.MultiMatrix(record->GetTransform());
    if (const std::shared_ptr<AEntity>& entity = record->GetEntity())
    {
        AHitRenderEntityVisitor visitor(m_Context, record->GetId());
        entity->Visit(visitor);
    }
    else
    {
        for (const std::shared_ptr<ASelectedNode>& child : record->GetChildNodes())
            if (child)
                child->Visit(this);
    }
    m_Context.PopMatrix(saved);
}

// This visitor walks selection records; being handed a scene node itself is a caller's error, here
// and in the methods below.
void AHitRenderSceneNodeVisitor::OnVisit(ATopoSceneNode*)
{
    AcAssert::Assert(false, "Should not call this!", __FILE__, __LINE__);
}

void AHitRenderSceneNodeVisitor::OnVisit(AGroupSceneNode*)
{
    AcAssert::Assert(false, "Should not call this!", __FILE__, __LINE__);
}

void AHitRenderSceneNodeVisitor::OnVisit(AEntitySceneNode*)
{
    AcAssert::Assert(false, "Should not call this!", __FILE__, __LINE__);
}

void AHitRenderSceneNodeVisitor::OnCustomVisit(ASceneNode*)
{
    AcAssert::Assert(false, "Should not call this!", __FILE__, __LINE__);
}

AHitRenderEntityVisitor::AHitRenderEntityVisitor(ARenderContext& context, int id)
    : m_pDevice(context.GetDevice()), m_Id(id), m_FaceCount(0), m_EdgeCount(0)
{
    SetFilter(VisitFaces | VisitEdges | VisitVertices | VisitTexts);
}

AHitRenderEntityVisitor::~AHitRenderEntityVisitor() {}

bool AHitRenderEntityVisitor::OnVisit(const std::shared_ptr<ASubText>&)
{
    return true;
}

bool AHitRenderEntityVisitor::OnVisit(const std::shared_ptr<ASubVertex>&)
{
    return true;
}

// Polygons and meshes share this counter, so a polygon followed by a mesh gets blue 1/255 and then
// 2/255.
void AHitRenderEntityVisitor::SetFaceColour()
{
    ++m_FaceCount;
    m_pDevice->SetColor(AMath::ColourValue(Channel(m_Id), 0.0f, Channel(m_FaceCount), 1.0f));
}

bool AHitRenderEntityVisitor::OnVisit(const std::shared_ptr<ASubEdge>& edge)
{
    ++m_EdgeCount;
    m_pDevice->SetColor(AMath::ColourValue(Channel(m_Id), Channel(1), Channel(m_EdgeCount), 1.0f));
    m_pDevice->Draw(edge.get());
    return true;
}

bool AHitRenderEntityVisitor::OnVisit(const std::shared_ptr<ASubPolygon>& polygon)
{
    SetFaceColour();
    m_pDevice->Draw(polygon.get());
    return true;
}

bool AHitRenderEntityVisitor::OnVisit(const std::shared_ptr<ASubMesh>& mesh)
{
    SetFaceColour();
    m_pDevice->Draw(mesh.get());
    return true;
}

} // namespace ZymCore
