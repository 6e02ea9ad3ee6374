// Utf16Text: the stream's wide text as UTF-16 code units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZymCore
{

// Code points beyond U+10FFFF and lone surrogates become U+FFFD.
std::vector<uint16_t> EncodeUtf16(const std::wstring& text);
// Unpaired surrogates become U+FFFD.
std::wstring DecodeUtf16(const uint16_t* units, size_t count);

} // namespace ZymCore
