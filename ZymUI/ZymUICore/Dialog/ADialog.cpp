// ADialog: the idle command-UI pass of the dialogs.
#include <ZymUICore/ADialog.h>

#include <wx/button.h>

// Keeps the state of a dialog's controls current from idle time. BindCommand and BindUpdate record
// ids as they bind handlers, and each idle event walks the child windows and uses those ids to
// decide what to refresh. A control with an update handler takes its state from that handler; any
// other button is enabled only if its id has a command.
wxIMPLEMENT_CLASS(ADialog, wxDialog);

ADialog::ADialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    // Registered without a handler here, since the idle pass would otherwise disable both buttons.
    m_Commands.insert(wxID_OK);
    m_Commands.insert(wxID_CANCEL);
    Bind(wxEVT_IDLE, &ADialog::OnKickIdle, this);
}

ADialog::~ADialog() {}

void ADialog::BindCommand(wxWindowID id, std::function<void(wxCommandEvent&)> handler,
                          const wxEventTypeTag<wxCommandEvent>& type)
{
    m_Commands.insert(id);
    Bind(
        type,
        [this, id, handler](wxCommandEvent& event)
        {
            // A click queued before the control was disabled, or sent by code, is not a command.
            wxWindow* control = FindWindow(id);
            if (control && !control->IsThisEnabled())
                return;
            handler(event);
        },
        id);
}

void ADialog::BindUpdate(wxWindowID id, std::function<void(wxUpdateUIEvent&)> handler)
{
    m_Updates.insert(id);
    Bind(wxEVT_UPDATE_UI, handler, id);
}

void ADialog::UpdateControls()
{
    UpdateChildren(this);
}

void ADialog::OnKickIdle(wxIdleEvent& event)
{
    UpdateControls();
    event.Skip();
}

void ADialog::UpdateChildren(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        const wxWindowID id = child->GetId();
        if (m_Updates.count(id))
        {
            wxUpdateUIEvent event(id);
            event.SetEventObject(child);
            // True only when a handler took the event without skipping it; what it set is then
            // applied to the control.
            if (ProcessWindowEvent(event))
                child->DoUpdateWindowUI(event);
        }
        else if (dynamic_cast<wxButton*>(child))
            child->Enable(m_Commands.count(id) != 0);
        // Goes down into panels, so nested buttons follow the same rules.
        UpdateChildren(child);
    }
}
