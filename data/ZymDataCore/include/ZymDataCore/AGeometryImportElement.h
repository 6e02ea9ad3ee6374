// AGeometryImportElement: a geometry element whose entity is read from a file through a mesh file service.
#pragma once

#include <ZymDataCore/AGeometryElement.h>

#include <string>

namespace ZymCore
{

// Only the service name and the path are stored; the file is read each time the entity is built. A
// path stored with '\' separators is opened with '/' in their place; the stored text stays as written.
class AGeometryImportElement : public AGeometryElement
{
    ZYM_OBJECT(AGeometryImportElement, AGeometryElement)

public:
    // Parameter ids of the two fields.
    static const std::wstring FileType;
    static const std::wstring FileName;

    AGeometryImportElement();
    AGeometryImportElement(const AGeometryImportElement& other);
    AGeometryImportElement& operator=(const AGeometryImportElement& other);
    ~AGeometryImportElement() override;

    // The name under which the mesh file service is registered.
    void SetFileType(const std::wstring& fileType) { m_FileType = fileType; }
    const std::wstring& GetFileType() const { return m_FileType; }
    void SetFileName(const std::wstring& fileName) { m_FileName = fileName; }
    const std::wstring& GetFileName() const { return m_FileName; }

protected:
    // The service's entity of the file; an empty pointer after "MeshFileService is NULL" when no
    // service has the name. The context is not read.
    std::shared_ptr<AEntity> CreateEntity(AModelContext& context) override;

private:
    std::wstring m_FileType;
    std::wstring m_FileName;
};

} // namespace ZymCore
