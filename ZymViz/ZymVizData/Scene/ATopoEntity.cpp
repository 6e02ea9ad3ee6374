// ATopoEntity: setting and walking the face and edge lists, and the scene stream form.
#include <ZymVizData/ATopoEntity.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/TScenePtrCollector.h>

namespace ZymCore
{

ZYM_OBJECT_IDENTITY_IMPL(ATopoEntity, L"ATopoEntity")
ZYM_OBJECT_REGISTER(ATopoEntity)

ATopoEntity::~ATopoEntity() {}

void ATopoEntity::SetFaces(const std::shared_ptr<AMeshListEntity>& faces)
{
    m_Faces = faces;
    if (faces)
        m_BBox.merge(faces->GetBBox());
}

void ATopoEntity::SetEdges(const std::shared_ptr<AEdgeListEntity>& edges)
{
    m_Edges = edges;
    if (edges)
        m_BBox.merge(edges->GetBBox());
}

bool ATopoEntity::Visit(AEntityVisitor& visitor)
{
    if ((visitor.GetFilter() & DrawMeshTrait::Filter) != 0 && m_Faces)
    {
        for (const std::shared_ptr<ASubMesh>& mesh : m_Faces->GetItems())
        {
            if (mesh)
                visitor.OnVisit(mesh);
        }
    }
    if ((visitor.GetFilter() & DrawEdgeTrait::Filter) != 0 && m_Edges)
    {
        for (const std::shared_ptr<ASubEdge>& edge : m_Edges->GetItems())
        {
            if (edge)
                visitor.OnVisit(edge);
        }
    }
    return true;
}

// The base part, then the face list and the edge list as references through the "AEntity" collector;
// on reading, a null reference or an object of another kind leaves the list empty.
void ATopoEntity::Serialize(ASceneSerializeContext& context)
{
    AEntity::Serialize(context);
    context.Reference<AEntity>(m_Faces);
    context.Reference<AEntity>(m_Edges);
}

} // namespace ZymCore
