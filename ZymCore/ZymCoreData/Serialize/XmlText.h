// Conversions between the wide text of the streams and the UTF-8 text of the document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ZymCore
{
namespace XmlText
{

// Replaces out with the UTF-8 form of text (AStringUtil::W2Utf8, with a fast path for ASCII).
void ToUtf8(std::wstring_view text, std::string& out);
// Replaces out with the wide form of size bytes of UTF-8 (AStringUtil::Utf82W, with a fast path
// for ASCII).
void ToWide(const char* utf8, std::size_t size, std::wstring& out);

} // namespace XmlText
} // namespace ZymCore
