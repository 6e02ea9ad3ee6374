// Toolbox pages: the button geometry, painting, the mouse, and adding and deleting buttons.
#include <ZymUICore/CMFCToolBox.h>
#include <ZymUICore/CMFCToolBoxButton.h>
#include <ZymUICore/CMFCToolBoxEx.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <ZymUICore/AuResource.h>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

// Lays out, paints and tracks the mouse for a set of tool buttons that the page owns, along with
// their shared image list. ButtonSize, PageHeight and PlaceButtons work out the geometry from
// plain numbers, and ReposButtons stores the result in the buttons. Painting and HitTest both read
// those stored rectangles, so a button with an empty one is neither drawn nor clickable. Mouse
// handlers change the highlight and the selection, then pass clicks to the docking toolbox if one
// is set, else to the tabbed one. MakePage runs the steps in their order: construct, Create,
// InitPage.
wxIMPLEMENT_DYNAMIC_CLASS(CMFCToolBoxPage, wxWindow);

namespace
{
// Spacing around images in a grid button, and above the first row and below the last.
constexpr int GridPadding = 12;
constexpr int RowPadding = 4;
// Covers the RowPadding gap of 4 above the first row and leaves another 4 below the last.
constexpr int PageMargin = 8;

// A new object of the class (null: T itself) when it is a T; else null, with nothing left behind.
template <class T> T* CreateOf(wxClassInfo* info)
{
    wxObject* object = (info ? info : wxCLASSINFO(T))->CreateObject();
    T* typed = dynamic_cast<T*>(object);
    if (!typed)
        delete object;
    return typed;
}
} // namespace

// A 16 by 16 image gives a 28 by 28 grid button. In a list the button spans the page, and the
// taller of image and text sets the height: 16 against 13 gives 20.
wxSize CMFCToolBoxPage::ButtonSize(int mode, int clientWidth, const wxSize& image, int textHeight)
{
    if (mode == ToolBoxPageMode_Images)
        return wxSize(image.x + GridPadding, image.y + GridPadding);
    return wxSize(clientWidth, std::max(image.y, textHeight) + RowPadding);
}

// The height that shows every row without scrolling. Ten grid buttons of 28 by 28 on a width of
// 100 make 3 columns and 4 rows, the last one partly filled, so 4 * 28 + 8 = 120.
int CMFCToolBoxPage::PageHeight(int mode, int count, int clientWidth, const wxSize& image, int textHeight)
{
    const wxSize button = ButtonSize(mode, clientWidth, image, textHeight);
    int rows = count;
    if (mode == ToolBoxPageMode_Images)
    {
        const int columns = button.x > 0 ? clientWidth / button.x : 0;
        // A page narrower than one button still shows its buttons in one row.
        if (columns <= 0)
            rows = 1;
        else
            rows = count / columns + (count % columns != 0 ? 1 : 0);
    }
    return rows * button.y + PageMargin;
}

// Returns one rectangle per button, in button order, with an empty one for each hidden button so
// that the indexes still match. It also counts the rows below the client area.
CMFCToolBoxPage::Placement CMFCToolBoxPage::PlaceButtons(int mode, int count, const wxRect& client,
                                                         const wxSize& image, int textHeight, int scrollValue,
                                                         int rowOffset)
{
    Placement placement;
    const wxSize button = ButtonSize(mode, client.width, image, textHeight);
    // A positive scroll value is an offset in pixels and overrides the row offset, which counts
    // whole rows.
    const int offset = scrollValue > 0 ? scrollValue : rowOffset * button.y;
    const int left = client.GetLeft();
    // The right and bottom edges are exclusive: on a width of 84, three buttons of 28 fit exactly
    // and the fourth wraps.
    const int right = client.GetLeft() + client.width;
    const int top = client.GetTop();
    const int bottom = client.GetTop() + client.height;
    int x = left;
    // With rows of 28 and a row offset of 1, the first row starts at -24 and is hidden, while the
    // second starts at 4, where the first used to be.
    int y = top + RowPadding - offset;
    for (int i = 0; i < count; ++i)
    {
        // A row holds one button in mode 0; a grid row wraps before the button that would stick out.
        if (i > 0 && (mode != ToolBoxPageMode_Images || x + button.x > right))
        {
            x = left;
            y += button.y;
            // A row that does not fit whole lies below: scrolling must reach it.
            if (y + button.y > bottom)
                ++placement.rowsBelow;
        }
        const wxRect rect(x, y, button.x, button.y);
        // Under pixel scrolling a row cut off by the top edge still shows, as its bottom edge is
        // tested; under row scrolling its top must be inside. Either way a row that sticks out at
        // the bottom is hidden.
        const int upper = scrollValue > 0 ? rect.GetBottom() + 1 : rect.GetTop();
        const bool shown = rect.GetBottom() + 1 <= bottom && upper >= top;
        placement.rects.push_back(shown ? rect : wxRect());
        x += button.x;
    }
    return placement;
}

