// CMFCToolBoxButton: one tool button of a toolbox page: label, image, state and rectangle.
#pragma once

#include <wx/gdicmn.h>
#include <wx/object.h>

#include <string>

class wxDC;
class wxImageList;
class CMFCToolBoxPage;

// Owned by its page; the rectangle is in page client coordinates and empty while the button is
// scrolled out of view. The image list and the page are not owned.
class CMFCToolBoxButton : public wxObject
{
public:
    CMFCToolBoxButton();

    virtual void OnFillBackground(wxDC& dc, const wxRect& rect);
    virtual void OnDrawBorder(wxDC& dc, wxRect& rect, unsigned state);
    virtual void OnDraw(wxDC& dc);

    // A null label means the empty one.
    void SetLabel(const wchar_t* label) { m_Label = label ? label : L""; }
    const std::wstring& GetLabel() const { return m_Label; }
    void SetImageIndex(int index) { m_iImage = index; }
    int GetImageIndex() const { return m_iImage; }
    void SetImageList(wxImageList* images) { m_pImages = images; }
    wxImageList* GetImageList() const { return m_pImages; }
    void Highlight(bool on) { m_bHighlighted = on; }
    bool IsHighlighted() const { return m_bHighlighted; }
    void SetCheck(bool on) { m_bChecked = on; }
    bool GetCheck() const { return m_bChecked; }
    void SetRect(const wxRect& rect) { m_Rect = rect; }
    const wxRect& GetRect() const { return m_Rect; }
    void Hide() { m_Rect = wxRect(); }
    void SetParentPage(CMFCToolBoxPage* page) { m_pPage = page; }
    CMFCToolBoxPage* GetParentPage() const { return m_pPage; }
    void SetID(int id) { m_iID = id; }
    int GetID() const { return m_iID; }

protected:
    std::wstring m_Label;
    int m_iImage;
    bool m_bHighlighted;
    bool m_bChecked;
    wxRect m_Rect;
    wxImageList* m_pImages;
    CMFCToolBoxPage* m_pPage;
    int m_iID;

    wxDECLARE_DYNAMIC_CLASS(CMFCToolBoxButton);
};
