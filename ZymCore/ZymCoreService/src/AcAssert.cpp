// AcAssert: failed conditions become critical log events.
#include <ZymCoreService/AcAssert.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>

namespace ZymCore
{

bool AcAssert::Assert(bool condition, const std::string& message, const char*, int)
{
    if (!condition)
        ALogEvent(LOG_CRITICAL, AStringUtil::a2w(message)).Raise();
    return condition;
}

bool AcAssert::Assert(bool condition, const std::wstring& message, const char*, int)
{
    if (!condition)
        ALogEvent(LOG_CRITICAL, message).Raise();
    return condition;
}

} // namespace ZymCore
