// AMeshFileServiceManager: the process-wide registry of mesh file services by name.
#pragma once

#include <ZymCoreService/TObjectPtrManager.h>
#include <ZymCoreService/TSingleton.h>
#include <ZymVizData/AMeshFileService.h>

#include <memory>

namespace ZymCore
{

// A format plug-in files its service with AddObject when it loads and removes it by name with
// RemoveObject when it unloads. Names compare case-sensitively and iterate in ascending order; a
// service found stays alive while the caller holds it, even after its plug-in removed it.
class AMeshFileServiceManager : public TObjectPtrManager<std::shared_ptr<AMeshFileService>>,
                                public TSingleton<AMeshFileServiceManager>
{
public:
    AMeshFileServiceManager();
    AMeshFileServiceManager(const AMeshFileServiceManager& other);
    AMeshFileServiceManager& operator=(const AMeshFileServiceManager& other);
    virtual ~AMeshFileServiceManager();
};

extern template class TSingleton<AMeshFileServiceManager>;

} // namespace ZymCore
