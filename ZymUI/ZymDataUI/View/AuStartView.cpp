// AuStartView: the start page shown in an HTML window.
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuPanelView.h>
#include <ZymDataUI/AuStartView.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataUI/CChildFrame.h>

#include <wx/html/htmlwin.h>

wxIMPLEMENT_DYNAMIC_CLASS(ZymCore::AuStartView, wxView);

namespace ZymCore
{

std::wstring AuStartView::m_urlHome;

AuStartView::AuStartView() {}

bool AuStartView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    wxAuiMDIParentFrame* parent = AuView::FindParentFrame();
    if (!parent)
        return false;
    CChildFrame* frame = new CChildFrame(doc, this, parent, "Help");
    m_pHtml = new wxHtmlWindow(frame, wxID_ANY);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pHtml, 1, wxEXPAND);
    frame->SetSizer(sizer);
    // Ctrl+C (and Ctrl+Insert) copies the selection as the keys go down: wx's page copies only when C
    // is let go while Ctrl is still held, and so copied nothing for a user who lets go of Ctrl first.
    m_pHtml->Bind(wxEVT_KEY_DOWN,
                  [this](wxKeyEvent& event)
                  {
                      const int key = event.GetKeyCode();
                      if (!m_pHtml || event.GetModifiers() != wxMOD_CONTROL ||
                          (key != 'C' && key != WXK_INSERT) || m_pHtml->SelectionToText().empty())
                      {
                          event.Skip();
                          return;
                      }
                      wxClipboardTextEvent copy(wxEVT_TEXT_COPY, m_pHtml->GetId());
                      copy.SetEventObject(m_pHtml);
                      m_pHtml->ProcessWindowEvent(copy);
                  });
    SetFrame(frame);
    // The page is no component: with it in front the File commands that would save or print a
    // document are greyed and their keys do nothing.
    for (const int command : {wxID_SAVE, wxID_SAVEAS, wxID_PRINT, wxID_PREVIEW})
    {
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, command);
        Bind(
            wxEVT_MENU, [](wxCommandEvent&) {}, command);
    }
    frame->Show(true);
    return true;
}

void AuStartView::OnDraw(wxDC* /*dc*/) {}

void AuStartView::OnChangeFilename()
{
    // A new document is named after its view was made: the page is shown then, under its own title.
    if (GetDocument())
        GetDocument()->SetTitle("Help");
    wxView::OnChangeFilename();
    if (m_pHtml && !m_urlHome.empty())
        m_pHtml->LoadPage(wxString(m_urlHome));
}

bool AuStartView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    m_pHtml = nullptr;
    return true;
}

void AuStartView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    if (activate && activeView == this)
        AuPanelManager::Instance().UpdateAllPanel(nullptr, AuPanelView::HintViewActivated, this);
    wxView::OnActivateView(activate, activeView, deactiveView);
}

} // namespace ZymCore
