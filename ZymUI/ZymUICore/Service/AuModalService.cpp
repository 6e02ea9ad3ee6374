// AuModalService: the registered modal-dialog runner and its wx form.
#include <ZymUICore/AuModalService.h>

#include <ZymCoreService/AcAssert.h>

#include <wx/dialog.h>

namespace ZymCore
{

namespace
{

std::shared_ptr<AuModalService>& Registered()
{
    static std::shared_ptr<AuModalService> s_Service;
    return s_Service;
}

} // namespace

AuModalService::~AuModalService() {}

std::shared_ptr<AuModalService> AuModalService::GetService()
{
    return Registered();
}

void AuModalService::SetService(const std::shared_ptr<AuModalService>& service)
{
    Registered() = service;
}

int AuModalService::Run(wxDialog& dialog)
{
    const std::shared_ptr<AuModalService> service = Registered();
    if (!AcAssert::Assert(service != nullptr, "Modal service is NULL!", __FILE__, __LINE__))
        return wxID_CANCEL;
    return service->RunModal(dialog);
}

wxDialog* AuModalService::FrontDialog()
{
    wxDialog* front = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
    {
        wxDialog* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal() && dialog->IsShown())
            front = dialog;
    }
    return front;
}

int AuWxModalService::RunModal(wxDialog& dialog)
{
    return dialog.ShowModal();
}

} // namespace ZymCore
