// ASceneNodeInstanceElement and AAssemblyInstanceElement: instances showing the node of a scene-node element.
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ASceneNodeElement.h>
#include <ZymVizData/ASceneNode.h>

namespace ZymCore
{

// Lets an instance show the node of a scene-node element that it refers to by id alone. CreateNode
// resolves the id through the document each time and asks the element found for its node, which
// that element builds on first use and keeps. Instances of one element therefore share a single
// node. The assembly variant adds no state or behaviour here beyond its own identity.
ZYM_OBJECT_IDENTITY_IMPL(ASceneNodeInstanceElement, L"ASceneNodeInstanceElement")
ZYM_OBJECT_SERIALIZE_IMPL(ASceneNodeInstanceElement)

template <class ZymStream> void ASceneNodeInstanceElement::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_SceneNodeElemId"), &m_SceneNodeElemId);
}

ASceneNodeInstanceElement::ASceneNodeInstanceElement() : m_SceneNodeElemId(AObjectId::InvalidObjectId) {}

ASceneNodeInstanceElement::ASceneNodeInstanceElement(const ASceneNodeInstanceElement& other)
    : AInstanceElement(other), m_SceneNodeElemId(other.m_SceneNodeElemId)
{
}

ASceneNodeInstanceElement& ASceneNodeInstanceElement::operator=(const ASceneNodeInstanceElement& other)
{
    AInstanceElement::operator=(other);
    m_SceneNodeElemId = other.m_SceneNodeElemId;
    return *this;
}

ASceneNodeInstanceElement::~ASceneNodeInstanceElement() {}

// Must run when ids are reassigned, or the instance would go on looking up the old id. Its own
// reference is mapped first, then the base class maps the ids it holds.
void ASceneNodeInstanceElement::RemapElementId(const std::map<AObjectId, AObjectId>& idMap)
{
    m_SceneNodeElemId = MapTypeId(idMap, m_SceneNodeElemId);
    AInstanceElement::RemapElementId(idMap);
}

std::shared_ptr<ASceneNode> ASceneNodeInstanceElement::CreateNode(AModelContext& context)
{
    // An instance with no element assigned is a normal state, so it yields no node without an
    // assertion; an id that is set but cannot be resolved does assert below.
    if (m_SceneNodeElemId == AObjectId::InvalidObjectId)
        return std::shared_ptr<ASceneNode>();
    ADocument* document = GetDocument();
    // A missing document, an unknown id and an element of another class all end as a null type, so
    // the one check below covers the three cases.
    const std::shared_ptr<ASceneNodeElement> type = std::dynamic_pointer_cast<ASceneNodeElement>(
        document ? document->FindElement(m_SceneNodeElemId) : nullptr);
    if (!AcAssert::Assert(type != nullptr, "SceneNode Element is NULL!", __FILE__, __LINE__))
        return std::shared_ptr<ASceneNode>();
    const std::shared_ptr<ASceneNode>& node = type->GetSceneNode(context);
    if (!AcAssert::Assert(node != nullptr, "SceneNode is NULL!", __FILE__, __LINE__))
        return std::shared_ptr<ASceneNode>();
    return node;
}

ZYM_OBJECT_IDENTITY_IMPL(AAssemblyInstanceElement, L"AAssemblyInstanceElement")
ZYM_OBJECT_SERIALIZE_IMPL(AAssemblyInstanceElement)

template <class ZymStream> void AAssemblyInstanceElement::SerializeMembers(ZymStream& stream) {}

AAssemblyInstanceElement::AAssemblyInstanceElement() {}

AAssemblyInstanceElement::AAssemblyInstanceElement(const AAssemblyInstanceElement& other)
    : ASceneNodeInstanceElement(other)
{
}

AAssemblyInstanceElement& AAssemblyInstanceElement::operator=(const AAssemblyInstanceElement& other)
{
    ASceneNodeInstanceElement::operator=(other);
    return *this;
}

AAssemblyInstanceElement::~AAssemblyInstanceElement() {}

} // namespace ZymCore
