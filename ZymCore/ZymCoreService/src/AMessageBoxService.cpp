// AMessageBoxService: the one registered message box of the process.
#include <ZymCoreService/AMessageBoxService.h>

#include <ZymCoreService/ALogEvent.h>

namespace ZymCore
{

namespace
{

// Defined in this library only, so that the host and every plug-in reach the same registration.
std::shared_ptr<AMessageBoxService>& Registered()
{
    static std::shared_ptr<AMessageBoxService> s_Service;
    return s_Service;
}

} // namespace

AMessageBoxService::~AMessageBoxService() {}

std::shared_ptr<AMessageBoxService> AMessageBoxService::GetService()
{
    return Registered();
}

void AMessageBoxService::SetService(const std::shared_ptr<AMessageBoxService>& service)
{
    Registered() = service;
}

int AMessageBoxService::Ask(const std::wstring& caption, const std::wstring& text)
{
    // A copy keeps the service alive should the box replace the registration while it is open.
    const std::shared_ptr<AMessageBoxService> service = Registered();
    if (!service)
    {
        ALogEvent(LOG_TRACE, text).Raise();
        return OK;
    }
    return service->Show(caption, text);
}

} // namespace ZymCore
