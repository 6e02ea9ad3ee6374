// CMFCToolBox: the tabbed toolbox: the same pages as tabs, with buttons that scroll the active page by rows.
#pragma once

#include <wx/panel.h>

#include <string>
#include <vector>

class CMFCToolBoxBar;
class CMFCToolBoxPage;
class wxButton;

// The up button moves the active page's rows down by one row and is enabled while rows lie above;
// the down button the reverse, enabled while rows lie below. A click queues wxEVT_MENU with the
// toolbox's id to the owner (else the parent) and leaves the other pages as they are.
class CMFCToolBox : public wxPanel
{
public:
    enum
    {
        ScrollUpId = 1,
        ScrollDownId = 2
    };

    CMFCToolBox();
    CMFCToolBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    bool AddToolsPage(const wchar_t* title, unsigned int bitmapId, int imageWidth,
                      const std::vector<std::wstring>& labels, wxClassInfo* pageClass = nullptr,
                      wxClassInfo* buttonClass = nullptr);
    bool AddToolsPage(const wchar_t* title, unsigned int bitmapId, int imageWidth, const wchar_t* labels,
                      wxClassInfo* pageClass = nullptr, wxClassInfo* buttonClass = nullptr);

    int GetPageCount() const;
    CMFCToolBoxPage* GetPage(int index) const;
    int GetPageNumber(const CMFCToolBoxPage* page) const;
    CMFCToolBoxBar* GetBar() const { return m_pBar; }
    wxButton* GetScrollButton(bool up) const { return up ? m_pUp : m_pDown; }

    // The selected button of the active page, and that page; -1 and -1 when none.
    int GetLastClickedTool(int& page) const;

    virtual void OnClickTool(CMFCToolBoxPage* page, int button);
    // Moves the active page's rows by one (up: towards the first row).
    void Scroll(bool up);
    void OnActivateTab(int index);
    void UpdateScrollButtons();

    void SetOwner(wxWindow* owner) { m_pOwner = owner; }

private:
    CMFCToolBoxPage* ActivePage() const;

    CMFCToolBoxBar* m_pBar = nullptr;
    wxButton* m_pUp = nullptr;
    wxButton* m_pDown = nullptr;
    wxWindow* m_pOwner = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CMFCToolBox);
};