// Splits at newlines and keeps blank entries, so that labels stay lined up with their images:
// "A\n\nB" gives "A", "" and "B". A newline at the very end adds no further entry, and null gives
// an empty list.
std::vector<std::wstring> CMFCToolBoxPage::SplitLabels(const wchar_t* text)
{
    std::vector<std::wstring> labels;
    if (!text)
        return labels;
    std::wstring current;
    for (const wchar_t* p = text; *p; ++p)
    {
        if (*p == L'\n')
        {
            labels.push_back(current);
            current.clear();
        }
        else
        {
            current += *p;
        }
    }
    if (!current.empty())
        labels.push_back(current);
    return labels;
}

CMFCToolBoxPage::CMFCToolBoxPage() {}

CMFCToolBoxPage::~CMFCToolBoxPage()
{
    // The page owns its buttons; the toolboxes never delete them.
    for (CMFCToolBoxButton* button : m_Buttons)
        delete button;
}

bool CMFCToolBoxPage::Create(wxWindow* parent, const wxString& title)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style, which leaves the whole background to
    // the paint handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE,
                          title))
        return false;
    SetLabel(title);
    Bind(wxEVT_PAINT, &CMFCToolBoxPage::OnPaint, this);
    Bind(wxEVT_SIZE, &CMFCToolBoxPage::OnSize, this);
    Bind(wxEVT_MOTION, &CMFCToolBoxPage::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CMFCToolBoxPage::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CMFCToolBoxPage::OnLeftDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CMFCToolBoxPage::OnContextMenu, this);
    return true;
}

CMFCToolBoxPage* CMFCToolBoxPage::MakePage(wxWindow* parent, const wxString& title, unsigned int bitmapId,
                                           int imageWidth, const std::vector<std::wstring>& labels,
                                           wxClassInfo* pageClass, wxClassInfo* buttonClass)
{
    auto* page = CreateOf<CMFCToolBoxPage>(pageClass);
    if (!page)
        return nullptr;
    if (!page->Create(parent, title))
    {
        // Creation failed, so the object is deleted directly. After a successful Create the window
        // has to go through Destroy instead, as below; the destructor then frees the buttons
        // InitPage had already made.
        delete page;
        return nullptr;
    }
    if (!page->InitPage(bitmapId, imageWidth, labels, buttonClass))
    {
        page->Destroy();
        return nullptr;
    }
    return page;
}

CMFCToolBoxButton* CMFCToolBoxPage::MakeButton()
{
    return CreateOf<CMFCToolBoxButton>(m_pButtonClass);
}

// Cuts the bitmap into images of imageWidth and makes one button for each. A strip that fails to
// load or is narrower than one image is refused.
bool CMFCToolBoxPage::InitPage(unsigned int bitmapId, int imageWidth, const std::vector<std::wstring>& labels,
                               wxClassInfo* buttonClass)
{
    m_pButtonClass = buttonClass;
    m_uiBmpResID = bitmapId;
    const wxImage strip = ZymCore::AuResource::LoadImage(bitmapId);
    if (!strip.IsOk() || imageWidth <= 0 || strip.GetWidth() < imageWidth)
        return false;
    m_iImageWidth = imageWidth;
    m_iImageHeight = strip.GetHeight();
    m_Images.Create(m_iImageWidth, m_iImageHeight, true, strip.GetWidth() / imageWidth);
    // Leftover pixels are ignored: a strip 100 wide with images of 16 gives 6 buttons.
    const int count = strip.GetWidth() / imageWidth;
    for (int i = 0; i < count; ++i)
    {
        CMFCToolBoxButton* button = MakeButton();
        if (!button)
            return false;
        m_Images.Add(wxBitmap(strip.GetSubImage(wxRect(i * imageWidth, 0, imageWidth, m_iImageHeight))));
        button->SetImageIndex(i);
        // Ids start at 1 while image and button indexes start at 0. Six buttons get ids 1 to 6,
        // and the next one added gets 7.
        button->SetID(i + 1);
        // Buttons beyond the end of the label list are given a null label.
        button->SetLabel(static_cast<std::size_t>(i) < labels.size() ? labels[i].c_str() : nullptr);
        button->SetImageList(&m_Images);
        button->SetParentPage(this);
        m_Buttons.push_back(button);
    }
    m_iNextId = count + 1;
    return true;
}

