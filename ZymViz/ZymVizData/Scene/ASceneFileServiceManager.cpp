// ASceneFileServiceManager: the one registry of scene file services, instantiated here for the process.
#include <ZymVizData/ASceneFileServiceManager.h>

namespace ZymCore
{

template class TSingleton<ASceneFileServiceManager>;

ASceneFileServiceManager::~ASceneFileServiceManager() {}

} // namespace ZymCore
