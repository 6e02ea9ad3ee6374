// ABrepFileServiceManager: the process-wide registry of B-rep file services by name.
#pragma once

#include <ZymGeomCore/ABrepFileService.h>
#include <ZymCoreService/TObjectPtrManager.h>
#include <ZymCoreService/TSingleton.h>

#include <memory>

namespace ZymCore
{

// A format plug-in files its service with AddObject when it loads and removes it by name with
// RemoveObject when it unloads. Names compare case-sensitively; a service found stays alive while
// the caller holds it, even after its plug-in removed it.
class ABrepFileServiceManager : public TObjectPtrManager<std::shared_ptr<ABrepFileService>>,
                                public TSingleton<ABrepFileServiceManager>
{
public:
    ABrepFileServiceManager();
    ABrepFileServiceManager(const ABrepFileServiceManager& other);
    ABrepFileServiceManager& operator=(const ABrepFileServiceManager& other);
    virtual ~ABrepFileServiceManager();
};

extern template class TSingleton<ABrepFileServiceManager>;

} // namespace ZymCore
