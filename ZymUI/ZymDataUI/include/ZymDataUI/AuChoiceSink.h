// AuChoiceSink: where a product type puts the entries of a choice control (text and item data).
#pragma once

#include <string>

class wxItemContainer;

namespace ZymCore
{

// Product types fill combo boxes through this interface, so they can be tested without a window.
class AuChoiceSink
{
public:
    virtual ~AuChoiceSink();
    // Adds one entry at the end.
    virtual void Append(const std::wstring& text, long data) = 0;
};

// The wx form over a choice, combo box or list box. The entries carry their data as untyped client
// data, so the container must not hold typed client objects.
class AuItemContainerSink : public AuChoiceSink
{
public:
    explicit AuItemContainerSink(wxItemContainer& items) : m_Items(items) {}
    void Append(const std::wstring& text, long data) override;

    // The data of the entry at the index, as Append stored it.
    static long GetData(const wxItemContainer& items, unsigned int index);

private:
    wxItemContainer& m_Items;
};

} // namespace ZymCore
