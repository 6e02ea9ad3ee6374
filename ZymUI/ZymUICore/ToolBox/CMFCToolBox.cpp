// The tabbed toolbox and its tabbed bar: pages as tabs, row scrolling, clicks to the owner.
#include <ZymUICore/CMFCToolBox.h>
#include <ZymUICore/CMFCToolBoxBar.h>
#include <ZymUICore/CMFCToolBoxPage.h>

#include <wx/button.h>
#include <wx/sizer.h>

// Stacks an up button, a notebook and a down button in one panel, with each tool page as a
// notebook tab. Pages are built by CMFCToolBoxPage::MakePage, given a link back to the toolbox and
// then added to the bar. A click travels from the page to OnClickTool, which queues a menu
// command; its receiver can ask GetLastClickedTool what was hit. Tab changes, new pages and scroll
// steps end in UpdateScrollButtons, which reads the active page's row counts. Create has to
// succeed before the other methods run, since they use the bar and buttons it makes.
wxIMPLEMENT_DYNAMIC_CLASS(CMFCToolBoxBar, wxNotebook);
wxIMPLEMENT_DYNAMIC_CLASS(CMFCToolBox, wxPanel);

CMFCToolBoxBar::CMFCToolBoxBar() {}

CMFCToolBoxBar::CMFCToolBoxBar(CMFCToolBox* toolBox, wxWindowID id)
    : wxNotebook(toolBox, id), m_pToolBox(toolBox)
{
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CMFCToolBoxBar::OnPageChanged, this);
}

void CMFCToolBoxBar::OnPageChanged(wxBookCtrlEvent& event)
{
    // Skipping lets other handlers of the page change run as well.
    event.Skip();
    // Notebook events propagate up through parent windows, so a notebook nested inside a page
    // could also arrive here; only the bar's own events count.
    if (m_pToolBox && event.GetEventObject() == this)
        m_pToolBox->OnActivateTab(event.GetSelection());
}

CMFCToolBox::CMFCToolBox() {}

CMFCToolBox::CMFCToolBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, pos, size);
}

bool CMFCToolBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxPanel::Create(parent, id, pos, size))
        return false;
    m_pUp = new wxButton(this, ScrollUpId, wxString::FromUTF8("\xE2\x96\xB2"), wxDefaultPosition,
                         wxDefaultSize, wxBU_EXACTFIT);
    m_pBar = new CMFCToolBoxBar(this, wxID_ANY);
    m_pDown = new wxButton(this, ScrollDownId, wxString::FromUTF8("\xE2\x96\xBC"), wxDefaultPosition,
                           wxDefaultSize, wxBU_EXACTFIT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pUp, 0, wxEXPAND);
    // Proportion 1 gives the bar all the spare height, while the two buttons keep their own.
    sizer->Add(m_pBar, 1, wxEXPAND);
    sizer->Add(m_pDown, 0, wxEXPAND);
    SetSizer(sizer);
    m_pUp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Scroll(true); });
    m_pDown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Scroll(false); });
    // With no page yet there is no active page, so both buttons start disabled.
    UpdateScrollButtons();
    return true;
}

bool CMFCToolBox::AddToolsPage(const wchar_t* title, unsigned int bitmapId, int imageWidth,
                               const std::vector<std::wstring>& labels, wxClassInfo* pageClass,
                               wxClassInfo* buttonClass)
{
    const wxString name(title ? title : L"");
    CMFCToolBoxPage* page =
        CMFCToolBoxPage::MakePage(m_pBar, name, bitmapId, imageWidth, labels, pageClass, buttonClass);
    if (!page)
        return false;
    page->SetTabbedToolBox(this);
    m_pBar->AddPage(page, name);
    // The buttons are placed once the page is in the bar, and this also counts the rows below,
    // which the scroll button update then reads.
    page->ReposButtons();
    UpdateScrollButtons();
    return true;
}

bool CMFCToolBox::AddToolsPage(const wchar_t* title, unsigned int bitmapId, int imageWidth,
                               const wchar_t* labels, wxClassInfo* pageClass, wxClassInfo* buttonClass)
{
    return AddToolsPage(title, bitmapId, imageWidth, CMFCToolBoxPage::SplitLabels(labels), pageClass,
                        buttonClass);
}

int CMFCToolBox::GetPageCount() const
{
    return static_cast<int>(m_pBar->GetPageCount());
}

CMFCToolBoxPage* CMFCToolBox::GetPage(int index) const
{
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    // Null also comes back for a tab whose window is not a CMFCToolBoxPage.
    return dynamic_cast<CMFCToolBoxPage*>(m_pBar->GetPage(index));
}

int CMFCToolBox::GetPageNumber(const CMFCToolBoxPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i) == page)
            return i;
    return -1;
}

CMFCToolBoxPage* CMFCToolBox::ActivePage() const
{
    return GetPage(m_pBar->GetSelection());
}

// Looks at the active tab only: a selection left on another tab is not reported. Both the page and
// the result are -1 when nothing is selected.
int CMFCToolBox::GetLastClickedTool(int& page) const
{
    CMFCToolBoxPage* active = ActivePage();
    if (active && active->GetSelected() >= 0)
    {
        page = GetPageNumber(active);
        return active->GetSelected();
    }
    page = -1;
    return -1;
}

void CMFCToolBox::OnClickTool(CMFCToolBoxPage*, int)
{
    wxWindow* target = m_pOwner ? m_pOwner : GetParent();
    if (!target)
        return;
    // The command carries the toolbox's own id, not the button's. wxQueueEvent takes ownership of
    // it and delivers it later, after the mouse handler has finished.
    auto* command = new wxCommandEvent(wxEVT_MENU, GetId());
    command->SetEventObject(this);
    wxQueueEvent(target->GetEventHandler(), command);
}

void CMFCToolBox::Scroll(bool up)
{
    CMFCToolBoxPage* page = ActivePage();
    if (!page)
        return;
    // Moves one row at a time, and only while a row is hidden on that side. SetRowOffset recounts
    // the rows below, so the buttons are updated after it.
    if (up && page->GetRowOffset() >= 1)
        page->SetRowOffset(page->GetRowOffset() - 1);
    else if (!up && page->GetRowsBelow() >= 1)
        page->SetRowOffset(page->GetRowOffset() + 1);
    UpdateScrollButtons();
}

void CMFCToolBox::OnActivateTab(int)
{
    UpdateScrollButtons();
}

void CMFCToolBox::UpdateScrollButtons()
{
    CMFCToolBoxPage* page = ActivePage();
    m_pUp->Enable(page && page->GetRowOffset() >= 1);
    m_pDown->Enable(page && page->GetRowsBelow() >= 1);
}
