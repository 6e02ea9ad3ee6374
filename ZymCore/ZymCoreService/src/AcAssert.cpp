// AcAssert: failed conditions become critical log events.
#include <ZymCoreService/AcAssert.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AStringUtil.h>

namespace ZymCore
{

namespace
{
// Turns a failed condition into a critical log event, or passes its message to the handler of the
// newest Redirect on the same thread. Redirects form a stack per thread through m_pOuter, so they
// must end in reverse order of their making, on the thread that made them.
thread_local AcAssert::Redirect* t_pRedirect = nullptr;
} // namespace

AcAssert::Redirect::Redirect(Handler handler, void* data)
    : m_Handler(handler), m_pData(data), m_pOuter(t_pRedirect)
{
    t_pRedirect = this;
}

AcAssert::Redirect::~Redirect()
{
    t_pRedirect = m_pOuter;
}

bool AcAssert::Assert(bool condition, const std::string& message, const char*, int)
{
    if (condition)
        return condition;
    const Redirect* redirect = t_pRedirect;
    if (redirect && redirect->m_Handler)
    {
        // With this empty redirect on top, an assertion that fails inside the handler is logged
        // instead of calling the handler again.
        const Redirect bare(nullptr, nullptr);
        redirect->m_Handler(message, redirect->m_pData);
    }
    else
        ALogEvent(LOG_CRITICAL, AStringUtil::a2w(message)).Raise();
    return condition;
}

bool AcAssert::Assert(bool condition, const std::wstring& message, const char* file, int line)
{
    if (condition)
        return condition;
    if (t_pRedirect && t_pRedirect->m_Handler)
        return Assert(condition, AStringUtil::w2a(message), file, line);
    ALogEvent(LOG_CRITICAL, message).Raise();
    return condition;
}

} // namespace ZymCore
