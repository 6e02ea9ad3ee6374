// AFileDialogService: the one registered file dialog of the process.
#include <ZymCoreService/AFileDialogService.h>

#include <ZymCoreService/AcAssert.h>

#include <algorithm>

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

// The formats whose files carry either of two extensions.
const std::vector<std::vector<std::wstring>> kSpellings = {{L"iges", L"igs"}, {L"step", L"stp"}};

std::wstring Lowered(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return text;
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
    if (!service->Show(request, path))
        return false;
    if (request.mode == Save)
        path = WithDefaultExtension(path, request.defaultExtension);
    return true;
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
    const std::wstring::size_type slash = path.rfind(L'/');
    const std::wstring leaf = Lowered(slash == std::wstring::npos ? path : path.substr(slash + 1));
    // A folder's path has no file name to complete.
    if (extension.empty() || leaf.empty())
        return path;
    // A name is what the user typed, points and all ("v1.2", "part.stl"): only the format's own
    // extension ends it, and only after a name in front of it (".zcmp" alone is a hidden file).
    for (const std::wstring& spelling : Spellings(extension))
    {
        const std::wstring ending = L"." + spelling;
        if (leaf.size() > ending.size() &&
            leaf.compare(leaf.size() - ending.size(), ending.size(), ending) == 0)
            return path;
    }
    if (leaf.back() == L'.')
        return path + extension;
    return path + L"." + extension;
}

std::vector<std::wstring> AFileDialogService::Spellings(const std::wstring& extension)
{
    const std::wstring own = Lowered(extension);
    std::vector<std::wstring> spellings = {own};
    for (const std::vector<std::wstring>& format : kSpellings)
        if (std::find(format.begin(), format.end(), own) != format.end())
            for (const std::wstring& spelling : format)
                if (spelling != own)
                    spellings.push_back(spelling);
    return spellings;
}

} // namespace ZymCore
