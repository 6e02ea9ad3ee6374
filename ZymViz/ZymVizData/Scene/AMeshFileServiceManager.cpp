// AMeshFileServiceManager: the one registry of mesh file services, instantiated here for the process.
#include <ZymVizData/AMeshFileServiceManager.h>

namespace ZymCore
{

template class TSingleton<AMeshFileServiceManager>;

AMeshFileServiceManager::AMeshFileServiceManager() {}

AMeshFileServiceManager::AMeshFileServiceManager(const AMeshFileServiceManager& other)
    : TObjectPtrManager<std::shared_ptr<AMeshFileService>>(other), TSingleton<AMeshFileServiceManager>()
{
}

AMeshFileServiceManager& AMeshFileServiceManager::operator=(const AMeshFileServiceManager& other)
{
    TObjectPtrManager<std::shared_ptr<AMeshFileService>>::operator=(other);
    return *this;
}

AMeshFileServiceManager::~AMeshFileServiceManager() {}

} // namespace ZymCore
