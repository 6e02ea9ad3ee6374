// ExportActive: the current product type's element handed to the views library's export functions.
#include <ZymCoreUI/ExportActive.h>

#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataView/AExportCommand.h>

#include <wx/docview.h>
#include <wx/filename.h>

namespace ZymCore
{

namespace
{

long CurrentElement()
{
    return AuProductManager::Instance().GetCurrentProduct()->GetCurrentTypeElement();
}

// The title of the document in front without its extension ("Bracket" for Bracket.zcmp, the
// new document's own name for one never saved): what an export proposes to name its file.
std::wstring CurrentTitle()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    wxDocument* document = manager ? manager->GetCurrentDocument() : nullptr;
    if (!document)
        return std::wstring();
    const wxString title = document->GetUserReadableName();
    const wxString extension = wxFileName(title).GetExt();
    return (extension.empty() ? title : title.Left(title.length() - extension.length() - 1)).ToStdWstring();
}

} // namespace

bool ExportActiveTopoElement(const std::wstring& serviceName, AViewContext* context)
{
    const long id = CurrentElement();
    return id != 0 && ExportTopoElement(serviceName, context, AObjectId(id), CurrentTitle());
}

bool ExportActiveSmartModel(AViewContext* context)
{
    const long id = CurrentElement();
    return id != 0 && ExportProceduralElement(context, AObjectId(id), CurrentTitle());
}

bool ExportActiveSmartAssembly(AViewContext* context)
{
    const long id = CurrentElement();
    return id != 0 && ExportAssemblyElement(context, AObjectId(id), CurrentTitle());
}

} // namespace ZymCore
