// The docking toolbox: groups of titled pages in a scrolled pane, and the click command to its owner.
#include <ZymUICore/CMFCToolBoxEx.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Stacks groups, each a bold header above a page, in one vertically scrolled pane. m_Groups keeps
// them in the order of the sizer, and a position in it is the page number used throughout.
// AdjustLayout gives each page the height its buttons need, so the pane scrolls rather than the
// pages. A click comes from the page into OnClickTool, which queues a command to the owner and
// clears the other pages; GetLastClickedTool then finds the selection by scanning the groups.
wxIMPLEMENT_DYNAMIC_CLASS(CMFCToolBoxEx, wxScrolledWindow);

CMFCToolBoxEx::CMFCToolBoxEx() {}

CMFCToolBoxEx::CMFCToolBoxEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, pos, size);
}

CMFCToolBoxEx::~CMFCToolBoxEx() {}

bool CMFCToolBoxEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxScrolledWindow::Create(parent, id, pos, size, wxVSCROLL))
        return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // No horizontal scrolling; vertical steps are 8 pixels.
    SetScrollRate(0, 8);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_SIZE, &CMFCToolBoxEx::OnSize, this);
    return true;
}

bool CMFCToolBoxEx::AddToolsPage(const wchar_t* title, unsigned int bitmapId, int imageWidth,
                                 const std::vector<std::wstring>& labels, wxClassInfo* pageClass,
                                 wxClassInfo* buttonClass)
{
    const wxString name(title ? title : L"");
    CMFCToolBoxPage* page =
        CMFCToolBoxPage::MakePage(this, name, bitmapId, imageWidth, labels, pageClass, buttonClass);
    // The page is made before the header, so a failure leaves no stray title in the pane.
    if (!page)
        return false;
    // A title is shown as written: an '&' in a folder name is no mnemonic.
    auto* header = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(name));
    header->SetFont(header->GetFont().Bold());
    GetSizer()->Add(header, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    GetSizer()->Add(page, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    // The group has to be listed before AdjustLayout, which sizes only the pages in m_Groups. The
    // header and page are child windows of the pane; the group merely points to them.
    m_Groups.push_back({name.ToStdWstring(), header, page});
    // From here on the page reports its clicks to this toolbox and asks it for a new layout when
    // its buttons change.
    page->SetToolBox(this);
    AdjustLayout();
    return true;
}

bool CMFCToolBoxEx::AddToolsPage(const wchar_t* title, unsigned int bitmapId, int imageWidth,
                                 const wchar_t* labels, wxClassInfo* pageClass, wxClassInfo* buttonClass)
{
    return AddToolsPage(title, bitmapId, imageWidth, CMFCToolBoxPage::SplitLabels(labels), pageClass,
                        buttonClass);
}

CMFCToolBoxPage* CMFCToolBoxEx::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_Groups[index].page : nullptr;
}

int CMFCToolBoxEx::GetPageNumber(const CMFCToolBoxPage* page) const
{
    for (std::size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i].page == page)
            return static_cast<int>(i);
    return -1;
}

bool CMFCToolBoxEx::RemoveToolsPage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    // Copied because the erase below drops the entry while its windows are still needed. Later
    // pages move down one number: after removing page 1 of three, page 2 becomes page 1.
    Group group = m_Groups[index];
    m_Groups.erase(m_Groups.begin() + index);
    // The sizer lets go of both windows before they are destroyed.
    GetSizer()->Detach(group.header);
    GetSizer()->Detach(group.page);
    group.header->Destroy();
    group.page->Destroy();
    AdjustLayout();
    return true;
}

void CMFCToolBoxEx::RemoveAllToolsPages()
{
    while (!m_Groups.empty())
        RemoveToolsPage(GetPageCount() - 1);
}

// Returns the first selection found, from the top group down; both the page and the result are -1
// when there is none.
int CMFCToolBoxEx::GetLastClickedTool(int& page) const
{
    for (std::size_t i = 0; i < m_Groups.size(); ++i)
    {
        const int selected = m_Groups[i].page->GetSelected();
        if (selected >= 0)
        {
            page = static_cast<int>(i);
            return selected;
        }
    }
    page = -1;
    return -1;
}

void CMFCToolBoxEx::OnClickTool(int page, int /*button*/)
{
    wxWindow* target = m_pOwner ? m_pOwner : GetParent();
    if (target)
    {
        // The queued command is handled after this method returns, so its receiver already finds
        // the other pages cleared.
        auto* command = new wxCommandEvent(wxEVT_MENU, GetId());
        command->SetEventObject(this);
        wxQueueEvent(target->GetEventHandler(), command);
    }
    for (std::size_t i = 0; i < m_Groups.size(); ++i)
    {
        if (static_cast<int>(i) == page)
            continue;
        m_Groups[i].page->ClearSelection();
    }
}

bool CMFCToolBoxEx::OnShowToolboxMenu(const wxPoint&, CMFCToolBoxPage*, int)
{
    // False tells the page that no menu was shown, and the page then skips the event so that other
    // handlers can get it.
    return false;
}

void CMFCToolBoxEx::AdjustLayout()
{
    if (!GetSizer())
        return;
    // The 4 pixels are the left and right borders of 2 that the sizer puts around each page. The
    // width must match the page's real one, because the number of grid columns, and so the height,
    // depends on it.
    const int width = GetClientSize().x - 4;
    for (Group& group : m_Groups)
    {
        const int height = CMFCToolBoxPage::PageHeight(group.page->GetMode(), group.page->GetButtonCount(),
                                                       width, wxSize(group.page->GetImageList()->GetSize()),
                                                       group.page->GetCharHeight());
        group.page->SetMinSize(wxSize(-1, height));
    }
    GetSizer()->Layout();
    // Refits the scrollable area to the new total height.
    FitInside();
    Refresh(false);
}

void CMFCToolBoxEx::OnSize(wxSizeEvent& event)
{
    event.Skip();
    AdjustLayout();
}
