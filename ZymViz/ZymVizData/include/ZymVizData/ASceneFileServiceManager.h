// ASceneFileServiceManager: the process-wide registry of scene file services by name.
#pragma once

#include <ZymCoreService/TObjectPtrManager.h>
#include <ZymCoreService/TSingleton.h>
#include <ZymVizData/ASceneFileService.h>

#include <memory>

namespace ZymCore
{

// A format plug-in files its service with AddObject when it loads and removes it by name with
// RemoveObject when it unloads. Names compare case-sensitively and iterate in ascending order; a
// service found stays alive while the caller holds it, even after its plug-in removed it.
class ASceneFileServiceManager : public TObjectPtrManager<std::shared_ptr<ASceneFileService>>,
                                 public TSingleton<ASceneFileServiceManager>
{
public:
    ASceneFileServiceManager();
    ASceneFileServiceManager(const ASceneFileServiceManager& other);
    ASceneFileServiceManager& operator=(const ASceneFileServiceManager& other);
    virtual ~ASceneFileServiceManager();
};

extern template class TSingleton<ASceneFileServiceManager>;

} // namespace ZymCore
