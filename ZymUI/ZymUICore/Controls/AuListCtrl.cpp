// AuListCtrl: the virtual list's row texts and its filtering search.
#include <ZymUICore/AuListCtrl.h>

#include <algorithm>
#include <cwctype>

wxIMPLEMENT_DYNAMIC_CLASS(AuListCtrl, wxListCtrl);

namespace
{

// Ordinal by code point after case folding of each character.
bool LessNoCase(const std::wstring& a, const std::wstring& b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](wchar_t x, wchar_t y)
        { return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y)); });
}

} // namespace

AuListCtrl::AuListCtrl() {}

AuListCtrl::AuListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool AuListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // Whole rows select and the list draws without flicker; the owner-data mode is the owner's style.
    if (!wxListCtrl::Create(parent, id, pos, size, style))
        return false;
    SetDoubleBuffered(true);
    return true;
}

void AuListCtrl::Search(const std::wstring& text)
{
    if (text == m_Filter)
        return;
    size_t count = m_Items.size();
    if (text.compare(0, m_Filter.size(), m_Filter) == 0)
    {
        const long shown = GetItemCount();
        if (shown <= 0)
            return;
        count = std::min(count, static_cast<size_t>(shown));
    }
    // Matches gather at the front; a miss trades places with the last candidate, which is tested next.
    size_t matches = 0;
    while (matches < count)
    {
        if (m_Items[matches].m_Text.find(text) != std::wstring::npos)
            ++matches;
        else
            std::swap(m_Items[matches], m_Items[--count]);
    }
    if (matches >= 2)
        std::sort(m_Items.begin(), m_Items.begin() + matches,
                  [](const AItem& a, const AItem& b) { return LessNoCase(a.m_Text, b.m_Text); });
    SetItemCount(static_cast<long>(matches));
    m_Filter = text;
    Refresh();
}

wxString AuListCtrl::OnGetItemText(long item, long /*column*/) const
{
    if (item < 0 || static_cast<size_t>(item) >= m_Items.size())
        return wxString();
    return wxString(m_Items[static_cast<size_t>(item)].m_Text);
}
