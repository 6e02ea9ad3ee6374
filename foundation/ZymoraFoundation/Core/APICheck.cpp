// The nil-object check, the input check and the text conversions shared by every API class.
#include "Core/APICheck.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AScriptText.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymoraFoundation/ScriptCallSite.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Zymora
{
namespace API
{

namespace
{

// The run calling the API on this thread, innermost first.
thread_local ScriptCallSite* t_pCurrent = nullptr;
// The API operation under way on this thread, innermost first.
thread_local ScriptCallSite::Call* t_pCall = nullptr;

// A run keeps the failed results it has not seen tested; past this many it looks for one dropped.
const std::size_t kOpenBeforeSweep = 64;

// The place of a line the run did not file.
const std::size_t kNotFiled = std::size_t(-1);

} // namespace

struct ScriptCallSite::Below
{
    ZymCore::AcAssert::Redirect redirect;
};

ScriptCallSite::ScriptCallSite(Locate locate)
    : m_Locate(std::move(locate)), m_Posted(false), m_Unhandled(false), m_pOuter(t_pCurrent),
      m_pBelow(new Below{{&ScriptCallSite::ReportBelow, this}})
{
    t_pCurrent = this;
}

ScriptCallSite::~ScriptCallSite()
{
    t_pCurrent = m_pOuter;
}

ScriptCallSite::Call::Call(const char* operation)
    : m_pOperation(operation), m_pOuter(t_pCall), m_pRun(t_pCurrent), m_BelowFailed(false), m_Claimed(false),
      m_Line(kNotFiled)
{
    t_pCall = this;
}

ScriptCallSite::Call::~Call()
{
    t_pCall = m_pOuter;
    // A check below that no failed result carries to the script is the run's failure.
    if (m_BelowFailed && !m_Claimed && m_pRun)
    {
        m_pRun->m_Unhandled = true;
        if (m_Line < m_pRun->m_Lines.size())
            m_pRun->m_Lines[m_Line].runs = true;
    }
}

void ScriptCallSite::ReportBelow(const std::string& message, void* site)
{
    ScriptCallSite* run = static_cast<ScriptCallSite*>(site);
    // The engine's own work before and after the script's lines is no call of the script's.
    if (!run->m_Locate || run->m_Locate().empty())
    {
        ZymCore::AcAssert::Assert(false, message, nullptr, 0);
        return;
    }
    Call* call = t_pCall && t_pCall->m_pRun == run ? t_pCall : nullptr;
    // One operation's failure is one line: the checks below it that follow its first (each section of a
    // loft that is no wire) add none.
    if (call && call->m_BelowFailed)
        return;
    if (call)
        call->m_BelowFailed = true;
    else
        run->m_Unhandled = true;
    const std::size_t posted = Post(run, call ? std::string(call->m_pOperation) + ": " + message : message,
                                    nullptr, 0, nullptr, !call);
    if (call)
        call->m_Line = posted;
}

std::size_t ScriptCallSite::Post(ScriptCallSite* run, const std::string& message, const char* source,
                                 int line, const std::shared_ptr<const void>& result, bool runs)
{
    const std::string position = run->m_Locate ? run->m_Locate() : std::string();
    run->m_Posted = true;
    // A line after the first one that is the run's own failure can never be the first such.
    std::size_t filed = kNotFiled;
    if (run->m_Lines.empty() || !run->m_Lines.back().runs)
    {
        filed = run->m_Lines.size();
        run->m_Lines.push_back({position.empty() ? message : position + " " + message, result, runs});
    }
    // The line is already the run's own: the run's redirect must not take it again.
    const ZymCore::AcAssert::Redirect asItStands(nullptr, nullptr);
    ZymCore::AcAssert::Assert(false, position.empty() ? message : position + " " + message, source, line);
    return filed;
}

void ScriptCallSite::Trace(ScriptCallSite* run, const std::string& message)
{
    const std::string position = run->m_Locate ? run->m_Locate() : std::string();
    const std::string text = position.empty() ? message : position + " " + message;
    ZymCore::ALogEvent(ZymCore::LOG_TRACE, Detail::Wide(text + " (after the failure above)")).Raise();
}

void ScriptCallSite::Failed(const std::string& message, const std::shared_ptr<const void>& result,
                            const char* source, int line, const void* input)
{
    ScriptCallSite* run = t_pCurrent;
    if (!run)
    {
        ZymCore::AcAssert::Assert(false, message, source, line);
        return;
    }
    Call* call = t_pCall && t_pCall->m_pRun == run ? t_pCall : nullptr;
    // The operation's own failure follows from the check made below it, which is already posted.
    const bool below = call && call->m_BelowFailed && !call->m_Claimed && result;
    if (below)
    {
        call->m_Claimed = true;
        if (call->m_Line < run->m_Lines.size())
            run->m_Lines[call->m_Line].result = result;
    }
    // So does an operation refused a failed result as its input, once that failure is posted.
    bool follows = below || (input && run->m_Unhandled && run->m_Posted);
    for (const std::shared_ptr<const void>& open : run->m_Open)
        follows = follows || (input && open.get() == input);
    if (!result)
        run->m_Unhandled = true;
    else if (!run->m_Unhandled)
    {
        // A run that already failed need not follow its results any more; nor keep those it dropped.
        if (run->m_Open.size() >= kOpenBeforeSweep && run->AnyDropped())
        {
            run->m_Unhandled = true;
            run->m_Open.clear();
        }
        else
            run->m_Open.push_back(result);
    }
    // The check below named the operation's failure; its result adds no line.
    if (below)
        return;
    if (follows)
        Trace(run, message);
    else
        Post(run, message, source, line, result, !result);
}

void ScriptCallSite::Report(const std::string& message, const char* source, int line)
{
    ScriptCallSite* run = t_pCurrent;
    if (!run)
    {
        ZymCore::AcAssert::Assert(false, message, source, line);
        return;
    }
    // What the script does with a failure it did not handle follows from that failure.
    if (run->m_Unhandled)
    {
        Trace(run, message);
        run->m_Unhandled = true;
        return;
    }
    run->m_Unhandled = true;
    Post(run, message, source, line, nullptr, true);
}

void ScriptCallSite::Tested(const void* result)
{
    ScriptCallSite* run = t_pCurrent;
    if (!run || !result || run->m_Open.empty())
        return;
    for (auto open = run->m_Open.begin(); open != run->m_Open.end(); ++open)
        if (open->get() == result)
        {
            run->m_Open.erase(open);
            return;
        }
}

void ScriptCallSite::Made(const std::shared_ptr<const void>& result, const char* operation,
                          const std::string& detail)
{
    ScriptCallSite* run = t_pCurrent;
    if (!run || !result)
        return;
    std::string position = run->m_Locate ? run->m_Locate() : std::string();
    if (!position.empty() && position.back() == ':')
        position.pop_back();
    std::string origin = operation;
    if (!position.empty())
        origin += " at " + position;
    if (!detail.empty())
        origin += " " + detail;
    if (run->m_Origins.size() >= 2 * run->m_OriginsAtSweep + 64)
    {
        for (auto at = run->m_Origins.begin(); at != run->m_Origins.end();)
            at = at->second.first.expired() ? run->m_Origins.erase(at) : std::next(at);
        run->m_OriginsAtSweep = run->m_Origins.size();
    }
    run->m_Origins[result.get()] = std::make_pair(std::weak_ptr<const void>(result), origin);
}

std::string ScriptCallSite::Origin(const void* result)
{
    ScriptCallSite* run = t_pCurrent;
    if (!run || !result)
        return std::string();
    const auto found = run->m_Origins.find(result);
    // An address reused by a later object names nothing.
    if (found == run->m_Origins.end() || found->second.first.lock().get() != result)
        return std::string();
    return " (" + found->second.second + ")";
}

void ScriptCallSite::RefusedEmpty(const std::string& message, const void* input, const char* source, int line)
{
    ScriptCallSite* run = t_pCurrent;
    if (!run)
    {
        ZymCore::AcAssert::Assert(false, message, source, line);
        return;
    }
    for (const std::shared_ptr<const void>& open : run->m_Open)
        if (open.get() == input)
        {
            Trace(run, message);
            return;
        }
    Report(message, source, line);
}

bool ScriptCallSite::AnyDropped() const
{
    for (const std::shared_ptr<const void>& open : m_Open)
        if (open.use_count() == 1)
            return true;
    return false;
}

bool ScriptCallSite::Unhandled() const
{
    return m_Unhandled || !m_Open.empty();
}

std::string ScriptCallSite::FailureLine() const
{
    if (!Unhandled())
        return std::string();
    for (const Line& line : m_Lines)
    {
        if (line.runs)
            return line.text;
        const std::shared_ptr<const void> result = line.result.lock();
        for (const std::shared_ptr<const void>& open : m_Open)
            if (result && open == result)
                return line.text;
    }
    // Failed results dropped untested and no longer followed: the first line posted.
    return m_Lines.empty() ? std::string() : m_Lines.front().text;
}

namespace Detail
{

namespace
{
// The one form of an operation's failure line, whatever found the failure.
std::string Failure(const char* operation, const std::string& why)
{
    return std::string(operation) + ": " + why;
}

// Why a result that reaches this far is refused; empty when the kernel holds it.
std::string PastTheKernel(double reach)
{
    if (reach < kKernelInfinite)
        return std::string();
    if (!std::isfinite(reach))
        return "the result lies past the range of a double (no finite box holds it)";
    char size[32];
    std::snprintf(size, sizeof size, "%g", reach);
    return std::string("the result would reach ") + size + " in size";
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
        ScriptCallSite::Failed(Failure(operation, message), nullptr, source, line);
    return ok;
}

TopoShape Refused(const char* operation, const std::string& message, const char* source, int line,
                  const TopoShape* input)
{
    const auto failed = std::make_shared<ZymCore::ATopoShape>();
    ScriptCallSite::Made(failed, operation);
    ScriptCallSite::Failed(Failure(operation, message), failed, source, line,
                           input ? input->GetImpl().get() : nullptr);
    return TopoShape(failed);
}

TopoShape Built(const std::shared_ptr<ZymCore::ATopoShape>& result, const char* operation, const char* why,
                const char* source, int line)
{
    const bool empty = result && result->IsEmpty();
    std::string past;
    if (result && !result->IsNull() && !empty)
    {
        past = PastTheKernel(result->GetReach());
        if (past.empty() && !ZymCore::AKernelBudget::Interrupted())
            return TopoShape(result);
    }
    const auto failed = std::make_shared<ZymCore::ATopoShape>();
    // A run stopped at its limit says so in its own error.
    if (ZymCore::AKernelBudget::Interrupted())
        return TopoShape(failed);
    ScriptCallSite::Made(failed, operation);
    if (empty)
        why = "the result is empty";
    else if (!past.empty())
        why = past.c_str();
    ScriptCallSite::Failed(Failure(operation, why ? why : "the kernel could not build the shape"), failed,
                           source, line);
    return TopoShape(failed);
}

std::string Origin(const TopoShape& shape)
{
    return ScriptCallSite::Origin(shape.GetImpl().get());
}

bool EmptyInput(const TopoShape& shape, const char* operation, const char* what, const char* source, int line)
{
    if (!shape.GetImpl() || !shape.GetImpl()->IsNull())
        return false;
    ScriptCallSite::RefusedEmpty(std::string(operation) + ": " + what + " is empty" + Origin(shape),
                                 shape.GetImpl().get(), source, line);
    return true;
}

bool NullShape(const TopoShape& shape, const char* method, const char* source, int line)
{
    return !CheckHeld(shape.GetImpl() != nullptr, method, source, line) || shape.GetImpl()->IsNull();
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
    return text ? ZymCore::AScriptText::Wide(text, std::strlen(text)) : std::wstring();
}

std::wstring Wide(const std::string& text)
{
    return ZymCore::AScriptText::Wide(text.data(), text.size());
}

std::string Narrow(const std::wstring& text)
{
    return ZymCore::AStringUtil::w2a(text);
}

} // namespace Detail
} // namespace API
} // namespace Zymora
