// InstanceElement: placement, size, world box, styles and relations of an instance.
#include <ZymoraFoundation/InstanceElement.h>

#include "Core/APICheck.h"

#include <ZymDataCore/AAtomRelation.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGetRelationContext.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ALineStyle.h>

#include <AMath/AxisAlignedBox.h>
#include <AMath/Matrix4.h>

namespace Zymora
{
namespace API
{

namespace
{
// Gives the host an instance's placement, size, box, styles, parameters and relations. Placement
// calls go straight to the core instance, while size, box and styles also need its scene node,
// fetched through NodeOf on each call, and fall back to an empty result or do nothing when there
// is none. The world box combines the node's own box with the transforms of the owning instances,
// gathered by ShownTransform. Relation queries add ids to a set the caller supplies.
const char* const kSource = "..\\Document\\APIInstanceElement";

using ZymCore::AInstanceElement;
typedef std::shared_ptr<AInstanceElement> InstancePtr;

// Asks with a fresh default context on each call and keeps nothing. The result can be null, so
// callers test it before use.
std::shared_ptr<ZymCore::AGroupSceneNode> NodeOf(AInstanceElement& instance)
{
    ZymCore::AModelContext context;
    return instance.GetSceneNode(context);
}

// Owners nest no deeper than this; a deeper chain (or a cycle a damaged file made) is cut there.
const int kMaxOwnerDepth = 64;

// The transform the instance's node is shown with: the node's own transform, which follows the
// placement at a regeneration with the transform bit, under those of the instances that own it.
AMath::Matrix4 ShownTransform(AInstanceElement& instance, int depth)
{
    const std::shared_ptr<ZymCore::AGroupSceneNode> node = NodeOf(instance);
    // Identity stands in for a missing node, so an owner without one adds nothing to the chain but
    // its own owners are still followed.
    const AMath::Matrix4 own = node ? node->GetTransform() : AMath::Matrix4::IDENTITY;
    const ZymCore::ADocument* document = instance.GetDocument();
    // GetBBox starts at depth 0 and the instance at depth 64 still adds its own transform, so at
    // most 65 transforms are multiplied before the chain is cut.
    if (!document || depth >= kMaxOwnerDepth)
        return own;
    const std::set<ZymCore::AObjectId>& owners =
        document->GetElementRelation(instance.GetId()).GetDependency(ZymCore::AAtomRelation::Owns);
    // The chain goes on only when there is exactly one owner; with none or several no single
    // parent transform exists, and the walk ends here.
    if (owners.size() != 1)
        return own;
    const InstancePtr owner =
        std::dynamic_pointer_cast<AInstanceElement>(document->FindElement(*owners.begin()));
    // The owner stands on the left, so a point goes through the instance's own transform first and
    // the outermost owner's last: for A owning B owning this instance the product is A * B * own.
    // An owner that is not found or is no instance gives null and ends the chain.
    return owner ? ShownTransform(*owner, depth + 1) * own : own;
}

void AddRelations(const AInstanceElement& instance, ZymCore::AAtomRelation::Enum kind, ObjectIdSet& ids)
{
    ZymCore::AAtomRelation relation;
    ZymCore::AGetRelationContext context(relation);
    // GetRelations fills relation through the context, which was built on it; only afterwards is
    // there a dependency set to read. The ids are added to what the caller's set already holds, as
    // it is not cleared here.
    instance.GetRelations(context);
    for (const ZymCore::AObjectId& id : relation.GetDependency(kind))
        ids.Add(id.m_Id);
}
} // namespace

InstanceElement::InstanceElement() {}
InstanceElement::InstanceElement(const std::shared_ptr<ZymCore::AInstanceElement>& impl)
{
    SetSubImpl(impl);
}
InstanceElement::InstanceElement(const std::shared_ptr<ZymCore::AInstanceElement>& impl,
                                 const RunLease& lease)
{
    SetSubImpl(impl);
    SetLease(lease);
}
InstanceElement::InstanceElement(const InstanceElement& other) = default;
InstanceElement& InstanceElement::operator=(const InstanceElement& other) = default;
InstanceElement::~InstanceElement() {}

Element InstanceElement::AsElement() const
{
    if (!API_HELD(GetSubImpl(), "InstanceElement::AsElement"))
        return Element();
    // The test above used the cast pointer, but the base pointer is what is passed on. The lease
    // goes with it, so the Element is bound as this wrapper is.
    return Element(GetImpl(), GetLease());
}

long InstanceElement::GetTypeElementId() const
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::GetTypeElementId"))
        return -1;
    return instance->GetTypeElementId().m_Id;
}

Vector3 InstanceElement::GetPosition()
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::GetPosition"))
        return Vector3();
    return Detail::FromCore(instance->GetTranslation());
}

void InstanceElement::SetPosition(const Vector3& position)
{
    const InstancePtr instance = GetSubImpl();
    // Only the translation is written and no regeneration is started here. GetBBox works from the
    // node's transform, which follows the placement at a regeneration with the transform bit.
    if (API_HELD(instance, "InstanceElement::SetPosition"))
        instance->SetTranslation(Detail::ToCore(position));
}

Vector3 InstanceElement::GetScale()
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::GetScale"))
        return Vector3();
    return Detail::FromCore(instance->GetScale());
}

void InstanceElement::SetScale(const Vector3& scale)
{
    const InstancePtr instance = GetSubImpl();
    if (API_HELD(instance, "InstanceElement::SetScale"))
        instance->SetScale(Detail::ToCore(scale));
}

