// AXmlName: an element or attribute name in the UTF-8 form the document spells it in, and wide.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ZymCore
{

// Made once (a static beside the reading code, or ZYM_XML_NAME where it is used) so that seeking the
// name in a document is a length check and a byte comparison, without looking at the wide name on
// every lookup.
class AXmlName
{
public:
    AXmlName() = default;
    explicit AXmlName(std::wstring_view name) { Assign(name); }

    void Assign(std::wstring_view name);
    const std::wstring& Wide() const { return m_Wide; }
    const std::string& Utf8() const { return m_Utf8; }
    // Names are short: compared in line, eight bytes at a time (the last word overlapping the one
    // before it), without a call.
    bool Matches(const char* text, std::size_t size) const
    {
        if (size != m_Utf8.size())
            return false;
        const char* const name = m_Utf8.data();
        if (size >= 8)
        {
            for (std::size_t i = 0; i + 8 < size; i += 8)
            {
                if (Word<std::uint64_t>(text + i) != Word<std::uint64_t>(name + i))
                    return false;
            }
            return Word<std::uint64_t>(text + size - 8) == Word<std::uint64_t>(name + size - 8);
        }
        if (size >= 4)
        {
            return Word<std::uint32_t>(text) == Word<std::uint32_t>(name) &&
                   Word<std::uint32_t>(text + size - 4) == Word<std::uint32_t>(name + size - 4);
        }
        for (std::size_t i = 0; i < size; ++i)
        {
            if (text[i] != name[i])
                return false;
        }
        return true;
    }
    // One of 64 bits, from the UTF-8 length and two of the bytes: names with different bits differ.
    std::uint64_t Bit() const { return m_Bit; }
    static std::uint64_t BitOf(const char* text, std::size_t size)
    {
        if (size == 0)
            return BitOf(0, 0, 0);
        return BitOf(size, static_cast<unsigned char>(text[size - 1]),
                     static_cast<unsigned char>(text[size / 2]));
    }
    // The bit of a name of that UTF-8 length whose last and middle bytes are those.
    static std::uint64_t BitOf(std::size_t size, unsigned last, unsigned middle)
    {
        return std::uint64_t(1) << ((size * 5 + last * 3 + middle) & 63);
    }

private:
    template <class T> static T Word(const char* bytes)
    {
        T word;
        std::memcpy(&word, bytes, sizeof(word));
        return word;
    }

    std::wstring m_Wide;
    std::string m_Utf8;
    std::uint64_t m_Bit = 1;
};

} // namespace ZymCore

// The name made once where it is used, for the lifetime of the program, e.g.
// SerializeMember(stream, ZYM_XML_NAME(L"m_Height"), &m_Height): reading then never converts it.
#define ZYM_XML_NAME(text)                                                                                   \
    (                                                                                                        \
        []() -> const ::ZymCore::AXmlName&                                                                   \
        {                                                                                                    \
            static const ::ZymCore::AXmlName s_Name(text);                                                   \
            return s_Name;                                                                                   \
        }())
