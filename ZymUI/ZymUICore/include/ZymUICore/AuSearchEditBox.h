// AuSearchEditBox: a text box with a search/clear button at its right end.
#pragma once

#include <wx/textctrl.h>

class wxBitmapButton;

// The button (id IdSearchButton) is made with the box and lies over the box's right end as a square
// of the box's height; it is shown, hidden, moved and destroyed with the box. It shows image 5031 of
// the UI resource library until UpdateUI says otherwise; a click empties the box. UI thread only.
class AuSearchEditBox : public wxTextCtrl
{
public:
    enum
    {
        IdSearchButton = 1000,
        ImageSearch = 5031,
        ImageClear = 5032
    };

    AuSearchEditBox();
    AuSearchEditBox(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = 0);
    ~AuSearchEditBox() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // The button shows 5031 while the box is empty and 5032 while it holds text. The box never calls
    // it itself: the owner decides when (on every text change, say).
    void UpdateUI();
    // The button's click: empties the box. The image stays until the next UpdateUI.
    void OnSearch();

    wxBitmapButton* GetSearchButton() const { return m_pButton; }

    bool Show(bool show = true) override;

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void CreateButton();
    void PlaceButton();
    void SetButtonImage(unsigned int id);

    wxBitmapButton* m_pButton;

    wxDECLARE_DYNAMIC_CLASS(AuSearchEditBox);
};
