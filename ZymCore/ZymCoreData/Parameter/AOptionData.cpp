// AOptionData: choices, the chosen index, and the text form.
#include <ZymCoreData/AOptionData.h>

#include <ZymCoreService/AcAssert.h>

#include <istream>
#include <locale>
#include <ostream>
#include <stdexcept>

namespace ZymCore
{

// Keeps a list of value and label pairs with the index of the chosen one, and turns both into text
// and back. The index starts at 0 even while the list is empty, and SetCurItem moves it only
// within the items already added, so items come first.
AOptionData::AOptionData() : m_CurItem(0) {}
AOptionData::AOptionData(const AOptionData& other) = default;
AOptionData& AOptionData::operator=(const AOptionData& other) = default;
AOptionData::~AOptionData() {}

void AOptionData::AddItem(int value, const std::wstring& label)
{
    m_Items.emplace_back(value, label);
}

void AOptionData::SetCurItem(int index)
{
    // With three items, 0 to 2 pass; -1 and 3 throw and leave the choice as it was.
    if (index < 0 || static_cast<size_t>(index) >= m_Items.size())
        throw std::runtime_error("Index is out of boundary!");
    m_CurItem = index;
}

bool AOptionData::IsEqual(const AOptionData& other) const
{
    return m_CurItem == other.m_CurItem && m_Items.size() == other.m_Items.size();
}

std::wostream& operator<<(std::wostream& out, const AOptionData& option)
{
    // Items (5, a) and (7, b) with the second chosen give "1 2 5 a 7 b".
    out << option.m_CurItem << L' ' << static_cast<int>(option.m_Items.size());
    for (const AOptionData::Item& item : option.m_Items)
        out << L' ' << item.first << L' ' << item.second;
    return out;
}

std::wistream& operator>>(std::wistream& in, AOptionData& option)
{
    int count = 0;
    in >> option.m_CurItem >> count;
    if (!in)
        return in;
    if (!AcAssert::Assert(count >= 0, "Size is less than zero", __FILE__, __LINE__))
        return in;
    for (int i = 0; i < count; ++i)
    {
        AOptionData::Item item;
        if (!(in >> item.first >> item.second))
            break;
        option.m_Items.push_back(item);
    }
    return in;
}

} // namespace ZymCore
