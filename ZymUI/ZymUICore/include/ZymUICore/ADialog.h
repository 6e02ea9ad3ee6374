// ADialog: the base of the modal dialogs, whose controls take their state from update handlers.
#pragma once

#include <wx/dialog.h>
#include <wx/event.h>

#include <functional>
#include <set>

// Controls are bound through BindCommand and BindUpdate, which record the ids: wx cannot say
// whether a control has a handler. At every idle pass (and UpdateControls) each control with an
// update handler gets a wxUpdateUIEvent; a push button with neither kind of handler is disabled, one
// with a command handler only is enabled. OK and Cancel count as handled. A command handler never
// runs while its control is disabled.
class ADialog : public wxDialog
{
public:
    ADialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    ~ADialog() override;

    // The command handler of the control with the id (a button's click by default).
    void BindCommand(wxWindowID id, std::function<void(wxCommandEvent&)> handler,
                     const wxEventTypeTag<wxCommandEvent>& type = wxEVT_BUTTON);
    // The update handler of the control with the id.
    void BindUpdate(wxWindowID id, std::function<void(wxUpdateUIEvent&)> handler);

    // The command-UI pass of an idle moment.
    void UpdateControls();

private:
    void OnKickIdle(wxIdleEvent& event);
    void UpdateChildren(wxWindow* parent);

    std::set<wxWindowID> m_Commands;
    std::set<wxWindowID> m_Updates;

    wxDECLARE_CLASS(ADialog);
};
