// ASplashDlg: the borderless start-up splash that shows a picture and a status line.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <string>

namespace ZymCore
{
class ASplashDlgLoader;
}

// Stays on top, sized to the picture and centred on the screen. Its background is see-through where
// the picture is, when the display can show per-pixel transparency; opaque otherwise. 500 ms after
// it is initialised it runs the loader's OnRun (when there is one) and ends with wxID_OK.
class ASplashDlg : public wxDialog
{
public:
    static constexpr int RunDelayMs = 500;
    // Where the status text is drawn, in picture pixels.
    static constexpr int TextX = 50;
    static constexpr int TextY = 300;

    // The loader is not owned and may be null.
    ASplashDlg(ZymCore::ASplashDlgLoader* loader, const wxImage& picture);
    ~ASplashDlg() override;

    // Sets the status text and repaints before returning.
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return m_Text; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnPaint(wxPaintEvent& event);
    void Draw(wxDC& dc);
    void OnTimer(wxTimerEvent& event);

    ZymCore::ASplashDlgLoader* m_pLoader;
    wxBitmap m_Picture;
    std::wstring m_Text;
    wxFont m_Font;
    wxColour m_TextColour;
    wxTimer m_Timer;
    bool m_bTransparent;
};
