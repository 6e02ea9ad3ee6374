// ASceneNodeImportElement: a scene read from a file through the scene file service named by the element.
#pragma once

#include <ZymDataCore/ASceneNodeElement.h>

#include <string>

namespace ZymCore
{

// Only the service name and the path are stored; the file is read each time the node is built. A path
// stored with '\' separators is opened with '/' in their place; the stored text stays as written.
class ASceneNodeImportElement : public ASceneNodeElement
{
    ZYM_OBJECT(ASceneNodeImportElement, ASceneNodeElement)

public:
    // Parameter ids of the two fields.
    static const std::wstring FileType;
    static const std::wstring FileName;

    ASceneNodeImportElement();
    ASceneNodeImportElement(const ASceneNodeImportElement& other);
    ASceneNodeImportElement& operator=(const ASceneNodeImportElement& other);
    ~ASceneNodeImportElement() override;

    // The name under which the scene file service is registered.
    void SetFileType(const std::wstring& fileType) { m_FileType = fileType; }
    const std::wstring& GetFileType() const { return m_FileType; }
    void SetFileName(const std::wstring& fileName) { m_FileName = fileName; }
    const std::wstring& GetFileName() const { return m_FileName; }

protected:
    // The service's node of the file; an empty pointer after "SceneFileService is NULL" when no
    // service has the name. The context is not read.
    std::shared_ptr<ASceneNode> CreateSceneNode(AModelContext& context) override;

private:
    std::wstring m_FileType;
    std::wstring m_FileName;
};

} // namespace ZymCore
