// Code-page conversions: UTF-8 by hand, Big5 and GBK through iconv.
#include <ZymCoreStr/AStringUtil.h>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <initializer_list>
#include <vector>

namespace ZymCore
{
namespace
{

// Converts between wide and narrow text by two routes: UTF-8 is encoded and decoded directly,
// while Big5 and GBK go through iconv. Both work by the source's length and put a substitute where
// a character cannot be converted, then carry on with the rest. For the code pages, OpenConverter
// picks a converter and RunIconv uses it and closes it, so a descriptor lives for one conversion
// only. The public methods just choose the route and the code page names.
const wchar_t kReplacement = 0xFFFD;

bool IsScalarValue(unsigned long c)
{
    // The range D800 to DFFF is reserved for UTF-16 surrogates and has no valid UTF-8 form.
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void AppendUtf8(std::string& out, unsigned long c)
{
    // Done before the length is chosen, so a bad value is written as the three bytes of U+FFFD.
    if (!IsScalarValue(c))
        c = kReplacement;
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        // U+00FC gives C3 BC: the upper bits 3 go into the lead byte and the low six bits 3C into
        // the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        // U+4E2D gives E4 B8 AD: 4 from the top four bits, then 38 and 2D, each with 0x80 added.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string EncodeUtf8(const std::wstring& src)
{
    std::string out;
    out.reserve(src.size());
    // Going through unsigned int keeps a negative wchar_t within 32 bits; it becomes a value past
    // 0x10FFFF and is replaced.
    for (wchar_t ch : src)
        AppendUtf8(out, static_cast<unsigned long>(static_cast<unsigned int>(ch)));
    return out;
}

// Decodes UTF-8; each maximal ill-formed subsequence becomes one U+FFFD.
std::wstring DecodeUtf8(const std::string& src)
{
    std::wstring out;
    out.reserve(src.size());
    const auto* p = reinterpret_cast<const unsigned char*>(src.data());
    const size_t n = src.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned char b = p[i];
        if (b < 0x80)
        {
            out += static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        int extra = 0;
        unsigned long c = 0;
        // Bounds for the first continuation byte only; some lead bytes narrow them below, and
        // later bytes use the full 80 to BF.
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 are left out because they could only begin overlong forms of characters below
        // 0x80.
        if (b >= 0xC2 && b <= 0xDF)
        {
            extra = 1;
            c = b & 0x1F;
        }
        else if (b >= 0xE0 && b <= 0xEF)
        {
            extra = 2;
            c = b & 0x0F;
            // After E0, a byte below A0 would be an overlong form; after ED, one above 9F would
            // encode a surrogate.
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            extra = 3;
            c = b & 0x07;
            // After F0, a byte below 90 would encode a value under 0x10000; after F4, one above 8F
            // would pass 0x10FFFF.
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        }
        else
        {
            // A continuation byte with no lead, or a byte that can never be a lead, is replaced
            // alone.
            out += kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j)
        {
            const unsigned char lower = (k == 0) ? lo : 0x80;
            const unsigned char upper = (k == 0) ? hi : 0xBF;
            if (j >= n || p[j] < lower || p[j] > upper)
            {
                ok = false;
                break;
            }
            c = (c << 6) | (p[j] & 0x3F);
        }
        out += ok ? static_cast<wchar_t>(c) : kReplacement;
        // On failure j is at the offending byte, which has not been used. E4 B8 41 therefore gives
        // U+FFFD and then 'A', not one replacement that swallows the letter.
        i = j;
    }
    return out;
}

// Opens the first converter the system knows between wide text and one of the code page's names.
iconv_t OpenConverter(std::initializer_list<const char*> names, bool toWide)
{
    for (const char* name : names)
    {
        // iconv_open takes the target encoding first and the source second.
        iconv_t cd = toWide ? ::iconv_open("WCHAR_T", name) : ::iconv_open(name, "WCHAR_T");
        if (cd != reinterpret_cast<iconv_t>(-1))
            return cd;
    }
    return reinterpret_cast<iconv_t>(-1);
}

// Runs iconv over the whole input. An input unit that cannot be converted is skipped by
// `skipBytes` and `substitute` (the target's default character, already encoded) is emitted.
template <typename Out>
Out RunIconv(iconv_t cd, const char* in, size_t inBytes, size_t skipBytes, const Out& substitute)
{
    using Unit = typename Out::value_type;
    Out out;
    if (cd == reinterpret_cast<iconv_t>(-1))
    {
        // No converter on this system: every character is unrepresentable.
        for (size_t i = 0; i < inBytes / skipBytes; ++i)
            out += substitute;
        return out;
    }
    // The extra 16 bytes leave room for at least one character even for tiny input, so a round
    // that ends in E2BIG has still made progress.
    std::vector<char> buffer(inBytes * 2 + 16);
    char* src = const_cast<char*>(in);
    size_t srcLeft = inBytes;
    while (srcLeft > 0)
    {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        const size_t rc = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Saved at once, because the append below may allocate and change errno.
        const int err = errno;
        // What was converted before a stop is kept, whether the call succeeded or not.
        out.append(reinterpret_cast<const Unit*>(buffer.data()), (buffer.size() - dstLeft) / sizeof(Unit));
        if (rc != static_cast<size_t>(-1))
            break;
        // Only the output buffer was full. iconv has moved src past what it converted, so the next
        // round continues from there with the buffer empty again.
        if (err == E2BIG)
            continue;
        // EILSEQ or EINVAL (a sequence cut short at the end): replace one unit and go on.
        out += substitute;
        // One wide character or one narrow byte, limited to what is left. For GBK "ab" followed by
        // a lone D6, "ab" is converted, '?' stands for D6, and skipping one byte ends the loop.
        const size_t skip = std::min(skipBytes, srcLeft);
        src += skip;
        srcLeft -= skip;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    ::iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(reinterpret_cast<const Unit*>(buffer.data()), (buffer.size() - dstLeft) / sizeof(Unit));
    ::iconv_close(cd);
    return out;
}

std::string WideToCodePage(const std::wstring& src, std::initializer_list<const char*> names)
{
    if (src.empty())
        return std::string();
    // Skipping a whole wchar_t keeps the input aligned and gives one '?' for each character the
    // code page lacks.
    return RunIconv<std::string>(OpenConverter(names, false), reinterpret_cast<const char*>(src.data()),
                                 src.size() * sizeof(wchar_t), sizeof(wchar_t), std::string("?"));
}

std::wstring CodePageToWide(const std::string& src, std::initializer_list<const char*> names)
{
    if (src.empty())
        return std::wstring();
    // Skipping a single byte lets a valid character right after a bad lead byte still be
    // recognised.
    return RunIconv<std::wstring>(OpenConverter(names, true), src.data(), src.size(), 1, std::wstring(L"?"));
}

} // namespace

std::string AStringUtil::w2a(const std::wstring& src)
{
    return EncodeUtf8(src);
}

std::wstring AStringUtil::a2w(const std::string& src)
{
    return DecodeUtf8(src);
}

std::string AStringUtil::W2Utf8(const std::wstring& src)
{
    return EncodeUtf8(src);
}

std::wstring AStringUtil::Utf82W(const std::string& src)
{
    return DecodeUtf8(src);
}

std::string AStringUtil::W2Big5(const std::wstring& src)
{
    // The names are tried in order; the second is used only when the system does not know the
    // first.
    return WideToCodePage(src, {"CP950", "BIG5"});
}

std::wstring AStringUtil::Big52W(const std::string& src)
{
    return CodePageToWide(src, {"CP950", "BIG5"});
}

std::string AStringUtil::W2Gbk(const std::wstring& src)
{
    return WideToCodePage(src, {"CP936", "GBK"});
}

std::wstring AStringUtil::Gbk2W(const std::string& src)
{
    return CodePageToWide(src, {"CP936", "GBK"});
}

} // namespace ZymCore
