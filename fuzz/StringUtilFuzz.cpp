// Fuzz target of the text conversions: UTF-8, Big5 and GBK bytes, and wide text of any code units.
#include "FuzzSupport.h"

#include <ZymCoreStr/AStringUtil.h>

#include <iconv.h>

#include <cstring>
#include <vector>

using ZymCore::AStringUtil;

namespace
{

bool IsScalarValue(wchar_t c)
{
    const unsigned long v = static_cast<unsigned int>(c);
    return v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF);
}

bool AllScalarValues(const std::wstring& text)
{
    for (wchar_t c : text)
    {
        if (!IsScalarValue(c))
            return false;
    }
    return true;
}

// Decoding gives Unicode scalar values only, and what was decoded survives a round trip.
void CheckUtf8(const std::string& bytes)
{
    const std::wstring wide = AStringUtil::Utf82W(bytes);
    if (!AllScalarValues(wide))
        ZymFuzz::Fail("UTF-8 decodes to Unicode scalar values");
    if (wide.size() > bytes.size())
        ZymFuzz::Fail("UTF-8 decodes to at most one character per byte");
    if (AStringUtil::Utf82W(AStringUtil::W2Utf8(wide)) != wide)
        ZymFuzz::Fail("decoded UTF-8 survives a round trip");
    if (AStringUtil::a2w(bytes) != wide)
        ZymFuzz::Fail("the ANSI code page is UTF-8");
}

// Any code units encode; what is not a scalar value becomes U+FFFD, and the rest survives.
void CheckWide(const std::wstring& wide)
{
    std::wstring expected = wide;
    for (wchar_t& c : expected)
    {
        if (!IsScalarValue(c))
            c = 0xFFFD;
    }
    const std::string utf8 = AStringUtil::W2Utf8(wide);
    if (AStringUtil::Utf82W(utf8) != expected)
        ZymFuzz::Fail("wide text survives UTF-8 but for non-scalar values");
    if (AStringUtil::w2a(wide) != utf8)
        ZymFuzz::Fail("the ANSI code page is UTF-8");
}

// Decoding a code page never fails; what it gives encodes back to text that decodes the same.
void CheckCodePage(const std::string& bytes, std::wstring (*decode)(const std::string&),
                   std::string (*encode)(const std::wstring&))
{
    const std::wstring wide = decode(bytes);
    if (decode(encode(wide)) != wide)
        ZymFuzz::Fail("decoded code-page text survives a round trip");
}

// The C library loads a code page's converter when a conversion opens and unloads it when the last
// one closes, which would make every input load and unload two shared objects. One open conversion
// per code page for the whole run keeps them loaded; what is tested is unchanged.
const struct KeepConvertersLoaded
{
    KeepConvertersLoaded()
    {
        for (const char* name : {"CP950", "BIG5", "CP936", "GBK"})
        {
            converters.push_back(::iconv_open("WCHAR_T", name));
            converters.push_back(::iconv_open(name, "WCHAR_T"));
        }
    }
    ~KeepConvertersLoaded()
    {
        for (iconv_t converter : converters)
        {
            if (converter != reinterpret_cast<iconv_t>(-1))
                ::iconv_close(converter);
        }
    }
    std::vector<iconv_t> converters;
} s_KeepConvertersLoaded;

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    const std::wstring mixed = L"Length \u00e9\u00fc \u4e2d\u6587 \u7e41\u9ad4 \U0001F600 <&>";
    WriteSeed(folder, "utf8", AStringUtil::W2Utf8(mixed));
    WriteSeed(folder, "big5", AStringUtil::W2Big5(L"\u7e41\u9ad4\u4e2d\u6587 Big5 text"));
    WriteSeed(folder, "gbk", AStringUtil::W2Gbk(L"\u7b80\u4f53\u4e2d\u6587 GBK text"));
    const std::wstring units = mixed + wchar_t(0xD800) + wchar_t(0x110000);
    WriteSeed(folder, "wide",
              std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(wchar_t)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckUtf8(bytes);
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    if (!wide.empty())
        std::memcpy(&wide[0], data, wide.size() * sizeof(wchar_t));
    CheckWide(wide);
    CheckCodePage(bytes, &AStringUtil::Big52W, &AStringUtil::W2Big5);
    CheckCodePage(bytes, &AStringUtil::Gbk2W, &AStringUtil::W2Gbk);
    AStringUtil::W2Big5(wide);
    AStringUtil::W2Gbk(wide);
    return 0;
}
