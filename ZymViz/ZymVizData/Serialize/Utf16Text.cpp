// Utf16Text: conversion between UTF-32 wide strings and UTF-16 code units.
#include "Utf16Text.h"

namespace ZymCore
{
namespace
{

// Converts wide strings, one code point per element, to 16-bit units and back. Neither direction
// reports an error: what cannot be encoded or paired becomes one replacement character.
const uint16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::vector<uint16_t> EncodeUtf16(const std::wstring& text)
{
    std::vector<uint16_t> units;
    units.reserve(text.size());
    for (const wchar_t ch : text)
    {
        const uint32_t code = static_cast<uint32_t>(ch);
        if (code < 0x10000)
            units.push_back(IsHighSurrogate(code) || IsLowSurrogate(code) ? kReplacement
                                                                          : static_cast<uint16_t>(code));
        else if (code <= 0x10FFFF)
        {
            // U+1F600 gives the offset 0xF600: its upper bits 0x3D make 0xD83D and its low ten
            // bits 0x200 make 0xDE00.
            const uint32_t offset = code - 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (offset & 0x3FF)));
        }
        else
            units.push_back(kReplacement);
    }
    return units;
}

std::wstring DecodeUtf16(const uint16_t* units, size_t count)
{
    std::wstring text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t unit = units[i];
        // The bound is tested before the next unit is read, so a high surrogate in last place
        // falls through to the replacement branch.
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1]))
        {
            text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            // Skips the low half just used, which would otherwise add a replacement character.
            ++i;
        }
        else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
            text.push_back(static_cast<wchar_t>(kReplacement));
        else
            text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

} // namespace ZymCore
