// CMFCToolBoxEx: the docking toolbox: a scrolled pane of titled groups, each holding one page.
#pragma once

#include <wx/scrolwin.h>

#include <string>
#include <vector>

class CMFCToolBoxPage;
class wxStaticText;

// A click on a page queues wxEVT_MENU with the toolbox's id to the owner window (the parent when
// no owner is set) and clears the other pages' selections; the handler asks GetLastClickedTool.
// Each group is a header with the title above its page; the page is as high as its GetMaxHeight.
class CMFCToolBoxEx : public wxScrolledWindow
{
public:
    CMFCToolBoxEx();
    CMFCToolBoxEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~CMFCToolBoxEx() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // The page and button classes default to CMFCToolBoxPage and CMFCToolBoxButton.
    bool AddToolsPage(const wchar_t* title, unsigned int bitmapId, int imageWidth,
                      const std::vector<std::wstring>& labels, wxClassInfo* pageClass = nullptr,
                      wxClassInfo* buttonClass = nullptr);
    bool AddToolsPage(const wchar_t* title, unsigned int bitmapId, int imageWidth, const wchar_t* labels,
                      wxClassInfo* pageClass = nullptr, wxClassInfo* buttonClass = nullptr);

    int GetPageCount() const { return static_cast<int>(m_Groups.size()); }
    CMFCToolBoxPage* GetPage(int index) const;
    int GetPageNumber(const CMFCToolBoxPage* page) const;
    bool RemoveToolsPage(int index);
    void RemoveAllToolsPages();

    // The selected button of the first page with a selection, and that page; -1 and -1 when none.
    int GetLastClickedTool(int& page) const;

    virtual void OnClickTool(int page, int button);
    virtual bool OnShowToolboxMenu(const wxPoint& point, CMFCToolBoxPage* page, int button);
    virtual bool IsToolBox() const { return true; }

    void AdjustLayout();

    // The window that receives the command (null: the parent).
    void SetOwner(wxWindow* owner) { m_pOwner = owner; }
    wxWindow* GetOwner() const { return m_pOwner; }

private:
    struct Group
    {
        std::wstring title;
        wxStaticText* header;
        CMFCToolBoxPage* page;
    };

    void OnSize(wxSizeEvent& event);

    std::vector<Group> m_Groups;
    wxWindow* m_pOwner = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CMFCToolBoxEx);
};