// Returns the image index, not the button's position. It is -1 when no valid icon is given, even
// though the button is added, and also when the button cannot be made.
int CMFCToolBoxPage::AddButton(const wchar_t* label, const wxBitmap& icon)
{
    int image = -1;
    if (icon.IsOk())
    {
        // On a page without an image size the first icon sets it; later icons of another size are
        // scaled to match, since an image list holds one size only.
        if (m_iImageWidth <= 0 || m_iImageHeight <= 0)
        {
            m_iImageWidth = icon.GetWidth();
            m_iImageHeight = icon.GetHeight();
            m_Images.Create(m_iImageWidth, m_iImageHeight, true);
        }
        wxBitmap fitted = icon;
        if (icon.GetWidth() != m_iImageWidth || icon.GetHeight() != m_iImageHeight)
            fitted =
                wxBitmap(icon.ConvertToImage().Scale(m_iImageWidth, m_iImageHeight, wxIMAGE_QUALITY_HIGH));
        image = m_Images.Add(fitted);
    }
    CMFCToolBoxButton* button = MakeButton();
    if (!button)
        return -1;
    button->SetImageIndex(image);
    button->SetLabel(label);
    button->SetID(m_iNextId++);
    button->SetImageList(&m_Images);
    button->SetParentPage(this);
    m_Buttons.push_back(button);
    // The owner goes first because the new button may change the page's height; the buttons are
    // then placed in the resulting area.
    OwnerAdjustLayout();
    AdjustLayout();
    return image;
}

bool CMFCToolBoxPage::DeleteButton(int index)
{
    if (index < 0 || index >= GetButtonCount())
        return false;
    CMFCToolBoxButton* button = m_Buttons[index];
    // Read before the button is deleted. Removing image 1 of four turns the other buttons' indexes
    // 2 and 3 into 1 and 2.
    const int image = button->GetImageIndex();
    if (image >= 0 && image < m_Images.GetImageCount())
    {
        m_Images.Remove(image);
        // The images behind it moved up one place: their buttons follow them.
        for (CMFCToolBoxButton* other : m_Buttons)
            if (other != button && other->GetImageIndex() > image)
                other->SetImageIndex(other->GetImageIndex() - 1);
    }
    delete button;
    m_Buttons.erase(m_Buttons.begin() + index);
    // Positions behind the deleted button shift, so the selection and highlight are dropped rather
    // than adjusted, and the flags of the remaining buttons are cleared to agree.
    m_iSelected = -1;
    m_iHighlighted = -1;
    for (CMFCToolBoxButton* other : m_Buttons)
    {
        other->SetCheck(false);
        other->Highlight(false);
    }
    UnsetToolTip();
    OwnerAdjustLayout();
    AdjustLayout();
    return true;
}

void CMFCToolBoxPage::DeleteAllButons()
{
    for (CMFCToolBoxButton* button : m_Buttons)
        delete button;
    m_Buttons.clear();
    m_Images.RemoveAll();
    m_iSelected = -1;
    m_iHighlighted = -1;
    // Numbering restarts here, whereas DeleteButton leaves a gap in the ids. The image size is
    // kept, so icons added later are still scaled to it.
    m_iNextId = 1;
    UnsetToolTip();
    OwnerAdjustLayout();
    AdjustLayout();
}

CMFCToolBoxButton* CMFCToolBoxPage::GetButton(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_Buttons[index] : nullptr;
}

CMFCToolBoxButton* CMFCToolBoxPage::GetButtonByID(int id) const
{
    for (CMFCToolBoxButton* button : m_Buttons)
        if (button->GetID() == id)
            return button;
    return nullptr;
}

// A negative index clears the selection; one past the end is refused. The toolbox is not told,
// unlike after a click.
bool CMFCToolBoxPage::SetSelected(int index)
{
    if (index >= GetButtonCount())
        return false;
    if (index == m_iSelected)
        return true;
    Select(index);
    return true;
}

void CMFCToolBoxPage::ClearSelection()
{
    Select(-1);
    SetHighlighted(-1);
}

// The index must be below the button count, which the callers ensure; any negative value is stored
// as -1. The old button is unchecked first, so selecting the same one again leaves it checked.
void CMFCToolBoxPage::Select(int index)
{
    if (m_iSelected >= 0 && m_iSelected < GetButtonCount())
    {
        m_Buttons[m_iSelected]->SetCheck(false);
        RefreshButton(m_iSelected);
    }
    m_iSelected = index < 0 ? -1 : index;
    if (m_iSelected >= 0)
    {
        m_Buttons[m_iSelected]->SetCheck(true);
        RefreshButton(m_iSelected);
    }
}

void CMFCToolBoxPage::SetHighlighted(int index)
{
    // Mouse moves within one button stop here, without repainting or resetting the tooltip.
    if (index == m_iHighlighted)
        return;
    if (m_iHighlighted >= 0 && m_iHighlighted < GetButtonCount())
    {
        m_Buttons[m_iHighlighted]->Highlight(false);
        RefreshButton(m_iHighlighted);
    }
    m_iHighlighted = index;
    if (index >= 0)
    {
        m_Buttons[index]->Highlight(true);
        RefreshButton(index);
    }
    // Grid buttons name themselves in a tooltip that follows the mouse.
    if (m_Mode == ToolBoxPageMode_Images && index >= 0 && !m_Buttons[index]->GetLabel().empty())
        SetToolTip(wxString(m_Buttons[index]->GetLabel()));
    else
        UnsetToolTip();
    // Paints the refreshed rectangles at once, so the highlight keeps up with the mouse.
    Update();
}

