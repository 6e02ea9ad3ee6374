// The plug-in's start-up code: files its dynamic object while the plug-in manager loads the module.
#include "ADymObjectSkp.h"

#include <ZymCoreService/ADllManager.h>

#include <memory>

namespace
{

struct Registrar
{
    Registrar()
    {
        ZymCore::ADllManager::Instance().RegisterDynamicObject(std::make_shared<ZymCore::ADymObjectSkp>());
    }
};

const Registrar s_Registrar;

} // namespace
