// ASceneFileServiceManager: the process-wide registry of scene file services by name.
#pragma once

#include <ZymVizData/ASceneFileService.h>
#include <ZymVizData/TFileServiceManager.h>

namespace ZymCore
{

class ASceneFileServiceManager : public TFileServiceManager<ASceneFileServiceManager, ASceneFileService>
{
public:
    ~ASceneFileServiceManager() override;
};

extern template class TSingleton<ASceneFileServiceManager>;

} // namespace ZymCore
