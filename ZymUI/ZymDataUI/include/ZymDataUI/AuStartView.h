// AuStartView: the start page in an HTML window of its own child frame.
#pragma once

#include <wx/docview.h>

#include <string>

class wxHtmlWindow;

namespace ZymCore
{

// When its document was made new (or given a name) the document's title becomes "Help" and the
// window shows m_urlHome. The document holds nothing: in front, File Save, Save As, Quick Print and
// Print Preview are greyed and do nothing. Ctrl+C or Ctrl+Insert in the page copies its selection. Brought to
// the front it tells the panels that no model view is current, so that they neither show nor act on a
// component hidden behind it.
class AuStartView : public wxView
{
    wxDECLARE_DYNAMIC_CLASS(AuStartView);

public:
    AuStartView();

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnChangeFilename() override;
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

    wxHtmlWindow* GetHtmlWindow() const { return m_pHtml; }

    // The address of the start page; empty until the shell sets it.
    static std::wstring m_urlHome;

private:
    wxHtmlWindow* m_pHtml = nullptr;
};

} // namespace ZymCore
