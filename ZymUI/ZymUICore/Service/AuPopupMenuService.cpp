// AuPopupMenuService: the registered popup-menu shower, its wx form, and the command of the choice.
#include <ZymUICore/AuPopupMenuService.h>

#include <wx/menu.h>
#include <wx/window.h>

namespace ZymCore
{

namespace
{

// Shows a popup menu through a replaceable service and turns the choice into a wxEVT_MENU command
// for the owner window.
std::shared_ptr<AuPopupMenuService>& Registered()
{
    static std::shared_ptr<AuPopupMenuService> s_Service;
    return s_Service;
}

} // namespace

AuPopupMenuService::~AuPopupMenuService() {}

std::shared_ptr<AuPopupMenuService> AuPopupMenuService::GetService()
{
    return Registered();
}

void AuPopupMenuService::SetService(const std::shared_ptr<AuPopupMenuService>& service)
{
    Registered() = service;
}

int AuPopupMenuService::ShowPopupMenu(wxMenu& menu, const wxPoint& point, wxWindow& owner)
{
    std::shared_ptr<AuPopupMenuService> service = Registered();
    // With nothing registered, a wx form is made for this call alone and is not registered.
    if (!service)
        service = std::make_shared<AuWxPopupMenuService>();
    const int chosen = service->TrackPopupMenu(menu, point, owner);
    // A menu dismissed without a choice sends no command.
    if (chosen == wxID_NONE)
        return chosen;
    wxCommandEvent command(wxEVT_MENU, chosen);
    command.SetEventObject(&menu);
    // The handlers run before this returns, so the caller gets the id of a command already sent.
    owner.GetEventHandler()->ProcessEvent(command);
    return chosen;
}

int AuWxPopupMenuService::TrackPopupMenu(wxMenu& menu, const wxPoint& point, wxWindow& owner)
{
    return owner.GetPopupMenuSelectionFromUser(menu, point);
}

} // namespace ZymCore
