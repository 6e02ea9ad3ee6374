// CMFCToolBoxPage: a page of tool buttons cut from one image strip, shown as rows or as a grid.
#pragma once

#include <wx/imaglist.h>
#include <wx/window.h>

#include <string>
#include <vector>

class CMFCToolBoxButton;
class CMFCToolBoxEx;
class CMFCToolBox;
class wxBitmap;

// Mode 0 shows each button as a full-width row of icon and label; mode 1 a grid of icons whose
// labels are tooltips. The page paints itself double-buffered. A click selects the button under the
// mouse and tells the owning toolbox. Button ids are tooltip keys taken from a per-page counter, so
// they stay distinct after a button is deleted.
class CMFCToolBoxPage : public wxWindow
{
public:
    enum ToolBoxPageMode
    {
        ToolBoxPageMode_Default = 0,
        ToolBoxPageMode_Images = 1
    };

    // The placement of the buttons: one rectangle per button (empty: out of view) and the count of
    // rows below the view (a row that does not fit whole counts).
    struct Placement
    {
        std::vector<wxRect> rects;
        int rowsBelow = 0;
    };

    CMFCToolBoxPage();
    ~CMFCToolBoxPage() override;

    bool Create(wxWindow* parent, const wxString& title);
    // Loads the strip (the current resource library's image bitmapId) and makes one button per image,
    // labelled from labels in order; false when the strip cannot be loaded or a button not made.
    bool InitPage(unsigned int bitmapId, int imageWidth, const std::vector<std::wstring>& labels,
                  wxClassInfo* buttonClass);

    // A page of pageClass (null: CMFCToolBoxPage) made on the parent and initialised as InitPage says;
    // null, with nothing left behind, when it cannot be made, created or initialised.
    static CMFCToolBoxPage* MakePage(wxWindow* parent, const wxString& title, unsigned int bitmapId,
                                     int imageWidth, const std::vector<std::wstring>& labels,
                                     wxClassInfo* pageClass, wxClassInfo* buttonClass);

    virtual int HitTest(const wxPoint& point) const;
    virtual bool AllowShowOnControlMenu() const { return false; }

    // Answers the image index of the icon (-1 when the button cannot be made).
    int AddButton(const wchar_t* label, const wxBitmap& icon);
    bool DeleteButton(int index);
    void DeleteAllButons();
    CMFCToolBoxButton* GetButton(int index) const;
    CMFCToolBoxButton* GetButtonByID(int id) const;
    int GetButtonCount() const { return static_cast<int>(m_Buttons.size()); }
    wxImageList* GetImageList() { return &m_Images; }

    int GetSelected() const { return m_iSelected; }
    int GetHighlighted() const { return m_iHighlighted; }
    bool SetSelected(int index);
    // Clears the selection and the highlight.
    void ClearSelection();
    ToolBoxPageMode GetMode() const { return m_Mode; }
    void SetMode(ToolBoxPageMode mode);
    void SetScrollValue(int value);

    // The page's height for its button count at its current width.
    int GetMaxHeight() const;
    void AdjustLayout();
    void ReposButtons();

    // The owners: the docking toolbox or the tabbed one.
    void SetToolBox(CMFCToolBoxEx* toolBox) { m_pToolBoxEx = toolBox; }
    void SetTabbedToolBox(CMFCToolBox* toolBox) { m_pToolBox = toolBox; }

    // Row offset and rows below the view, kept for the tabbed arrangement's scroll buttons.
    int GetRowOffset() const { return m_iRowOffset; }
    void SetRowOffset(int offset);
    int GetRowsBelow() const { return m_iRowsBelow; }

    // The geometry as pure functions of the sizes. textHeight is the height of a line of the page's
    // font; client is the page's client rectangle.
    static wxSize ButtonSize(int mode, int clientWidth, const wxSize& image, int textHeight);
    static int PageHeight(int mode, int count, int clientWidth, const wxSize& image, int textHeight);
    static Placement PlaceButtons(int mode, int count, const wxRect& client, const wxSize& image,
                                  int textHeight, int scrollValue, int rowOffset);
    // Labels split at every "\n": a trailing one adds no empty label, an empty text gives none.
    static std::vector<std::wstring> SplitLabels(const wchar_t* text);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    CMFCToolBoxButton* MakeButton();
    void Select(int index);
    void SetHighlighted(int index);
    void RefreshButton(int index);
    void OwnerAdjustLayout();
    int TextHeight() const;
    wxSize ImageSize() const { return wxSize(m_iImageWidth, m_iImageHeight); }

    std::vector<CMFCToolBoxButton*> m_Buttons;
    wxImageList m_Images;
    int m_iImageWidth = 0;
    int m_iImageHeight = 0;
    unsigned int m_uiBmpResID = 0;
    wxClassInfo* m_pButtonClass = nullptr;
    int m_iSelected = -1;
    int m_iHighlighted = -1;
    int m_iScrollValue = 0;
    int m_iRowOffset = 0;
    int m_iRowsBelow = 0;
    int m_iNextId = 1;
    ToolBoxPageMode m_Mode = ToolBoxPageMode_Default;
    CMFCToolBoxEx* m_pToolBoxEx = nullptr;
    CMFCToolBox* m_pToolBox = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CMFCToolBoxPage);
};
