// AGeometryInstanceElement: the group of entity nodes built from its geometry element, and their styles.
#include <ZymDataCore/AGeometryInstanceElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryElement.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AGroupSceneNode.h>

namespace ZymCore
{

namespace
{

// Shows a geometry element in the scene by wrapping its entity in a group node. CreateNode finds
// the geometry by id in the document, asks it for the entity, gives each shape a node of its own
// and keeps the finished group in m_BuiltNode. OnApplyNodeStyle later hands that group to the
// geometry for styling, so the node has to be built first; AInstanceElement::Regenerate keeps this
// order by handling Geometry before Style.
std::shared_ptr<ASceneNode> MakeEntityNode(const std::shared_ptr<AEntity>& entity)
{
    std::shared_ptr<AEntitySceneNode> node = std::make_shared<AEntitySceneNode>();
    node->SetEntity(entity);
    return node;
}

} // namespace

ZYM_OBJECT_IDENTITY_IMPL(AGeometryInstanceElement, L"AGeometryInstanceElement")
ZYM_OBJECT_SERIALIZE_IMPL(AGeometryInstanceElement)

template <class ZymStream> void AGeometryInstanceElement::SerializeMembers(ZymStream& stream)
{
    // The built node is not streamed, so an instance that was read has none until CreateNode runs.
    SerializeMember(stream, ZYM_XML_NAME(L"m_GeometryElemId"), &m_GeometryElemId);
}

AGeometryInstanceElement::AGeometryInstanceElement() : m_GeometryElemId(AObjectId::InvalidObjectId) {}

AGeometryInstanceElement::AGeometryInstanceElement(const AGeometryInstanceElement& other)
    : AInstanceElement(other), m_GeometryElemId(other.m_GeometryElemId), m_BuiltNode(other.m_BuiltNode)
{
}

AGeometryInstanceElement& AGeometryInstanceElement::operator=(const AGeometryInstanceElement& other)
{
    AInstanceElement::operator=(other);
    m_GeometryElemId = other.m_GeometryElemId;
    m_BuiltNode = other.m_BuiltNode;
    return *this;
}

AGeometryInstanceElement::~AGeometryInstanceElement() {}

void AGeometryInstanceElement::RemapElementId(const std::map<AObjectId, AObjectId>& idMap)
{
    // A geometry missing from the map turns into the invalid id, so the instance then refers to
    // nothing rather than to an id from before the mapping.
    m_GeometryElemId = MapTypeId(idMap, m_GeometryElemId);
    AInstanceElement::RemapElementId(idMap);
}

std::shared_ptr<ASceneNode> AGeometryInstanceElement::CreateNode(AModelContext& context)
{
    // Having no geometry is a normal state and passes without an assertion, unlike an id that is
    // set but leads to no geometry element.
    if (m_GeometryElemId == AObjectId::InvalidObjectId)
        return std::shared_ptr<ASceneNode>();
    ADocument* document = GetDocument();
    // A missing document, a missing element and an element of another kind all end as null, so one
    // test covers the three.
    const std::shared_ptr<AGeometryElement> geometry = std::dynamic_pointer_cast<AGeometryElement>(
        document ? document->FindElement(m_GeometryElemId) : nullptr);
    if (!AcAssert::Assert(geometry != nullptr, "EntityEleme is NULL!", __FILE__, __LINE__))
        return std::shared_ptr<ASceneNode>();
    const std::shared_ptr<AEntity> entity = geometry->GetEntity(context);
    // A geometry whose regeneration failed has nothing to show, and said why where it failed.
    if (!entity && geometry->RegenMadeNothing())
        return std::shared_ptr<ASceneNode>();
    if (!AcAssert::Assert(entity != nullptr, "Entity is NULL!", __FILE__, __LINE__))
        return std::shared_ptr<ASceneNode>();

    std::shared_ptr<AGroupSceneNode> group = std::make_shared<AGroupSceneNode>();
    // The inner group carries the geometry's id; the instance's own id goes on the outer group in
    // AInstanceElement::GetSceneNode.
    group->SetId(m_GeometryElemId);
    // One node per shape of a group entity, in shape order, so that style row i meets child i.
    if (const std::shared_ptr<AGroupEntity> entities = std::dynamic_pointer_cast<AGroupEntity>(entity))
    {
        for (const std::shared_ptr<AEntity>& child : entities->GetAll())
            group->AddChildNode(MakeEntityNode(child));
    }
    else
        group->AddChildNode(MakeEntityNode(entity));
    // Annotations are added last so that the shapes keep their indexes: three shapes are children
    // 0 to 2 and the annotation node is child 3.
    if (const std::shared_ptr<ASceneNode> annotations = geometry->GetAnnotationNode())
        group->AddChildNode(annotations);
    // Replaced only at the end, so an early return above leaves the node of the previous build in
    // place.
    m_BuiltNode = group;
    return m_BuiltNode;
}

void AGeometryInstanceElement::OnApplyNodeStyle()
{
    ADocument* document = GetDocument();
    const std::shared_ptr<AGeometryElement> geometry = std::dynamic_pointer_cast<AGeometryElement>(
        document ? document->FindElement(m_GeometryElemId) : nullptr);
    if (!AcAssert::Assert(geometry != nullptr, "Geometry Element is NULL!", __FILE__, __LINE__))
        return;
    // Nothing was built and the geometry is known to have made nothing, so there is nothing to
    // style. A node left from an earlier build still goes on to be styled.
    if (!m_BuiltNode && geometry->RegenMadeNothing())
        return;
    if (!AcAssert::Assert(m_BuiltNode != nullptr, "Scene Node is NULL!", __FILE__, __LINE__))
        return;
    geometry->ApplyNodeStyle(m_BuiltNode);
}

} // namespace ZymCore
