// The plug-in's start-up code: files its dynamic object while the plug-in manager loads the module.
#include "ADymObject3ds.h"

#include <ZymCoreService/ADllManager.h>

#include <memory>

namespace
{

struct Registrar
{
    Registrar()
    {
        ZymCore::ADllManager::Instance().RegisterDynamicObject(std::make_shared<ZymCore::ADymObject3ds>());
    }
};

const Registrar s_Registrar;

} // namespace
