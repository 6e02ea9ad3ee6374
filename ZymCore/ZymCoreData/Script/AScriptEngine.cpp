// AScriptEngine's entry points, and the script service registry.
#include <ZymCoreData/AScriptEngine.h>

#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptContext.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>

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
    // Every run starts succeeded, whatever an earlier run of the context ended with.
    context->m_bResult = true;
    context->m_bRunFailed = false;
    context->m_RunFailure.clear();
    const bool ran = engine->Execute(context);
    const bool declaredFailed = !context->m_bResult;
    if (!ran || context->m_bRunFailed)
        context->m_bResult = false;
    // A run the script declared failed (theContext:Failed()) is told as every failed run is: in a line
    // of the log. A parameter script's false verdict is no failure but its veto of the value.
    else if (declaredFailed && context->GetType() != AScriptContext::PARAMETER_CONTEXT)
        ALogEvent(LOG_CRITICAL, DeclaredFailedText).Raise();
    return ran;
}

} // namespace ZymCore
