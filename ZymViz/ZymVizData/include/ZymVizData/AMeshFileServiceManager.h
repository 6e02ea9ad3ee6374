// AMeshFileServiceManager: the process-wide registry of mesh file services by name.
#pragma once

#include <ZymVizData/AMeshFileService.h>
#include <ZymVizData/TFileServiceManager.h>

namespace ZymCore
{

class AMeshFileServiceManager : public TFileServiceManager<AMeshFileServiceManager, AMeshFileService>
{
public:
    ~AMeshFileServiceManager() override;
};

extern template class TSingleton<AMeshFileServiceManager>;

} // namespace ZymCore
