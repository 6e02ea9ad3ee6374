// The nil-object check, the input check and the text conversions shared by every API class.
#include "Core/APICheck.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymoraFoundation/ScriptCallSite.h>

#include <cstring>

namespace Zymora
{
namespace API
{

namespace
{

// The run calling the API on this thread, innermost first.
thread_local ScriptCallSite* t_pCurrent = nullptr;

} // namespace

struct ScriptCallSite::Below
{
    ZymCore::AcAssert::Redirect redirect;
};

ScriptCallSite::ScriptCallSite(Locate locate, Name operation)
    : m_Locate(std::move(locate)), m_Operation(std::move(operation)), m_Failed(false), m_pOuter(t_pCurrent),
      m_pBelow(new Below{{&ScriptCallSite::ReportBelow, this}})
{
    t_pCurrent = this;
}

void ScriptCallSite::ReportBelow(const std::string& message, void* site)
{
    const ScriptCallSite& run = *static_cast<const ScriptCallSite*>(site);
    // The engine's own work before and after the script's lines is no call of the script's.
    if (!run.m_Locate || run.m_Locate().empty())
    {
        ZymCore::AcAssert::Assert(false, message, nullptr, 0);
        return;
    }
    const std::string operation = run.m_Operation ? run.m_Operation() : std::string();
    Report(operation.empty() ? message : operation + ": " + message, nullptr, 0);
}

ScriptCallSite::~ScriptCallSite()
{
    t_pCurrent = m_pOuter;
}

void ScriptCallSite::Report(const std::string& message, const char* source, int line)
{
    ScriptCallSite* run = t_pCurrent;
    if (!run)
    {
        ZymCore::AcAssert::Assert(false, message, source, line);
        return;
    }
    const std::string position = run->m_Locate ? run->m_Locate() : std::string();
    const std::string text = position.empty() ? message : position + " " + message;
    if (run->m_Failed)
    {
        ZymCore::ALogEvent(ZymCore::LOG_TRACE, Detail::Wide(text + " (after the failure above)")).Raise();
        return;
    }
    run->m_Failed = true;
    // The line is already the run's own: the run's redirect must not take it again.
    const ZymCore::AcAssert::Redirect asItStands(nullptr, nullptr);
    ZymCore::AcAssert::Assert(false, text, source, line);
}

namespace Detail
{

namespace
{
// The one form of an operation's failure line, whatever found the failure.
std::string Failure(const char* operation, const char* why)
{
    return std::string(operation) + ": " + why;
}
} // namespace

bool CheckHeld(bool held, const char* method, const char* source, int line)
{
    if (!held)
        ScriptCallSite::Report(std::string("Attempt to call nil object in Zymora::API::") + method, source,
                               line);
    return held;
}

bool Check(bool ok, const std::string& message, const char* source, int line)
{
    if (!ok)
        ScriptCallSite::Report(message, source, line);
    return ok;
}

bool CheckArgument(bool ok, const char* operation, const char* message, const char* source, int line)
{
    if (!ok)
        ScriptCallSite::Report(Failure(operation, message), source, line);
    return ok;
}

TopoShape Built(const std::shared_ptr<ZymCore::ATopoShape>& result, const char* operation, const char* why,
                const char* source, int line)
{
    if (result && !result->IsNull())
        return TopoShape(result);
    // A run stopped at its limit says so in its own error.
    if (!ZymCore::AKernelBudget::Interrupted())
        ScriptCallSite::Report(Failure(operation, why ? why : "the kernel could not build the shape"), source,
                               line);
    return TopoShape(std::make_shared<ZymCore::ATopoShape>());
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
