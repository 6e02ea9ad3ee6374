// CObjectPanel: the object tree pane, which keeps only its root.
#include <ZymCoreUI/CObjectPanel.h>

#include <ZymUICore/AUISettings.h>

#include "TreeImages.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

using namespace ZymCore;

CObjectPanel::CObjectPanel()
{
    m_PanelFlag = AUISettings::ObjectPanel;
}

bool CObjectPanel::Create(wxWindow* parent, wxWindowID id)
{
    if (!AuTreeCtrlPanel::Create(parent, id, wxDefaultPosition, wxSize(100, 100),
                                 wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxNO_BORDER))
        return false;
    if (!CreateControl(ID_TREE))
        return false;
    MakeTreeImages(m_Images, 178, 177);
    m_wndTree.SetImageList(&m_Images);
    m_wndTree.RemoveAllObjects();
    Bind(wxEVT_SIZE, &CObjectPanel::OnSize, this);
    Bind(wxEVT_PAINT, &CObjectPanel::OnPaint, this);
    Bind(wxEVT_SET_FOCUS, &CObjectPanel::OnSetFocus, this);
    AdjustLayout();
    return true;
}

void CObjectPanel::AdjustLayout()
{
    const wxSize client = GetClientSize();
    m_wndTree.SetSize(1, 1, std::max(0, client.GetWidth() - 2), std::max(0, client.GetHeight() - 2));
}

void CObjectPanel::OnSize(wxSizeEvent& event)
{
    AdjustLayout();
    event.Skip();
}

void CObjectPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxRect frame = m_wndTree.GetRect();
    frame.Inflate(1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(frame);
}

void CObjectPanel::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (m_wndTree.GetHandle())
        m_wndTree.SetFocus();
}