void CMFCToolBoxPage::RefreshButton(int index)
{
    const wxRect rect = m_Buttons[index]->GetRect();
    if (!rect.IsEmpty())
        RefreshRect(rect, false);
}

void CMFCToolBoxPage::SetMode(ToolBoxPageMode mode)
{
    m_Mode = mode;
    // Before the window exists only the mode is stored, as there is no client area to lay out.
    if (GetHandle())
        ReposButtons();
}

void CMFCToolBoxPage::SetScrollValue(int value)
{
    m_iScrollValue = value;
    ReposButtons();
}

void CMFCToolBoxPage::SetRowOffset(int offset)
{
    // Only the lower end is limited here; CMFCToolBox::Scroll checks the rows below before it
    // moves further down.
    m_iRowOffset = std::max(0, offset);
    ReposButtons();
}

int CMFCToolBoxPage::TextHeight() const
{
    // The character height needs a real window; with 0 the image height alone decides the row
    // height.
    return GetHandle() ? GetCharHeight() : 0;
}

int CMFCToolBoxPage::GetMaxHeight() const
{
    return PageHeight(m_Mode, GetButtonCount(), GetClientSize().x, ImageSize(), TextHeight());
}

void CMFCToolBoxPage::AdjustLayout()
{
    // A resize or a change of buttons returns to the first row unless a scroll value is set.
    // SetRowOffset calls ReposButtons directly, so its offset is not reset.
    if (m_iScrollValue == 0)
        m_iRowOffset = 0;
    ReposButtons();
}

void CMFCToolBoxPage::ReposButtons()
{
    const wxSize size = GetClientSize();
    const Placement placement = PlaceButtons(m_Mode, GetButtonCount(), wxRect(wxPoint(0, 0), size),
                                             ImageSize(), TextHeight(), m_iScrollValue, m_iRowOffset);
    m_iRowsBelow = placement.rowsBelow;
    for (std::size_t i = 0; i < m_Buttons.size(); ++i)
        m_Buttons[i]->SetRect(placement.rects[i]);
    Refresh(false);
}

void CMFCToolBoxPage::OwnerAdjustLayout()
{
    // Only the docking toolbox sizes pages by their content; without one this does nothing.
    if (m_pToolBoxEx)
        m_pToolBoxEx->AdjustLayout();
}

int CMFCToolBoxPage::HitTest(const wxPoint& point) const
{
    for (std::size_t i = 0; i < m_Buttons.size(); ++i)
        if (!m_Buttons[i]->GetRect().IsEmpty() && m_Buttons[i]->GetRect().Contains(point))
            return static_cast<int>(i);
    return -1;
}

void CMFCToolBoxPage::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    // Unchecked buttons fill no background of their own, so this clear is what wipes their earlier
    // look.
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (CMFCToolBoxButton* button : m_Buttons)
        button->OnDraw(dc);
}

void CMFCToolBoxPage::OnSize(wxSizeEvent& event)
{
    event.Skip();
    AdjustLayout();
}

void CMFCToolBoxPage::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    SetHighlighted(HitTest(event.GetPosition()));
}

void CMFCToolBoxPage::OnLeave(wxMouseEvent& event)
{
    event.Skip();
    SetHighlighted(-1);
}

void CMFCToolBoxPage::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    SetFocus();
    SetHighlighted(-1);
    const int index = HitTest(event.GetPosition());
    if (index < 0)
        return;
    // Selected again even when it already was, so the owner hears every click.
    Select(index);
    // The selection is already set at this point, so a toolbox asked for the last clicked tool
    // finds this one.
    if (m_pToolBoxEx)
        m_pToolBoxEx->OnClickTool(m_pToolBoxEx->GetPageNumber(this), index);
    else if (m_pToolBox)
        m_pToolBox->OnClickTool(this, index);
}

void CMFCToolBoxPage::OnContextMenu(wxContextMenuEvent& event)
{
    // The event gives screen coordinates: hit testing needs client ones, while the menu hook
    // receives the original position.
    const wxPoint client = ScreenToClient(event.GetPosition());
    const int index = HitTest(client);
    // A right click selects the button under it, or clears the selection when it misses, without
    // sending a click to the toolbox.
    Select(index);
    if (!m_pToolBoxEx || !m_pToolBoxEx->OnShowToolboxMenu(event.GetPosition(), this, index))
        event.Skip();
}
