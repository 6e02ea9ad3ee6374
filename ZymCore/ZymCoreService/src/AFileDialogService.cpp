// AFileDialogService: the one registered file dialog of the process.
#include <ZymCoreService/AFileDialogService.h>

#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

namespace
{

// Defined in this library only, so that the host and every plug-in reach the same registration.
std::shared_ptr<AFileDialogService>& Registered()
{
    static std::shared_ptr<AFileDialogService> s_Service;
    return s_Service;
}

} // namespace

AFileDialogService::~AFileDialogService() {}

std::shared_ptr<AFileDialogService> AFileDialogService::GetService()
{
    return Registered();
}

void AFileDialogService::SetService(const std::shared_ptr<AFileDialogService>& service)
{
    Registered() = service;
}

bool AFileDialogService::Ask(const Request& request, std::wstring& path)
{
    // A copy keeps the service alive should the dialog replace the registration while it is open.
    const std::shared_ptr<AFileDialogService> service = Registered();
    if (!AcAssert::Assert(service != nullptr, "File dialog service is NULL!", __FILE__, __LINE__))
        return false;
    return service->Show(request, path);
}

} // namespace ZymCore
