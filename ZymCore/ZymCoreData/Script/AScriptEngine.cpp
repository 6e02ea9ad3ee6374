// AScriptEngine's entry points, and the script service registry.
#include <ZymCoreData/AScriptEngine.h>

#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptContext.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>

#include <thread>

namespace ZymCore
{

template class TSingleton<AScriptServiceManager>;

std::shared_ptr<AScriptEngine> AScriptEngine::Create(const std::wstring& language)
{
    const std::shared_ptr<AScriptService> service = AScriptServiceManager::Instance().GetObject(language);
    if (!AcAssert::Assert(static_cast<bool>(service), "Can't find script service!", __FILE__, __LINE__))
        return std::shared_ptr<AScriptEngine>();
    return service->CreateEngine();
}

const wchar_t* const AScriptEngine::DeclaredFailedText = L"the script declared its run failed";

bool AScriptEngine::Run(const std::shared_ptr<AScriptContext>& context)
{
    if (!AcAssert::Assert(context && context->m_pContent, "Content is NULL!", __FILE__, __LINE__))
        return false;
    const std::shared_ptr<AScriptEngine> engine = Create(context->m_pContent->m_Language);
    if (!AcAssert::Assert(static_cast<bool>(engine), "Script Engine is NULL", __FILE__, __LINE__))
        return false;
    // Every failure of a run is posted as an error or a failed check while it runs, on the thread that
    // runs it (a log line of another thread is no part of the run).
    struct Watch
    {
        bool failed = false;
        AEventHandle handle;
        ~Watch() { handle.Disconnect(); }
    } watch;
    const std::thread::id runner = std::this_thread::get_id();
    watch.handle = ALogEvent::RegisterObserver(
        [&watch, runner](ALogEvent& event)
        {
            if (event.GetLogLevel() >= LOG_ERROR && std::this_thread::get_id() == runner)
                watch.failed = true;
        });
    const bool ran = engine->Execute(context);
    watch.handle.Disconnect();
    // A run the engine could not finish is failed too, whatever the script had declared before.
    if (watch.failed || !ran)
        context->m_bResult = false;
    // A run the script declared failed (theContext:Failed()) without a line of its own is told as
    // every failed run is: in a line of the log. A parameter script's false verdict is no failure but
    // its veto of the value.
    else if (ran && !context->m_bResult && context->GetType() != AScriptContext::PARAMETER_CONTEXT)
        ALogEvent(LOG_CRITICAL, DeclaredFailedText).Raise();
    return ran;
}

} // namespace ZymCore
