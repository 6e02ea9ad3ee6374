// AuPopupMenuService: the process-wide context-menu manager, answered by the user or a test.
#pragma once

#include <memory>

class wxMenu;
class wxPoint;
class wxWindow;

namespace ZymCore
{

// Shows popup menus for the panes. The wx form is used until a service is registered; tests register
// one that inspects the menu and answers an item. UI thread only.
class AuPopupMenuService
{
public:
    AuPopupMenuService() {}
    AuPopupMenuService(const AuPopupMenuService&) = delete;
    AuPopupMenuService& operator=(const AuPopupMenuService&) = delete;
    virtual ~AuPopupMenuService();

    // Shows the menu at the point (client coordinates of the owner; wxDefaultPosition: at the mouse)
    // until the user chooses or dismisses it; answers the chosen item's id, wxID_NONE for none.
    virtual int TrackPopupMenu(wxMenu& menu, const wxPoint& point, wxWindow& owner) = 0;

    static std::shared_ptr<AuPopupMenuService> GetService();
    // An empty pointer brings back the wx form.
    static void SetService(const std::shared_ptr<AuPopupMenuService>& service);
    // Through the registered service; a chosen item's command then goes to the owner as a menu event,
    // as the items of the owner's own menus do. Answers the chosen id, wxID_NONE for none.
    static int ShowPopupMenu(wxMenu& menu, const wxPoint& point, wxWindow& owner);
};

// The wx form: wxWindow::GetPopupMenuSelectionFromUser.
class AuWxPopupMenuService : public AuPopupMenuService
{
public:
    int TrackPopupMenu(wxMenu& menu, const wxPoint& point, wxWindow& owner) override;
};

} // namespace ZymCore
