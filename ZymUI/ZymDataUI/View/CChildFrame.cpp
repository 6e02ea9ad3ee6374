// CChildFrame: the documents' MDI child frame over the AUI MDI parent frame.
#include <ZymDataUI/CChildFrame.h>

namespace ZymCore
{

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, const wxString& title)
{
    // Made in two steps: a parent that is shown already realises the frame inside Create, which must
    // then reach this class's GTKHandleRealized.
    Create(doc, view, parent, wxID_ANY, title);
}

#ifdef __WXGTK__
void CChildFrame::GTKHandleRealized()
{
    wxWindow::GTKHandleRealized();
}
#endif

} // namespace ZymCore
