// The export operations: topo-shape elements to exchange files, procedural elements and assemblies to
// packed files.
#include <ZymDataView/AExportCommand.h>

#include "FileDialog.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ATopoShapeElement.h>
#include <ZymDataView/AViewContext.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>

#include <memory>

namespace ZymCore
{

namespace
{

ADocument* DocumentOf(AViewContext* context)
{
    return context ? context->GetDocument() : nullptr;
}

// Asks where a packed file goes. The dialog proposes the file title with the packed format's extension,
// else the element's name, and completes a name typed without extension with the format's own: a file
// named otherwise is one that the library panes and the import dialogs do not offer.
bool AskPackedPath(const std::wstring& filter, const std::wstring& elementName, const std::wstring& fileTitle,
                   std::wstring& path)
{
    const std::wstring extension = FileDialog::FirstExtension(filter);
    std::wstring name = elementName;
    if (!fileTitle.empty())
        name = FileDialog::AsFileName(fileTitle) + (extension.empty() ? std::wstring() : L"." + extension);
    return FileDialog::Ask(AFileDialogService::Save, extension, name, filter, path);
}

} // namespace

bool ExportTopoElement(const std::wstring& serviceName, AViewContext* context, AObjectId elementId)
{
    return ExportTopoElement(serviceName, context, elementId, std::wstring());
}

bool ExportTopoElement(const std::wstring& serviceName, AViewContext* context, AObjectId elementId,
                       const std::wstring& fileTitle, std::wstring* written)
{
    ADocument* document = DocumentOf(context);
    if (!AcAssert::Assert(document != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return false;
    const std::shared_ptr<ABrepFileService> service =
        TSingleton<ABrepFileServiceManager>::Instance().GetObject(serviceName);
    if (!AcAssert::Assert(service != nullptr, "BrepFileService is NULL", __FILE__, __LINE__))
        return false;

    // The path is asked before the element's shapes are looked at: the user sees the dialog even for
    // an element that has nothing to write. The dialog proposes the file title given, else the
    // element's name, with the format's extension in lower case, the way such files are usually named.
    const std::shared_ptr<ATopoShapeElement> element =
        std::dynamic_pointer_cast<ATopoShapeElement>(document->FindElement(elementId));
    const std::wstring filter = FileDialog::LowerCasePatterns(service->GetFileFilter());
    const std::wstring extension = FileDialog::FirstExtension(filter);
    std::wstring name = FileDialog::AsFileName(fileTitle);
    if (name.empty() && element)
        name = FileDialog::AsFileName(element->GetName());
    if (name.empty())
        name = service->GetTitle();
    if (!extension.empty())
        name += L"." + extension;
    std::wstring path;
    if (!FileDialog::Ask(AFileDialogService::Save, extension, name, filter, path))
        return true;

    if (!element || element->GetTopoShapes().empty())
        return false;
    // The service reports its own failures; the caller learns of them from the answer.
    if (!service->SaveFile(element->GetTopoShapes(), path))
        return false;
    if (written)
        *written = path;
    return true;
}

bool ExportProceduralElement(AViewContext* context, AObjectId elementId)
{
    return ExportProceduralElement(context, elementId, std::wstring());
}

bool ExportProceduralElement(AViewContext* context, AObjectId elementId, const std::wstring& fileTitle)
{
    ADocument* document = DocumentOf(context);
    if (!AcAssert::Assert(document != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return false;
    const std::shared_ptr<AProceduralElement> element =
        std::dynamic_pointer_cast<AProceduralElement>(document->FindElement(elementId));
    if (!element)
        return false;

    AProceduralElemSerializer serializer;
    std::wstring path;
    if (!AskPackedPath(serializer.GetFileFilter(), element->GetName(), fileTitle, path))
        return true;
    return serializer.Save(path, element);
}

bool ExportAssemblyElement(AViewContext* context, AObjectId elementId)
{
    return ExportAssemblyElement(context, elementId, std::wstring());
}

bool ExportAssemblyElement(AViewContext* context, AObjectId elementId, const std::wstring& fileTitle)
{
    ADocument* document = DocumentOf(context);
    if (!AcAssert::Assert(document != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return false;
    const std::shared_ptr<AAssemblyElement> element =
        std::dynamic_pointer_cast<AAssemblyElement>(document->FindElement(elementId));
    if (!element)
        return false;

    AAssemblyElemSerializer serializer;
    std::wstring path;
    if (!AskPackedPath(serializer.GetFileFilter(), element->GetName(), fileTitle, path))
        return true;
    return serializer.Save(path, document, elementId);
}

} // namespace ZymCore
