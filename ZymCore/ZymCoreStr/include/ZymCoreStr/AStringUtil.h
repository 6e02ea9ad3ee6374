// AStringUtil: conversions between wide text and the narrow text of four code pages.
#pragma once

#include <string>

namespace ZymCore
{

// Wide strings hold one code point per wchar_t. Every conversion is bounded by the source's
// length (embedded NULs are converted in place), never throws, and never truncates: a character
// the target cannot represent becomes the target's default character ('?' for narrow code pages,
// U+FFFD for malformed UTF-8 input or for code points that are not Unicode scalar values).
// The "ANSI code page" is UTF-8 on this platform.
class AStringUtil
{
public:
    AStringUtil& operator=(const AStringUtil&) { return *this; }

    static std::string w2a(const std::wstring& src);
    static std::wstring a2w(const std::string& src);

    static std::string W2Utf8(const std::wstring& src);
    static std::wstring Utf82W(const std::string& src);

    // Big5 (code page 950) and GBK (code page 936).
    static std::string W2Big5(const std::wstring& src);
    static std::wstring Big52W(const std::string& src);
    static std::string W2Gbk(const std::wstring& src);
    static std::wstring Gbk2W(const std::string& src);
};

} // namespace ZymCore
