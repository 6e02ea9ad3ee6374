// The nil-object check, the input check and the text conversions shared by every API class.
#include "Core/APICheck.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>

namespace Zymora
{
namespace API
{
namespace Detail
{

bool CheckHeld(bool held, const char* method, const char* source, int line)
{
    if (held)
        return true;
    return ZymCore::AcAssert::Assert(
        false, std::string("Attempt to call nil object in Zymora::API::") + method, source, line);
}

bool Check(bool ok, const char* message, const char* source, int line)
{
    return ZymCore::AcAssert::Assert(ok, std::string(message), source, line);
}

std::wstring Wide(const char* text)
{
    return text ? ZymCore::AStringUtil::a2w(text) : std::wstring();
}

std::wstring Wide(const std::string& text)
{
    return ZymCore::AStringUtil::a2w(text);
}

std::string Narrow(const std::wstring& text)
{
    return ZymCore::AStringUtil::w2a(text);
}

} // namespace Detail
} // namespace API
} // namespace Zymora
