// AuWebCtrl: creation over a placeholder and the input the page never sees.
#include <ZymUICore/AuWebCtrl.h>

// Puts an HTML window where a placeholder control sits in its parent, and filters the input that
// reaches it. CreateFromStatic finds the placeholder, creates the window over its rectangle and
// then binds OnMouse and OnKey. Those handlers pass an event on to wxHtmlWindow by calling Skip
// and swallow it by returning without it.
wxIMPLEMENT_DYNAMIC_CLASS(AuWebCtrl, wxHtmlWindow);

AuWebCtrl::AuWebCtrl() : m_bCreated(false) {}

bool AuWebCtrl::CreateFromStatic(wxWindowID id, wxWindow* parent)
{
    if (m_bCreated)
        return true;
    m_bCreated = true;
    wxWindow* placeholder = parent != nullptr ? parent->FindWindow(id) : nullptr;
    // FindWindow also tests the parent's own id, so a match on the parent itself is no
    // placeholder.
    if (placeholder == nullptr || placeholder == parent)
        return false;
    // The placeholder's rectangle in the parent's client area, also when it sits in a nested panel.
    wxRect rect = placeholder->GetRect();
    if (placeholder->GetParent() != parent)
        rect.SetPosition(
            parent->ScreenToClient(placeholder->GetParent()->ClientToScreen(rect.GetPosition())));
    if (!wxHtmlWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(),
                              wxHW_SCROLLBAR_AUTO | wxBORDER_NONE))
        return false;
    Bind(wxEVT_RIGHT_DOWN, &AuWebCtrl::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &AuWebCtrl::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &AuWebCtrl::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &AuWebCtrl::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &AuWebCtrl::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &AuWebCtrl::OnKey, this);
    Bind(wxEVT_CHAR, &AuWebCtrl::OnKey, this);
    // Handled without Skip, so the menu request ends here.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    Show();
    return true;
}

void AuWebCtrl::OnMouse(wxMouseEvent& event)
{
    // Control with a click or the wheel is swallowed too, not only the right button.
    if (event.GetEventType() == wxEVT_RIGHT_DOWN || event.ControlDown())
        return;
    event.Skip();
}

void AuWebCtrl::OnKey(wxKeyEvent& event)
{
    if (event.ControlDown() || event.GetKeyCode() == WXK_BACK)
        return;
    event.Skip();
}
