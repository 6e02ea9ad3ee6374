// The sub-entity kinds: identities, class-factory registrations and scene stream forms.
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ASubText.h>
#include <ZymVizData/ASubVertex.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymVizData/ASceneSerializeContext.h>

namespace ZymCore
{

// Gives each sub-entity kind its class identity and its place in the scene stream. Every Serialize
// runs the ASubEntity part first, for the tag and box, and then its own fields. The same Field
// calls serve storing and reading, so their order is the stream layout: moving, adding or dropping
// one makes streams stored earlier read wrongly.
ZYM_OBJECT_IDENTITY_IMPL(ASubMesh, L"ASubMesh")
ZYM_OBJECT_REGISTER(ASubMesh)

ASubMesh::~ASubMesh() {}

void ASubMesh::Serialize(ASceneSerializeContext& context)
{
    // The box comes back with this base part; nothing here works it out again from the vertices
    // read next.
    ASubEntity::Serialize(context);
    context.Field(m_VertexBuffer);
    context.Field(m_IndexBuffer);
    context.Field(m_NormalBuffer);
    context.Field(m_TexCoordBuffer);
}

ZYM_OBJECT_IDENTITY_IMPL(ASubPolygon, L"ASubPolygon")
ZYM_OBJECT_REGISTER(ASubPolygon)

ASubPolygon::~ASubPolygon() {}

// Unlike a mesh, which stores a buffer of normals, a polygon stores a single m_Normal, and it has
// no index buffer.
void ASubPolygon::Serialize(ASceneSerializeContext& context)
{
    ASubEntity::Serialize(context);
    context.Field(m_VertexBuffer);
    context.Field(m_TexCoordBuffer);
    context.Field(m_Normal);
}

ZYM_OBJECT_IDENTITY_IMPL(ASubEdge, L"ASubEdge")
ZYM_OBJECT_REGISTER(ASubEdge)

ASubEdge::~ASubEdge() {}

// Beyond the base part an edge stores nothing but its vertices.
void ASubEdge::Serialize(ASceneSerializeContext& context)
{
    ASubEntity::Serialize(context);
    context.Field(m_VertexBuffer);
}

// Not registered: no entity puts a point into a scene stream.
ZYM_OBJECT_IDENTITY_IMPL(ASubVertex, L"ASubVertex")

ASubVertex::~ASubVertex() {}

void ASubVertex::Serialize(ASceneSerializeContext& context)
{
    ASubEntity::Serialize(context);
    context.Field(m_Vertex);
}

ZYM_OBJECT_IDENTITY_IMPL(ASubText, L"ASubText")
ZYM_OBJECT_REGISTER(ASubText)

ASubText::~ASubText() {}

void ASubText::Serialize(ASceneSerializeContext& context)
{
    // The base call has to stay ahead of the text fields on both storing and reading, or the tag
    // and box would be taken from the wrong place.
    ASubEntity::Serialize(context);
    context.Field(m_Text);
    context.Field(m_Position);
    context.Field(m_Color);
}

} // namespace ZymCore
