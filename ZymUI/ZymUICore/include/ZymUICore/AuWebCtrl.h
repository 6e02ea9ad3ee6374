// AuWebCtrl: an HTML view that takes the place of a placeholder control in a dialog.
#pragma once

#include <wx/html/htmlwin.h>

// Made by CreateFromStatic over the placeholder's rectangle, with its id; no border. Right clicks,
// the context menu, input while Ctrl is held and Backspace never reach the page. UI thread only.
class AuWebCtrl : public wxHtmlWindow
{
public:
    AuWebCtrl();

    // On the first call only: finds the parent's control with the id (false when there is none) and
    // creates the view over its rectangle as a visible child of the parent with the same id; the
    // placeholder stays as it is. Later calls do nothing and answer true.
    bool CreateFromStatic(wxWindowID id, wxWindow* parent);

private:
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);

    bool m_bCreated;

    wxDECLARE_DYNAMIC_CLASS(AuWebCtrl);
};
