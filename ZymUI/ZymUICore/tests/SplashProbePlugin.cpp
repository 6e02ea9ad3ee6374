// A plug-in the splash tests list: files its dynamic object under ZYM_SPLASH_PROBE_ID and raises
// "<id> OnLoad" when loaded.
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALogEvent.h>

#include <memory>

namespace
{

class SplashProbe : public ZymCore::ADynamicObject
{
public:
    bool OnLoad() override
    {
        ZymCore::ALogEvent(ZymCore::LOG_TRACE, std::wstring(ZYM_SPLASH_PROBE_ID) + L" OnLoad").Raise();
        return true;
    }
    void OnUnload() override {}
};

struct Registrar
{
    Registrar()
    {
        auto object = std::make_shared<SplashProbe>();
        object->SetId(ZYM_SPLASH_PROBE_ID);
        ZymCore::ADllManager::Instance().RegisterDynamicObject(object);
    }
};

const Registrar s_Registrar;

} // namespace
