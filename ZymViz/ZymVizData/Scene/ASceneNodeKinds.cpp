// The group, entity and topology scene nodes: identities, registrations, visits and scene stream forms.
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ATopoSceneNode.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ASceneNodeVisitor.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/TScenePtrCollector.h>

namespace ZymCore
{

ZYM_OBJECT_IDENTITY_IMPL(AGroupSceneNode, L"AGroupSceneNode")
ZYM_OBJECT_REGISTER(AGroupSceneNode)

AGroupSceneNode::~AGroupSceneNode() {}

void AGroupSceneNode::AddChildNode(std::shared_ptr<ASceneNode> child)
{
    if (!AcAssert::Assert(child != nullptr, "SceneNode is NULL!", __FILE__, __LINE__))
        return;
    m_Children.push_back(child);
    AMath::AxisAlignedBox box = child->GetBBox();
    box.transform(child->GetTransform());
    m_BBox.merge(box);
}

void AGroupSceneNode::ClearChildren()
{
    m_Children.clear();
    m_BBox.setNull();
}

void AGroupSceneNode::Visit(ASceneNodeVisitor* visitor)
{
    visitor->OnVisit(this);
}

// The base part, then an int32 child count and each child as a reference through the "ASceneNode"
// collector. Reading appends to the children already there, leaves out (and asserts) children that
// come back empty, and keeps the box read with the base part.
void AGroupSceneNode::Serialize(ASceneSerializeContext& context)
{
    ASceneNode::Serialize(context);
    if (context.IsStoring())
    {
        context.WriteReferenceList<ASceneNode>(m_Children);
        return;
    }
    const int32_t count = context.ReadCount(4);
    for (int32_t i = 0; i < count && !context.HasFailed(); ++i)
    {
        std::shared_ptr<ASceneNode> child;
        context.Reference<ASceneNode>(child);
        if (child)
            m_Children.push_back(child);
        else if (!context.HasFailed())
            AcAssert::Assert(false, "Can't find Node", __FILE__, __LINE__);
    }
}

ZYM_OBJECT_IDENTITY_IMPL(AEntitySceneNode, L"AEntitySceneNode")
ZYM_OBJECT_REGISTER(AEntitySceneNode)

AEntitySceneNode::~AEntitySceneNode() {}

void AEntitySceneNode::SetEntity(const std::shared_ptr<AEntity>& entity)
{
    m_Entity = entity;
    if (entity)
        m_BBox = entity->GetBBox();
}

void AEntitySceneNode::Visit(ASceneNodeVisitor* visitor)
{
    visitor->OnVisit(this);
}

// The base part, then the entity as a reference through the "AEntity" collector. Reading a null
// reference keeps the entity there was; the box is the one read with the base part.
void AEntitySceneNode::Serialize(ASceneSerializeContext& context)
{
    ASceneNode::Serialize(context);
    if (context.IsStoring())
        context.Reference<AEntity>(m_Entity);
    else
        context.Collector().ReadBasePtr<AEntity>(context, m_Entity);
}

// Its own class id, so that a stored topology node is made again as one and its lists are read.
ZYM_OBJECT_IDENTITY_IMPL(ATopoSceneNode, L"ATopoSceneNode")
ZYM_OBJECT_REGISTER(ATopoSceneNode)

ATopoSceneNode::~ATopoSceneNode() {}

void ATopoSceneNode::Visit(ASceneNodeVisitor* visitor)
{
    visitor->OnVisit(this);
}

// The base part, then the face list and the edge list as references through the "AEntity" collector;
// on reading, a null reference or an object of another kind leaves the list empty.
void ATopoSceneNode::Serialize(ASceneSerializeContext& context)
{
    ASceneNode::Serialize(context);
    context.Reference<AEntity>(m_Faces);
    context.Reference<AEntity>(m_Edges);
}

} // namespace ZymCore
