// The import operations: mesh, scene and B-rep files and packed models become elements of the
// view's document.
#include <ZymDataView/AImportCommand.h>
#include <ZymDataView/AImportProceduralElemCommand.h>

#include "FileDialog.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryImportElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ASceneNodeImportElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataView/AViewContext.h>
#include <ZymVizData/AMeshFileServiceManager.h>
#include <ZymVizData/ASceneFileServiceManager.h>
#include <ZymVizGeom/AMeshFileServiceBrep.h>

#include <memory>

namespace ZymCore
{

namespace
{

// A null context gives a null document; the callers turn that into an assertion and a false
// answer.
ADocument* DocumentOf(AViewContext* context)
{
    return context ? context->GetDocument() : nullptr;
}

// Asks for the file of the service; on a chosen path adds the import element and its instance.
// The two forms differ only in their element classes.
template <class ImportElement, class InstanceElement, class Service>
void ImportWith(const Service& service, const std::wstring& fileType, ADocument& document)
{
    std::wstring path;
    // Cancelling returns before anything is added, so the document stays as it was. There is no
    // answer to pass on, so ImportMeshFile reports true for a cancelled dialog as well.
    if (!FileDialog::Ask(AFileDialogService::Open, service.GetTitle(), service.GetTitle(),
                         service.GetFileFilter(), path))
        return;
    const std::wstring name = FileDialog::FileNameOf(path);

    // Type, path and name are set before the element is added, so the document receives it already
    // filled in.
    const std::shared_ptr<ImportElement> element = std::make_shared<ImportElement>();
    element->SetFileType(fileType);
    element->SetFileName(path);
    element->SetName(name);
    // The import element goes in first because the id answered here is what the instance below
    // needs to refer to it.
    const AObjectId typeId = document.AddElement(element, true);

    const std::shared_ptr<InstanceElement> instance = std::make_shared<InstanceElement>();
    instance->SetTypeElementId(typeId);
    instance->SetName(name);
    document.AddElement(instance, true);
}

} // namespace

// Looks for a mesh service first and a scene service second, so a type registered with both
// managers is imported as a mesh. True means that a service was found, not that a file was chosen;
// false means that the document or the service is missing.
bool ImportMeshFile(const std::wstring& fileType, AViewContext* context)
{
    ADocument* document = DocumentOf(context);
    if (!AcAssert::Assert(document != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return false;

    if (const std::shared_ptr<AMeshFileService> mesh =
            TSingleton<AMeshFileServiceManager>::Instance().GetObject(fileType))
    {
        ImportWith<AGeometryImportElement, AGeometryInstanceElement>(*mesh, fileType, *document);
        return true;
    }
    if (const std::shared_ptr<ASceneFileService> scene =
            TSingleton<ASceneFileServiceManager>::Instance().GetObject(fileType))
    {
        ImportWith<ASceneNodeImportElement, ASceneNodeInstanceElement>(*scene, fileType, *document);
        return true;
    }
    AcAssert::Assert(false, "Can't find file service!", __FILE__, __LINE__);
    return false;
}

// Puts a B-rep adapter among the mesh services under this file type, so that the lookup in
// ImportMeshFile finds it. A service already registered under the type is kept, which also makes
// repeated calls reuse the first adapter. The registration comes before the document check and
// remains even if that check fails.
bool ImportBrepFile(const std::wstring& fileType, AViewContext* context)
{
    AMeshFileServiceManager& meshes = TSingleton<AMeshFileServiceManager>::Instance();
    if (!meshes.GetObject(fileType))
        meshes.AddObject(std::make_shared<AMeshFileServiceBrep>(fileType));
    return ImportMeshFile(fileType, context);
}

AImportProceduralElemCommand::~AImportProceduralElemCommand() {}

// Loads the model before looking for the document, so a file that gives no element ends in false
// with nothing added. Cancelling the dialog counts as success.
bool AImportProceduralElemCommand::Execute()
{
    AProceduralElemSerializer serializer;
    std::wstring path;
    if (!FileDialog::Ask(AFileDialogService::Open, L"model", L"Smart Model", serializer.GetFileFilter(),
                         path))
        return true;
    const std::shared_ptr<AProceduralElement> element = serializer.Load(path);
    if (!element)
        return false;

    ADocument* document = DocumentOf(GetViewContext());
    if (!AcAssert::Assert(document != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return false;
    const AObjectId typeId = document->AddElement(element, true);

    // The loaded element is only the type; this instance refers to it by id, as in ImportWith.
    const std::shared_ptr<AGeometryInstanceElement> instance = std::make_shared<AGeometryInstanceElement>();
    instance->SetTypeElementId(typeId);
    // Only the instance is named after the file; the loaded element keeps the name it has after
    // Load.
    instance->SetName(FileDialog::FileNameOf(path));
    document->AddElement(instance, true);
    return true;
}

} // namespace ZymCore