Vector3 InstanceElement::GetRotation()
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::GetRotation"))
        return Vector3();
    return Detail::FromCore(instance->GetRotation());
}

void InstanceElement::SetRotation(const Vector3& rotation)
{
    const InstancePtr instance = GetSubImpl();
    if (API_HELD(instance, "InstanceElement::SetRotation"))
        instance->SetRotation(Detail::ToCore(rotation));
}

Vector3 InstanceElement::GetSize()
{
    const InstancePtr instance = GetSubImpl();
    // The order matters: NodeOf dereferences the instance, so API_HELD has to come first. An
    // instance without a node gives the same default vector as one that is not held.
    if (!API_HELD(instance, "InstanceElement::GetSize") || !NodeOf(*instance))
        return Vector3();
    return Detail::FromCore(instance->GetSize());
}

void InstanceElement::SetSize(const Vector3& size)
{
    // The core keeps the scale of an axis without extent, where a plain quotient would store an
    // infinite factor into the document.
    const InstancePtr instance = GetSubImpl();
    // Without a scene node the call does nothing, matching GetSize, which has no size to report
    // then.
    if (API_HELD(instance, "InstanceElement::SetSize") && NodeOf(*instance))
        instance->SetSize(Detail::ToCore(size));
}

Vector3 InstanceElement::TransformPoint(const Vector3& point) const
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::TransformPoint"))
        return Vector3();
    // This uses the core's world transform and not the chain of node transforms that GetBBox
    // multiplies. On failure the result is a default vector, not the point passed in.
    return Detail::FromCore(instance->GetWorldTransform() * Detail::ToCore(point));
}

void InstanceElement::Regenerate(unsigned int hints)
{
    const InstancePtr instance = GetSubImpl();
    if (API_HELD(instance, "InstanceElement::Regenerate"))
        instance->Regenerate(hints);
}

AABox InstanceElement::GetBBox()
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::GetBBox"))
        return AABox();
    // Without a node this box stays as constructed and its corners are returned untransformed.
    AMath::AxisAlignedBox box;
    if (const std::shared_ptr<ZymCore::AGroupSceneNode> node = NodeOf(*instance))
    {
        box = node->GetBBox();
        // Transforms the local copy, so the node's own box is left as it was. Depth 0 starts the
        // owner walk at this instance, whose node transform is included.
        box.transform(ShownTransform(*instance, 0));
    }
    return AABox(Detail::FromCore(box.getMinimum()), Detail::FromCore(box.getMaximum()));
}

FaceStyle InstanceElement::GetFaceStyle()
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::GetFaceStyle"))
        return FaceStyle(std::shared_ptr<ZymCore::AFaceStyle>());
    const std::shared_ptr<ZymCore::AGroupSceneNode> node = NodeOf(*instance);
    if (!node)
        return FaceStyle();
    // The cast gives null when the node's slot holds no face style, and the wrapper then carries
    // that null.
    return FaceStyle(std::dynamic_pointer_cast<ZymCore::AFaceStyle>(node->GetStyle(ZymCore::FaceStyleIndex)));
}

void InstanceElement::SetFaceStyle(const FaceStyle& style)
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::SetFaceStyle"))
        return;
    // The style is set on the scene node, not on the instance, so without a node it is dropped.
    if (const std::shared_ptr<ZymCore::AGroupSceneNode> node = NodeOf(*instance))
        node->SetStyle(ZymCore::FaceStyleIndex, style.GetImpl());
}

LineStyle InstanceElement::GetLineStyle()
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::GetLineStyle"))
        return LineStyle(std::shared_ptr<ZymCore::ALineStyle>());
    const std::shared_ptr<ZymCore::AGroupSceneNode> node = NodeOf(*instance);
    if (!node)
        return LineStyle();
    // Works as GetFaceStyle does, with the line slot of the same node.
    return LineStyle(std::dynamic_pointer_cast<ZymCore::ALineStyle>(node->GetStyle(ZymCore::LineStyleIndex)));
}

void InstanceElement::SetLineStyle(const LineStyle& style)
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::SetLineStyle"))
        return;
    if (const std::shared_ptr<ZymCore::AGroupSceneNode> node = NodeOf(*instance))
        node->SetStyle(ZymCore::LineStyleIndex, style.GetImpl());
}

ParameterItemSet InstanceElement::GetParameters() const
{
    const InstancePtr instance = GetSubImpl();
    if (!API_HELD(instance, "InstanceElement::GetParameters"))
        return ParameterItemSet();
    return ParameterItemSet(instance->GetParameters(), GetLease());
}

void InstanceElement::GetConnections(ObjectIdSet& ids) const
{
    const InstancePtr instance = GetSubImpl();
    // Connected ids are added to the caller's set, so one set can collect them over several
    // instances.
    if (API_HELD(instance, "InstanceElement::GetConnections"))
        AddRelations(*instance, ZymCore::AAtomRelation::ConnectedTo, ids);
}

void InstanceElement::GetSubInstances(ObjectIdSet& ids) const
{
    const InstancePtr instance = GetSubImpl();
    // Here Owns is read from the instance's own relations and gives what it owns; ShownTransform
    // reads the same kind from the document's relation to go up to the owner.
    if (API_HELD(instance, "InstanceElement::GetSubInstances"))
        AddRelations(*instance, ZymCore::AAtomRelation::Owns, ids);
}

} // namespace API
} // namespace Zymora
