// ASceneNodeElement and ASceneNodeImportElement: the cached scene node and the scene read through a file
// service.
#include <ZymDataCore/ASceneNodeElement.h>
#include <ZymDataCore/ASceneNodeImportElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymVizData/ASceneFileServiceManager.h>

#include "ImportPath.h"

namespace ZymCore
{

// Abstract: not filed in the class factory.
ZYM_OBJECT_IDENTITY_IMPL(ASceneNodeElement, L"ASceneNodeElement")
ZYM_OBJECT_SERIALIZE_IMPL(ASceneNodeElement)

template <class ZymStream> void ASceneNodeElement::SerializeMembers(ZymStream& stream) {}

ASceneNodeElement::ASceneNodeElement() {}

// The copy points at the same scene node as the source rather than a clone of it. The two part
// only when one of them builds a new node.
ASceneNodeElement::ASceneNodeElement(const ASceneNodeElement& other)
    : ATypeElement(other), m_SceneNode(other.m_SceneNode)
{
}

ASceneNodeElement& ASceneNodeElement::operator=(const ASceneNodeElement& other)
{
    ATypeElement::operator=(other);
    m_SceneNode = other.m_SceneNode;
    return *this;
}

ASceneNodeElement::~ASceneNodeElement() {}

// Rebuilds the node at once instead of dropping it, and only when hints carries the Geometry bit;
// a Style-only pass leaves the cached node as it is.
void ASceneNodeElement::Regenerate(unsigned int hints)
{
    if (!(hints & ARegenHint::Geometry))
        return;
    AModelContext context;
    // The result replaces the old node even when it is null, in which case the next GetSceneNode
    // call tries to build it again.
    m_SceneNode = CreateSceneNode(context);
}

// Builds the node on first use and returns a reference to the member itself. A caller that must
// keep the node across a regeneration has to copy the pointer, since the reference then shows the
// new one.
const std::shared_ptr<ASceneNode>& ASceneNodeElement::GetSceneNode(AModelContext& context)
{
    // A failed build is not remembered: while the member stays null, each call runs
    // CreateSceneNode again.
    if (!m_SceneNode)
    {
        m_SceneNode = CreateSceneNode(context);
        if (m_SceneNode)
            m_SceneNode->SetId(GetId());
    }
    return m_SceneNode;
}

const std::wstring ASceneNodeImportElement::FileType(L"FileType");
const std::wstring ASceneNodeImportElement::FileName(L"FileName");

ZYM_OBJECT_IDENTITY_IMPL(ASceneNodeImportElement, L"ASceneNodeImportElement")
ZYM_OBJECT_SERIALIZE_IMPL(ASceneNodeImportElement)

template <class ZymStream> void ASceneNodeImportElement::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_FileType"), &m_FileType);
    SerializeMember(stream, ZYM_XML_NAME(L"m_FileName"), &m_FileName);
}

ASceneNodeImportElement::ASceneNodeImportElement() {}

ASceneNodeImportElement::ASceneNodeImportElement(const ASceneNodeImportElement& other)
    : ASceneNodeElement(other), m_FileType(other.m_FileType), m_FileName(other.m_FileName)
{
}

ASceneNodeImportElement& ASceneNodeImportElement::operator=(const ASceneNodeImportElement& other)
{
    ASceneNodeElement::operator=(other);
    m_FileType = other.m_FileType;
    m_FileName = other.m_FileName;
    return *this;
}

ASceneNodeImportElement::~ASceneNodeImportElement() {}

std::shared_ptr<ASceneNode> ASceneNodeImportElement::CreateSceneNode(AModelContext&)
{
    // m_FileType is the key under which the file service is looked up, so it must be set before
    // the first node is requested.
    const std::shared_ptr<ASceneFileService> service =
        TSingleton<ASceneFileServiceManager>::Instance().GetObject(m_FileType);
    if (!AcAssert::Assert(service != nullptr, "SceneFileService is NULL", __FILE__, __LINE__))
        return std::shared_ptr<ASceneNode>();
    // Only the path handed to the service is converted, as ForOpening works on its own copy: a
    // stored parts\bolt opens as parts/bolt while m_FileName keeps its backslash.
    return service->LoadFile(ImportPath::ForOpening(m_FileName));
}

} // namespace ZymCore
