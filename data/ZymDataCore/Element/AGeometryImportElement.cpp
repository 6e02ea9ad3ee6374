// AGeometryImportElement: the entity read through the mesh file service the element names.
#include <ZymDataCore/AGeometryImportElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/AMeshFileServiceManager.h>

#include "ImportPath.h"

namespace ZymCore
{

// Turns a file type and a file name into a display entity. CreateEntity picks a mesh file service
// by the type and has it load the file, while AGeometryElement decides when that happens and
// caches the result. Once an entity is loaded, only a Geometry regeneration reads the file again.
// The two strings are streamed but the entity is not, so it has to be loaded anew after reading.
const std::wstring AGeometryImportElement::FileType(L"FileType");
const std::wstring AGeometryImportElement::FileName(L"FileName");

ZYM_OBJECT_IDENTITY_IMPL(AGeometryImportElement, L"AGeometryImportElement")
ZYM_OBJECT_SERIALIZE_IMPL(AGeometryImportElement)

template <class ZymStream> void AGeometryImportElement::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_FileType"), &m_FileType);
    SerializeMember(stream, ZYM_XML_NAME(L"m_FileName"), &m_FileName);
}

AGeometryImportElement::AGeometryImportElement() {}

AGeometryImportElement::AGeometryImportElement(const AGeometryImportElement& other)
    : AGeometryElement(other), m_FileType(other.m_FileType), m_FileName(other.m_FileName)
{
}

AGeometryImportElement& AGeometryImportElement::operator=(const AGeometryImportElement& other)
{
    AGeometryElement::operator=(other);
    m_FileType = other.m_FileType;
    m_FileName = other.m_FileName;
    return *this;
}

AGeometryImportElement::~AGeometryImportElement() {}

std::shared_ptr<AEntity> AGeometryImportElement::CreateEntity(AModelContext&)
{
    const std::shared_ptr<AMeshFileService> service =
        TSingleton<AMeshFileServiceManager>::Instance().GetObject(m_FileType);
    // Without a service the entity is null, which AGeometryElement::Regenerate notes as having
    // made nothing.
    if (!AcAssert::Assert(service != nullptr, "MeshFileService is NULL", __FILE__, __LINE__))
        return std::shared_ptr<AEntity>();
    return service->LoadFile(ImportPath::ForOpening(m_FileName));
}

} // namespace ZymCore
