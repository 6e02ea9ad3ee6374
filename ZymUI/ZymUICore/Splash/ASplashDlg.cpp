// ASplashDlg: the start-up splash window: placement, painting and the timed run of its loader.
#include <ZymUICore/ASplashDlg.h>

#include <ZymUICore/ASplashDlgLoader.h>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

namespace
{

// The toolkit answers for a window that exists, while the style must be set before this one does: a
// hidden window of the same kind answers for the display.
bool DisplayShowsTransparency()
{
    wxDialog probe(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    return probe.IsTransparentBackgroundSupported();
}

} // namespace

ASplashDlg::ASplashDlg(ZymCore::ASplashDlgLoader* loader, const wxImage& picture)
    : m_pLoader(loader), m_Picture(picture), m_Font(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)),
      m_TextColour(250, 255, 255), m_Timer(this), m_bTransparent(false)
{
    // The background style must be chosen before the window exists.
    m_bTransparent = DisplayShowsTransparency();
    SetBackgroundStyle(m_bTransparent ? wxBG_STYLE_TRANSPARENT : wxBG_STYLE_PAINT);
    Create(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxSTAY_ON_TOP);

    if (m_Picture.IsOk())
    {
        SetClientSize(m_Picture.GetWidth(), m_Picture.GetHeight());
        Centre(wxBOTH);
    }

    Bind(wxEVT_INIT_DIALOG, &ASplashDlg::OnInitDialog, this);
    Bind(wxEVT_PAINT, &ASplashDlg::OnPaint, this);
    Bind(wxEVT_TIMER, &ASplashDlg::OnTimer, this);
}

ASplashDlg::~ASplashDlg()
{
    m_Timer.Stop();
}

void ASplashDlg::SetText(const std::wstring& text)
{
    m_Text = text;
    if (m_bTransparent || !IsShown())
    {
        Refresh(false);
        Update();
        return;
    }
    // A repaint request may wait for the event loop, which the loader blocks until it is done: the
    // opaque splash draws itself now, through a buffer so it never flickers.
    wxClientDC window(this);
    wxBufferedDC dc(&window, GetClientSize());
    Draw(dc);
}

void ASplashDlg::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    if (!m_Timer.IsRunning())
        m_Timer.StartOnce(RunDelayMs);
}

void ASplashDlg::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void ASplashDlg::Draw(wxDC& dc)
{
    if (!m_bTransparent)
    {
        // Where the picture has see-through pixels, the opaque window shows black.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    }
    if (m_Picture.IsOk())
        dc.DrawBitmap(m_Picture, 0, 0, true);
    if (!m_Text.empty())
    {
        dc.SetFont(m_Font);
        dc.SetTextForeground(m_TextColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(wxString(m_Text), TextX, TextY);
    }
}

void ASplashDlg::OnTimer(wxTimerEvent&)
{
    m_Timer.Stop();
    if (m_pLoader)
        m_pLoader->OnRun();
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}
