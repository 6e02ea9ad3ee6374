// AScriptEngine's entry points, and the script service registry.
#include <ZymCoreData/AScriptEngine.h>

#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptContext.h>
#include <ZymCoreData/AScriptServiceManager.h>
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

bool AScriptEngine::Run(const std::shared_ptr<AScriptContext>& context)
{
    if (!AcAssert::Assert(context && context->m_pContent, "Content is NULL!", __FILE__, __LINE__))
        return false;
    const std::shared_ptr<AScriptEngine> engine = Create(context->m_pContent->m_Language);
    if (!AcAssert::Assert(static_cast<bool>(engine), "Script Engine is NULL", __FILE__, __LINE__))
        return false;
    return engine->Execute(context);
}

} // namespace ZymCore
