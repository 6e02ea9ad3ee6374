// ANewProceduralElemCommand: the editor dialog, then the new element and its instance in the document.
#include "Command/ANewProceduralElemCommand.h"

#include "Resource/AuDataUIResource.h"

#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuProceduralElementEditorDlg.h>
#include <ZymDataView/AViewContext.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AuModalService.h>

#include <wx/defs.h>

namespace ZymCore
{

bool ANewProceduralElemCommand::Execute()
{
    // The dialog's texts and images come from the document UI's resource library.
    ASwitchRes resources(DataUIResourceHandle());
    const std::shared_ptr<AProceduralElement> element = std::make_shared<AProceduralElement>();
    AuProceduralElementEditorDlg dialog(element);
    dialog.OnInitDialog();
    if (AuModalService::Run(dialog) != wxID_OK)
        return true;
    AViewContext* context = GetViewContext();
    ADocument* document = context ? context->GetDocument() : nullptr;
    if (document == nullptr)
        return true;
    element->SetName(L"ProGeom");
    const AObjectId typeId = document->AddElement(element, true);
    const std::shared_ptr<AGeometryInstanceElement> instance = std::make_shared<AGeometryInstanceElement>();
    instance->SetTypeElementId(typeId);
    instance->SetName(L"ProInstance");
    document->AddElement(instance, true);
    return true;
}

} // namespace ZymCore
