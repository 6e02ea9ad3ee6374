// CAboutDlg: the About box's texts, links and layout.
#include "AboutDlg.h"

#include <ZymCoreUI/CMainFrame.h>
#include <ZymUICore/AuResource.h>

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

// A plain address: the constructor shows it as the label and puts "mailto:" before it for the
// link's target, so the prefix must stay out of this constant.
const char* const CAboutDlg::SupportAddress = "support@zymora.example";
const char* const CAboutDlg::WebSite = "https://www.zymora.example/";

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About ZymComponent")
{
    wxBoxSizer* text = new wxBoxSizer(wxVERTICAL);
    wxStaticText* title = new wxStaticText(this, wxID_ANY, "Zymora Component Designer");
    title->SetFont(title->GetFont().Bold().Larger());
    text->Add(title, 0, wxBOTTOM, 4);
    text->Add(new wxStaticText(this, wxID_ANY, "Version 2012"), 0, wxBOTTOM, 8);
    text->Add(new wxStaticText(this, wxID_ANY, "Parametric components from scripts."), 0, wxBOTTOM, 8);
    text->Add(new wxHyperlinkCtrl(this, wxID_ANY, SupportAddress, wxString("mailto:") + SupportAddress), 0,
              wxBOTTOM, 2);
    text->Add(new wxHyperlinkCtrl(this, wxID_ANY, WebSite, WebSite));

    wxBoxSizer* body = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmapBundle icon = ZymCore::AuResource::LoadIcon(CMainFrame::m_hResDLL, 128, 32);
    // Without the icon the picture is left out and the text column takes the whole row.
    if (icon.IsOk())
        body->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxRIGHT, 12);
    body->Add(text, 1);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxALL, 12);
    // The stock id lets wxDialog end the modal loop itself, so no handler is bound.
    wxButton* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    top->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    // Comes after the last Add, since it sizes the dialog to its contents; centring then uses that
    // final size.
    SetSizerAndFit(top);
    CentreOnParent();
}
