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

std::wstring AFileDialogService::ProposedName(const Request& request)
{
    const std::wstring::size_type slash = request.initialName.rfind(L'/');
    const std::wstring name =
        slash == std::wstring::npos ? request.initialName : request.initialName.substr(slash + 1);
    return WithDefaultExtension(name, request.defaultExtension);
}

std::wstring AFileDialogService::WithDefaultExtension(const std::wstring& path, const std::wstring& extension)
{
    if (extension.empty() || path.empty())
        return path;
    const std::wstring::size_type slash = path.rfind(L'/');
    const std::wstring leaf = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // A leading point marks a hidden file, not an extension.
    const std::wstring::size_type point = leaf.rfind(L'.');
    if (point != std::wstring::npos && point > 0 && point + 1 < leaf.size())
        return path;
    if (!leaf.empty() && leaf.back() == L'.')
        return path + extension;
    return path + L"." + extension;
}

} // namespace ZymCore
