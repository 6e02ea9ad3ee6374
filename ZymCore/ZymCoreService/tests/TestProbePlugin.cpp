// A plug-in that files its dynamic object from its start-up code and reports its hooks as log events.
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALogEvent.h>

#include <memory>

namespace
{

class ProbeObject : public ZymCore::ADynamicObject
{
public:
    bool OnLoad() override
    {
        ZymCore::ALogEvent(ZymCore::LOG_TRACE, L"probe OnLoad").Raise();
        return true;
    }
    void OnUnload() override { ZymCore::ALogEvent(ZymCore::LOG_TRACE, L"probe OnUnload").Raise(); }
};

struct Registrar
{
    Registrar()
    {
        auto object = std::make_shared<ProbeObject>();
        object->SetId(L"ZymTestProbe");
        ZymCore::ADllManager::Instance().RegisterDynamicObject(object);
    }
};

const Registrar s_Registrar;

} // namespace
