// AScriptText: the text a script hands the host, as the host keeps, logs and shows it.
#pragma once

#include <ZymCoreStr/AStringUtil.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace ZymCore
{

// A script's string holds any bytes, zero bytes among them, and has a length of its own: the host takes
// all of it, by that length, never up to a zero byte. A zero byte becomes U+FFFD, as bytes that are not
// UTF-8 do once widened, so that no reader that stops at a zero byte (a C string, a list box) cuts
// what follows.
class AScriptText
{
public:
    // What a zero byte becomes: U+FFFD in UTF-8.
    static constexpr const char* ZeroByte = "\xEF\xBF\xBD";

    // The `size` bytes at `text` as wide text (AStringUtil::Utf82W), each zero byte as U+FFFD.
    static std::wstring Wide(const char* text, std::size_t size)
    {
        std::wstring wide = AStringUtil::Utf82W(std::string(text, size));
        // Text without a zero byte, nearly every one, is not walked again.
        if (std::memchr(text, 0, size))
            for (wchar_t& c : wide)
                if (c == L'\0')
                    c = L'\uFFFD';
        return wide;
    }
};

} // namespace ZymCore
