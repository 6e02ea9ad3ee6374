// ABrepFileServiceManager: the one registry of B-rep file services, instantiated here for the process.
#include <ZymGeomCore/ABrepFileServiceManager.h>

namespace ZymCore
{

template class TSingleton<ABrepFileServiceManager>;

ABrepFileServiceManager::ABrepFileServiceManager() {}

ABrepFileServiceManager::ABrepFileServiceManager(const ABrepFileServiceManager& other)
    : TObjectPtrManager<std::shared_ptr<ABrepFileService>>(other), TSingleton<ABrepFileServiceManager>()
{
}

ABrepFileServiceManager& ABrepFileServiceManager::operator=(const ABrepFileServiceManager& other)
{
    TObjectPtrManager<std::shared_ptr<ABrepFileService>>::operator=(other);
    return *this;
}

ABrepFileServiceManager::~ABrepFileServiceManager() {}

} // namespace ZymCore
