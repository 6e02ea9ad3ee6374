// ASceneFileServiceManager: the one registry of scene file services, instantiated here for the process.
#include <ZymVizData/ASceneFileServiceManager.h>

namespace ZymCore
{

template class TSingleton<ASceneFileServiceManager>;

ASceneFileServiceManager::ASceneFileServiceManager() {}

ASceneFileServiceManager::ASceneFileServiceManager(const ASceneFileServiceManager& other)
    : TObjectPtrManager<std::shared_ptr<ASceneFileService>>(other), TSingleton<ASceneFileServiceManager>()
{
}

ASceneFileServiceManager& ASceneFileServiceManager::operator=(const ASceneFileServiceManager& other)
{
    TObjectPtrManager<std::shared_ptr<ASceneFileService>>::operator=(other);
    return *this;
}

ASceneFileServiceManager::~ASceneFileServiceManager() {}

} // namespace ZymCore
