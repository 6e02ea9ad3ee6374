// Tool buttons: state, and drawing into the page's buffer.
#include <ZymUICore/CMFCToolBoxButton.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

// Holds the state of one tool and draws it. The page sets the rectangle, flags, image list and
// label, then calls OnDraw for each button while painting. OnDraw lays down the background, the
// border, the image and the label in that order, so later parts cover earlier ones. The image list
// is borrowed from the page and has to stay alive as long as the button draws.
wxIMPLEMENT_DYNAMIC_CLASS(CMFCToolBoxButton, wxObject);

CMFCToolBoxButton::CMFCToolBoxButton()
    : m_iImage(-1), m_bHighlighted(false), m_bChecked(false), m_pImages(nullptr), m_pPage(nullptr), m_iID(-1)
{
}

void CMFCToolBoxButton::OnFillBackground(wxDC& dc, const wxRect& rect)
{
    if (!m_bChecked)
        return;
    // A checked button shows a dithered face, one pixel inside its border: every other pixel in
    // the highlight colour over the light face.
    const wxRect inner = wxRect(rect).Deflate(1);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)));
    dc.DrawRectangle(inner);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    // The start of each row shifts so that x + y is even for every point drawn. With a left edge
    // of 5, row 8 starts at x = 6 and row 9 at x = 5, which gives a checkerboard.
    for (int y = inner.GetTop(); y <= inner.GetBottom(); ++y)
        for (int x = inner.GetLeft() + ((y + inner.GetLeft()) & 1); x <= inner.GetRight(); x += 2)
            dc.DrawPoint(x, y);
}

void CMFCToolBoxButton::OnDrawBorder(wxDC& dc, wxRect& rect, unsigned /*state*/)
{
    if (!m_bChecked && !m_bHighlighted)
        return;
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    // Pressed: dark above and left; raised: light above and left.
    const wxColour& topLeft = m_bChecked ? dark : light;
    const wxColour& bottomRight = m_bChecked ? light : dark;
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetLeft(), rect.GetBottom());
    dc.SetPen(wxPen(bottomRight));
    // DrawLine leaves out its end point, so the extra pixel here fills the bottom right corner.
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
}

void CMFCToolBoxButton::OnDraw(wxDC& dc)
{
    // An empty rectangle is how the page marks a button that is scrolled out of view.
    if (m_Rect.IsEmpty())
        return;
    wxRect rect = m_Rect;
    OnFillBackground(dc, rect);
    OnDrawBorder(dc, rect, 0);

    const bool grid = m_pPage && m_pPage->GetMode() == CMFCToolBoxPage::ToolBoxPageMode_Images;
    wxRect textRect = rect;
    if (m_pImages && m_iImage >= 0 && m_iImage < m_pImages->GetImageCount())
    {
        int width = 0, height = 0;
        m_pImages->GetSize(m_iImage, width, height);
        // In a list row the image gets 5 pixels on either side: a 16 pixel image takes a strip of
        // 26, and the text starts 10 further on, at 36. In a grid the strip is the whole button,
        // which centres the image.
        const int stripWidth = grid ? rect.width : width + 10;
        const int x = rect.x + (stripWidth - width) / 2;
        const int y = rect.y + (rect.height - height) / 2;
        m_pImages->Draw(m_iImage, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
        textRect.x += stripWidth;
        textRect.width -= stripWidth;
    }
    if (grid || m_Label.empty())
        return;
    textRect.x += 10;
    textRect.width -= 20;
    if (textRect.width <= 0)
        return;
    wxString line(m_Label);
    // Only the first line of a label is drawn; text too long for the row is cut off by the
    // clipper, which lasts until the method returns.
    line = line.BeforeFirst('\n');
    wxDCClipper clip(dc, textRect);
    const wxSize extent = dc.GetTextExtent(line);
    dc.DrawText(line, textRect.x, textRect.y + (textRect.height - extent.y) / 2);
}
