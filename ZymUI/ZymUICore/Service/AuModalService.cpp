// AuModalService: the registered modal-dialog runner and its wx form.
#include <ZymUICore/AuModalService.h>

#include <ZymCoreService/AcAssert.h>

#include <wx/dialog.h>

#include <vector>

namespace ZymCore
{

namespace
{

std::shared_ptr<AuModalService>& Registered()
{
    static std::shared_ptr<AuModalService> s_Service;
    return s_Service;
}

// The dialogs Run is running, the innermost last. wx's list of windows is in the order they were made,
// and a dialog made before the one it is run from comes earlier there.
std::vector<wxDialog*>& Running()
{
    static std::vector<wxDialog*> s_Running;
    return s_Running;
}

// Takes its dialog off the run as the run ends, however it ends.
class RunEntry
{
public:
    explicit RunEntry(wxDialog& dialog) { Running().push_back(&dialog); }
    ~RunEntry() { Running().pop_back(); }
    RunEntry(const RunEntry&) = delete;
    RunEntry& operator=(const RunEntry&) = delete;
};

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
    const RunEntry entry(dialog);
    return service->RunModal(dialog);
}

wxDialog* AuModalService::FrontDialog()
{
    const std::vector<wxDialog*>& running = Running();
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if ((*it)->IsModal() && (*it)->IsShown())
            return *it;
    return nullptr;
}

int AuWxModalService::RunModal(wxDialog& dialog)
{
    return dialog.ShowModal();
}

} // namespace ZymCore
