// A script plug-in for the tests: its dynamic object files the script service "Probe" on load.
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptContext.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/AScriptServiceManager.h>

#include <memory>

namespace
{

using namespace ZymCore;

// Script texts: "ok" succeeds; "fail" runs but gives the verdict false; anything else is an error.
class ProbeEngine : public AScriptEngine
{
public:
    bool Execute(const std::shared_ptr<AScriptContext>& context) override
    {
        const std::wstring& text = context->m_pContent->m_Content;
        if (text == L"ok")
            return true;
        if (text == L"fail")
        {
            context->m_bResult = false;
            return true;
        }
        ALogEvent(LOG_ERROR, L"Probe cannot run: " + text).Raise();
        return false;
    }
};

class ProbeService : public AScriptService
{
public:
    std::shared_ptr<AScriptEngine> CreateEngine() override { return std::make_shared<ProbeEngine>(); }
};

class ProbePlugin : public ADynamicObject
{
public:
    bool OnLoad() override
    {
        auto service = std::make_shared<ProbeService>();
        service->SetName(L"Probe");
        ALogEvent(LOG_TRACE, L"Probe service filed").Raise();
        return AScriptServiceManager::Instance().AddObject(service);
    }
    void OnUnload() override { AScriptServiceManager::Instance().RemoveObject(L"Probe"); }
};

struct Registrar
{
    Registrar()
    {
        auto plugin = std::make_shared<ProbePlugin>();
        plugin->SetId(L"ZymDataScriptProbe");
        ADllManager::Instance().RegisterDynamicObject(plugin);
    }
};

const Registrar s_Registrar;

} // namespace
