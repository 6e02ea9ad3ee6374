// CChildFrame: the MDI child frame of the documents' views, a tab of the AUI MDI parent frame.
#pragma once

#include <wx/defs.h>

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

namespace ZymCore
{

typedef wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame> CChildFrameBase;

// Activating the tab activates its view; closing it closes the view (the document asks first when
// it was changed). The view's window fills the frame.
class CChildFrame : public CChildFrameBase
{
public:
    CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, const wxString& title);

#ifdef __WXGTK__
    // The frame is a child window in a notebook, not a toplevel one: the toplevel window's handling
    // of its realisation would treat its widget as a GtkWindow (and GTK would say so on the terminal).
    void GTKHandleRealized() override;
#endif
};

} // namespace ZymCore
