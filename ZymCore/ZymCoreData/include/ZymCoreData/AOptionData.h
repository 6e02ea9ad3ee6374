// AOptionData: an enumerated choice of (value, label) items with the index of the chosen one.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace ZymCore
{

class AOptionData
{
public:
    typedef std::pair<int, std::wstring> Item;

    AOptionData();
    AOptionData(const AOptionData& other);
    AOptionData& operator=(const AOptionData& other);
    ~AOptionData();

    // Appends a choice; the chosen index does not change.
    void AddItem(int value, const std::wstring& label);
    // Throws std::runtime_error("Index is out of boundary!") and keeps the index when the index
    // is not that of an item.
    void SetCurItem(int index);
    int GetCurItem() const { return m_CurItem; }
    const std::vector<Item>& GetItems() const { return m_Items; }

    // Same chosen index and the same number of items; values and labels are not compared.
    bool IsEqual(const AOptionData& other) const;

    friend std::wostream& operator<<(std::wostream& out, const AOptionData& option);
    friend std::wistream& operator>>(std::wistream& in, AOptionData& option);

private:
    std::vector<Item> m_Items;
    int m_CurItem;
};

// Text form: "<chosen> <count>" then " <value> <label>" per item. Reading appends the items read
// to those already present and stops at the first item that does not read; a negative count
// logs "Size is less than zero" and reads no item.
std::wostream& operator<<(std::wostream& out, const AOptionData& option);
std::wistream& operator>>(std::wistream& in, AOptionData& option);

} // namespace ZymCore
