// Wide and UTF-8 text of the XML streams: ASCII is copied directly, the rest goes through AStringUtil.
#include "Serialize/XmlText.h"

#include <ZymCoreStr/AStringUtil.h>

namespace ZymCore
{
namespace XmlText
{

void ToUtf8(std::wstring_view text, std::string& out)
{
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c < 0 || c >= 0x80)
        {
            out = AStringUtil::W2Utf8(std::wstring(text));
            return;
        }
        out[i] = static_cast<char>(c);
    }
}

void ToWide(const char* utf8, std::size_t size, std::wstring& out)
{
    out.resize(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80)
        {
            out = AStringUtil::Utf82W(std::string(utf8, size));
            return;
        }
        out[i] = static_cast<wchar_t>(c);
    }
}

} // namespace XmlText
} // namespace ZymCore
