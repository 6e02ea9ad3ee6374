// The nil-object check, the input check and the text conversions shared by every API class.
#include "Core/APICheck.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymGeomCore/AKernelBudget.h>

#include <cstring>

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

namespace
{
// What one byte of script text costs once widened (a wide character of four bytes, the string's
// growth while decoding, and the copies the core keeps or logs), at the most.
const std::size_t kBytesPerWidenedByte = 16;

bool FitsBytes(std::size_t length)
{
    if (length > std::size_t(-1) / kBytesPerWidenedByte)
        return ZymCore::AKernelBudget::Affordable(std::size_t(-1));
    return ZymCore::AKernelBudget::Affordable(length * kBytesPerWidenedByte);
}
} // namespace

bool Fits(const char* text)
{
    return !text || !ZymCore::AKernelBudget::Current() || FitsBytes(std::strlen(text));
}

bool Fits(const std::string& text)
{
    return FitsBytes(text.size());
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
