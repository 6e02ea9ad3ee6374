// Wide and UTF-8 text of the XML streams: ASCII is copied directly, the rest goes through AStringUtil.
#include "Serialize/XmlText.h"

#include <ZymCoreStr/AStringUtil.h>

#include <cstdint>

namespace ZymCore
{
namespace XmlText
{

void ToUtf8(std::wstring_view text, std::string& out)
{
    // Any character outside ASCII (negative ones included) sets a bit above the seventh.
    std::uint32_t bits = 0;
    for (const wchar_t c : text)
        bits |= static_cast<std::uint32_t>(c);
    if (bits >= 0x80)
    {
        out = AStringUtil::W2Utf8(std::wstring(text));
        return;
    }
    out.resize(text.size());
    char* const target = &out[0];
    for (std::size_t i = 0; i < text.size(); ++i)
        target[i] = static_cast<char>(text[i]);
}

void ToWide(const char* utf8, std::size_t size, std::wstring& out)
{
    unsigned char bits = 0;
    for (std::size_t i = 0; i < size; ++i)
        bits |= static_cast<unsigned char>(utf8[i]);
    if (bits >= 0x80)
    {
        out = AStringUtil::Utf82W(std::string(utf8, size));
        return;
    }
    out.resize(size);
    wchar_t* const target = &out[0];
    for (std::size_t i = 0; i < size; ++i)
        target[i] = static_cast<wchar_t>(static_cast<unsigned char>(utf8[i]));
}

} // namespace XmlText
} // namespace ZymCore
