// AuSearchEditBox: the box's button, its place over the box and its images.
#include <ZymUICore/AuSearchEditBox.h>

#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AuResource.h>
#include <ZymUICore/AuResourceManager.h>

#include <wx/bmpbuttn.h>

// Lays a square button over the right end of a text box and empties the box when it is clicked.
// Create makes the native control first and the button after it; later size and show calls go
// through overrides that carry the button along. The button pointer is null before that and again
// once the button is destroyed, so methods using it test it first.
wxIMPLEMENT_DYNAMIC_CLASS(AuSearchEditBox, wxTextCtrl);

using namespace ZymCore;

AuSearchEditBox::AuSearchEditBox() : m_pButton(nullptr) {}

AuSearchEditBox::AuSearchEditBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                 const wxSize& size, long style)
    : m_pButton(nullptr)
{
    Create(parent, id, value, pos, size, style);
}

AuSearchEditBox::~AuSearchEditBox()
{
    // The parent may destroy the button first; the destroy handler has then cleared the pointer,
    // so it is not destroyed twice.
    if (m_pButton != nullptr)
        m_pButton->Destroy();
}

bool AuSearchEditBox::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                             const wxSize& size, long style)
{
    if (!wxTextCtrl::Create(parent, id, value, pos, size, style))
        return false;
    CreateButton();
    return true;
}

// A native text box holds no child windows here, so the button is the box's sibling, made after it
// so that it lies above it.
void AuSearchEditBox::CreateButton()
{
    if (m_pButton != nullptr || GetParent() == nullptr)
        return;
    m_pButton = new wxBitmapButton(GetParent(), IdSearchButton, wxBitmapBundle(), wxDefaultPosition,
                                   wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    m_pButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); });
    m_pButton->Bind(wxEVT_DESTROY,
                    [this](wxWindowDestroyEvent& event)
                    {
                        event.Skip();
                        if (event.GetEventObject() == m_pButton)
                            m_pButton = nullptr;
                    });
    SetButtonImage(ImageSearch);
    PlaceButton();
    // A sibling does not follow the box's visibility, so it is copied here and in Show.
    m_pButton->Show(IsShown());
}

void AuSearchEditBox::PlaceButton()
{
    if (m_pButton == nullptr)
        return;
    const wxRect box = GetRect();
    const int side = box.GetHeight();
    // GetRight is the last pixel inside the box: with x 10, width 200 and height 24 it is 209, so
    // the button spans 186 to 209.
    m_pButton->SetSize(box.GetRight() + 1 - side, box.GetTop(), side, side);
    m_pButton->Refresh();
}

void AuSearchEditBox::SetButtonImage(unsigned int id)
{
    if (m_pButton == nullptr)
        return;
    ASwitchRes resources(AuResourceManager::Instance().GetResourceHandler());
    m_pButton->SetBitmapLabel(AuResource::LoadIcon(id, 16));
    m_pButton->Refresh();
}

void AuSearchEditBox::UpdateUI()
{
    SetButtonImage(IsEmpty() ? ImageSearch : ImageClear);
}

void AuSearchEditBox::OnSearch()
{
    Clear();
    Refresh();
}

bool AuSearchEditBox::Show(bool show)
{
    if (m_pButton != nullptr)
        m_pButton->Show(show);
    return wxTextCtrl::Show(show);
}

// Sizing can happen while the native control is still being created; PlaceButton then finds no
// button and returns.
void AuSearchEditBox::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxTextCtrl::DoSetSize(x, y, width, height, sizeFlags);
    PlaceButton();
}
